// Helpers for the engine services tests: a temporary directory and a log capture.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace engine::testing {

// A fresh directory under the system temp folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return dir; }
    std::string file(const std::string& name) const { return dir + "/" + name; }
    // Writes bytes to name (creating parent folders).
    void write(const std::string& name, const std::string& bytes) const;

  private:
    std::string dir;
};

// Collects log lines while alive and restores standard error afterwards.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return captured; }
    bool contains(const std::string& fragment) const;
    std::string joined() const;

  private:
    std::vector<std::string> captured;
};

std::string readFile(const std::string& path);

}  // namespace engine::testing
