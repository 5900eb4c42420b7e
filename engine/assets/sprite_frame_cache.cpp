// The sprite-frame cache: reads format-2 atlas plists into named frames.
#include "engine/assets/sprite_frame_cache.h"

#include <cstdio>
#include <optional>

#include "engine/assets/file_utils.h"
#include "engine/assets/plist.h"
#include "engine/assets/sprite_frame.h"
#include "engine/assets/texture_cache.h"
#include "engine/platform/log.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// "{x,y}" (spaces allowed).
std::optional<Vec2> parsePoint(const std::string& s) {
    float x = 0, y = 0;
    // A space in the format matches any run of white space or none, so "{1,2}" and "{ 1, 2 }" both
    // read.
    if (std::sscanf(s.c_str(), " { %f , %f }", &x, &y) != 2) return std::nullopt;
    return Vec2(x, y);
}

// "{{x,y},{w,h}}".
std::optional<Rect> parseRect(const std::string& s) {
    float x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(s.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h) != 4) {
        return std::nullopt;
    }
    // A negative side refuses the rectangle; zero is let through.
    if (w < 0 || h < 0) return std::nullopt;
    return Rect(x, y, w, h);
}

// Keeps the trailing slash so a file name can be appended directly: "ui/menu.plist" gives "ui/", a
// bare name gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache::SpriteFrameCache(TextureCache& textureCache) : textures(textureCache) {}

SpriteFrameCache::~SpriteFrameCache() = default;

// Adds to the frames already held, a repeated name replacing the earlier frame. Each return of
// false comes before the texture is requested or a frame is stored, so a failed call leaves the
// cache as it was.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    auto xml = FileUtils::getInstance().getStringFromFile(plistPath);
    if (!xml) {
        logWarning("SpriteFrameCache: atlas \"%s\" not found", plistPath.c_str());
        return false;
    }
    std::string error;
    ValueMap root = parsePlistDictionary(*xml, &error);
    // The error text decides, because an empty map could also come from a well-formed empty dict.
    if (!error.empty()) {
        logWarning("SpriteFrameCache: atlas \"%s\" is malformed: %s", plistPath.c_str(),
                   error.c_str());
        return false;
    }
    auto framesIt = root.find("frames");
    if (framesIt == root.end() || framesIt->second.getType() != Value::Type::Map) {
        logWarning("SpriteFrameCache: atlas \"%s\" has no frames", plistPath.c_str());
        return false;
    }
    std::string textureFile;
    if (auto meta = root.find("metadata"); meta != root.end()) {
        const ValueMap& m = meta->second.asValueMap();
        if (auto tf = m.find("textureFileName"); tf != m.end()) textureFile = tf->second.asString();
        if (auto fmt = m.find("format"); fmt != m.end() && fmt->second.asInt() != 2) {
            logWarning("SpriteFrameCache: atlas \"%s\" has format %d, reading it as format 2",
                       plistPath.c_str(), fmt->second.asInt());
        }
    }
    if (textureFile.empty()) {
        // Without metadata the picture is the plist's namesake.
        textureFile = plistPath.substr(0, plistPath.rfind('.')) + ".png";
        // The folder is cut off because it is put in front again below: "ui/menu.png" becomes
        // "menu.png".
        textureFile = textureFile.substr(folderOf(textureFile).size());
    }
    // A picture that cannot be loaded comes back as a placeholder, so the frames are still made
    // and the call still succeeds.
    Texture2D* texture = textures.addImage(folderOf(plistPath) + textureFile);

    int bad = 0;
    for (const auto& [name, value] : framesIt->second.asValueMap()) {
        const ValueMap& f = value.asValueMap();
        // A missing key reads as an empty string, which the parsers refuse: without "frame" the
        // entry is skipped, without "offset" it gets a zero offset.
        auto get = [&f](const char* key) -> std::string {
            auto it = f.find(key);
            return it == f.end() ? std::string() : it->second.asString();
        };
        auto rect = parseRect(get("frame"));
        if (!rect) {
            ++bad;
            continue;
        }
        Vec2 offset = parsePoint(get("offset")).value_or(Vec2());
        // Taken before the swap for rotated frames, so the default is the size as shown: a rotated
        // 30 x 50 frame keeps source 30 x 50 while its rectangle becomes 50 x 30.
        Size source = rect->size;
        if (auto ss = parsePoint(get("sourceSize")); ss && ss->x > 0 && ss->y > 0) {
            source = Size(ss->x, ss->y);
        }
        bool rotated = false;
        if (auto it = f.find("rotated"); it != f.end()) rotated = it->second.asBool();
        // Atlas packers give a turned frame's size as shown; the texture holds it turned.
        if (rotated) rect->size = Size(rect->size.height, rect->size.width);
        Ptr<SpriteFrame> frame =
            SpriteFrame::createWithTexture(texture, *rect, rotated, offset, source);
        frame->setName(name);
        frames[name] = Ptr(frame);
    }
    if (bad > 0) {
        logWarning("SpriteFrameCache: atlas \"%s\": skipped %d frames with a bad rectangle",
                   plistPath.c_str(), bad);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frames[name] = Ptr(frame);
}

// The cache keeps the reference; a caller that holds the frame past its replacement or removal
// needs a Ptr of its own.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames.find(name);
    return it == frames.end() ? nullptr : it->second.get();
}

// Drops this cache's references only: frames held elsewhere live on, and the texture cache keeps
// its pictures.
void SpriteFrameCache::removeSpriteFrames() {
    frames.clear();
}

}  // namespace engine
