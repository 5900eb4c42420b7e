// Helpers for the SQLite store's fault tests: raw SQL on a file, killed runs and checks in a child.
#pragma once

#include <functional>
#include <string>

#include "engine/store/settings.h"

namespace engine::testing {

// Runs SQL on the file with SQLite itself, as another program would.
void exec(const std::string& path, const std::string& sql);

// A run of the game that writes and is then killed (SIGKILL): no close, no checkpoint.
void killedRun(const std::string& dir, const std::function<void(Settings& store)>& writes);

// Counts a failed check in a child, saying which on standard error.
int failedIf(bool failed, const char* what, int line);
#define FAILED_IF(condition) ::engine::testing::failedIf((condition), #condition, __LINE__)

// Runs `body` in a child that is stopped after `seconds` (a hang fails instead
// of stopping the suite); the child's exit status is its number of failed checks.
void inChild(const std::function<int()>& body, unsigned seconds = 20);

}  // namespace engine::testing
