// The log function: printf formats, one line to standard error or to a test sink.
#include "engine/platform/log.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// The loader thread logs too, so the sink is guarded.
std::mutex& sinkMutex() {
    // Built on first use, so logging works even from another file's static initialiser.
    static std::mutex m;
    return m;
}

std::function<void(const std::string&)>& sinkSlot() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

std::string formatV(const char* format, va_list args) {
    va_list copy;
    // The measuring pass uses up the list it is given, so it gets a copy and args stays whole for
    // the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A formatting error and an empty result both give an empty string.
    if (n <= 0) return {};
    std::vector<char> buf(size_t(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), size_t(n));
}

std::atomic<bool> verbose{false};

// The sink gets the text without its final newline; stderr gets exactly one.
// The sink is called under the lock, so once setLogSink returns the old sink
// is never called again (a test may free what it captured); a sink must not log.
void emit(std::string text, bool diagnostic) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (const auto& sink = sinkSlot()) {
        sink(text);
        return;
    }
    if (diagnostic && !verbose.load(std::memory_order_relaxed)) return;
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    emit(std::move(text), true);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    emit(std::move(text), false);
}

void traceStartup(const char* what) {
    static const bool on = std::getenv("SL_STARTUP_TRACE") != nullptr;
    if (!on) return;
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point first = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - first).count();
    std::fprintf(stderr, "startup: %s +%.1f\n", what, ms);
}

void setLogVerbose(bool on) {
    verbose.store(on, std::memory_order_relaxed);
}

bool isLogVerbose() {
    return verbose.load(std::memory_order_relaxed);
}

void logDebug(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    // Tag "net" and text "up" give "D/net: up"; a null tag counts as empty.
    emit("D/" + std::string(tag ? tag : "") + ": " + text, true);
}

// An empty function sends output back to standard error.
void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

}  // namespace engine
