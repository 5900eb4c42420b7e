// The asset search path and whole-file reads.
#include "engine/assets/file_utils.h"

#include <sys/stat.h>

#include <cstdio>

namespace engine {

namespace {

// Relative, non-empty, and no component that climbs out of the root.
bool isSafeRelativePath(const std::string& path) {
    // A NUL is refused because c_str would end there, and stat and fopen would then see a shorter
    // path than the one checked here.
    if (path.empty() || path[0] == '/' || path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        // Only a whole component counts: "a/../b" is refused while "a..b/c" passes.
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

// A directory of the same name does not count as an asset, so the search goes on to the next root.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setSearchRoots(std::vector<std::string> newRoots) {
    roots = std::move(newRoots);
}

std::string FileUtils::fullPathForFilename(const std::string& relative) const {
    if (!isSafeRelativePath(relative)) return "";
    for (const std::string& root : roots) {
        // Joining an empty root would give "/pictures/hero.png", an absolute path; left alone, the
        // path resolves against the working directory.
        std::string full = root.empty() ? relative : root + "/" + relative;
        if (isRegularFile(full)) return full;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& relative) const {
    return !fullPathForFilename(relative).empty();
}

// An empty file gives an empty vector; nullopt is kept for a path that is missing or refused and
// for a failed open or read.
std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& relative) const {
    std::string full = fullPathForFilename(relative);
    if (full.empty()) return std::nullopt;
    std::FILE* f = std::fopen(full.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    // fread returns 0 both at the end of the file and on an error, so ferror has to tell them
    // apart, while f is still open, or a partial read would pass as the whole file.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return data;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& relative) const {
    auto data = getDataFromFile(relative);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

}  // namespace engine
