// Helpers for the engine services tests.
#include "tests/engine/services/test_support.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sl-services-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and pattern
    // holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters in a destructor; a
    // failed removal is ignored.
    std::filesystem::remove_all(dir, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path p = file(name);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

LogCapture::LogCapture() {
    // The sink keeps a pointer to this object, so it must be uninstalled before the object goes
    // away.
    setLogSink([this](const std::string& line) { captured.push_back(line); });
}

LogCapture::~LogCapture() {
    // Clears the sink instead of restoring an earlier one, so captures should follow each other
    // and not overlap.
    setLogSink(nullptr);
}

bool LogCapture::contains(const std::string& fragment) const {
    for (const std::string& line : captured) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::string LogCapture::joined() const {
    std::string all;
    for (const std::string& line : captured) all += line + "\n";
    return all;
}

std::string readFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace engine::testing
