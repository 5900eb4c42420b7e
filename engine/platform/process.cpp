// Process exit and opening web addresses in the desktop's browser.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/platform/log.h"

extern char** environ;

namespace engine {

#ifdef __EMSCRIPTEN__
// The page's own browser opens it (web_open.cpp).
bool openInBrowser(const std::string& url);
#endif

namespace {

std::function<void(int)>& exitSlot() {
    static std::function<void(int)> handler;
    return handler;
}

std::function<bool(const std::string&)>& openSlot() {
    static std::function<bool(const std::string&)> handler;
    return handler;
}

// http(s)://host[...] with a non-empty host and only printable ASCII, so the
// opener never sees spaces, control characters or another scheme.
bool isSaneWebAddress(const std::string& url) {
    std::string rest;
    auto startsWithNoCase = [&](const char* prefix) {
        size_t n = std::char_traits<char>::length(prefix);
        if (url.size() < n) return false;
        for (size_t i = 0; i < n; ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        rest = url.substr(n);
        return true;
    };
    if (!startsWithNoCase("http://") && !startsWithNoCase("https://")) return false;
    if (url.size() > 2048) return false;
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7F) return false;
    }
    size_t hostEnd = rest.find_first_of("/?#");
    std::string host = rest.substr(0, hostEnd);
    if (host.empty() || host[0] == '@' || host[0] == ':' || host[0] == '-') return false;
    return true;
}

#ifndef __EMSCRIPTEN__
// Starts "xdg-open URL" without a shell; its standard output goes to /dev/null
// because the script driver's standard output carries the JSON dumps.
bool spawnOpener(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        logWarning("openURL: cannot start xdg-open: %s", std::strerror(rc));
        return false;
    }
    // Reap the opener when it ends so it leaves no zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
#endif

// The refused address as printable text for the log line.
std::string printable(const std::string& url) {
    std::string out;
    for (unsigned char c : url.substr(0, 200)) {
        if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    if (url.size() > 200) out += "...";
    return out;
}

}  // namespace

[[noreturn]] void exitProcess(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    if (auto& handler = exitSlot()) handler(status);
    // A handler that returns (rather than throwing) still ends the process.
    std::exit(status);
}

void setExitHandler(std::function<void(int)> handler) {
    exitSlot() = std::move(handler);
}

bool openURL(const std::string& url) {
    if (!isSaneWebAddress(url)) {
        logWarning("openURL: refusing \"%s\": only plain http and https addresses are opened",
                   printable(url).c_str());
        return false;
    }
    if (auto& handler = openSlot()) return handler(url);
#ifdef __EMSCRIPTEN__
    return openInBrowser(url);
#else
    return spawnOpener(url);
#endif
}

void setOpenURLHandler(std::function<bool(const std::string&)> handler) {
    openSlot() = std::move(handler);
}

}  // namespace engine
