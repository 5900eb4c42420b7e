// Named sprite frames read from atlas plists (the usual format-2 frames/metadata layout).
#pragma once

#include <map>
#include <string>

#include "engine/base/ref.h"

namespace engine {

class SpriteFrame;
class TextureCache;

// Frames by name; their pictures come through the texture cache it is given,
// which must outlive it.
class SpriteFrameCache {
  public:
    explicit SpriteFrameCache(TextureCache& textures);
    ~SpriteFrameCache();

    // Reads the atlas plist and its texture (metadata.textureFileName, beside the plist);
    // false with a log line when the file is missing or malformed.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrames();

  private:
    TextureCache& textures;
    std::map<std::string, Ptr<SpriteFrame>> frames;
};

}  // namespace engine
