// Asset file access: the search path rooted at assets/, and whole-file reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Asset paths are relative ("pictures/hero.png") and resolved against the
// search roots in order. Paths that climb out of a root ("..") or are absolute
// are refused, so data can never point the game outside its assets.
class FileUtils {
  public:
    static FileUtils& getInstance();
    void setSearchRoots(std::vector<std::string> roots);
    const std::vector<std::string>& getSearchRoots() const { return roots; }
    // Full path of an existing asset, or "" when it is missing or refused.
    std::string fullPathForFilename(const std::string& relative) const;
    bool isFileExist(const std::string& relative) const;
    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& relative) const;
    std::optional<std::string> getStringFromFile(const std::string& relative) const;

  private:
    std::vector<std::string> roots{"assets"};
};

}  // namespace engine
