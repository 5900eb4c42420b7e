// Logging in printf format to standard error, and the process-level helpers.
#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style; a newline is added unless the format ends with one. A diagnostic
// line: on standard error only when verbose.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A warning or error: always on standard error.
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Whether diagnostic lines reach standard error (off by default). A test sink
// receives every line whatever this says.
void setLogVerbose(bool on);
bool isLogVerbose();
// Debug-priority diagnostic line under a tag ("main"): "D/<tag>: <text>".
void logDebug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
// With SL_STARTUP_TRACE set: "startup: <what> +<ms>" on standard error, the
// milliseconds since the first such line, so a start-up can be broken down.
void traceStartup(const char* what);
// Tests capture log lines; null restores standard error.
void setLogSink(std::function<void(const std::string&)> sink);

// Ends the process with the status (after the director has flushed the store).
[[noreturn]] void exitProcess(int status);
// Tests replace the exit (e.g. to throw or record); null restores std::exit.
void setExitHandler(std::function<void(int)> handler);

// Opens an http or https address in the desktop's browser: spawns the opener
// with an argument vector (no shell). Other schemes and malformed addresses are
// refused with a log line; returns whether an opener was started.
bool openURL(const std::string& url);
// Tests replace the spawn; the handler gets the checked address.
void setOpenURLHandler(std::function<bool(const std::string&)> handler);

}  // namespace engine
