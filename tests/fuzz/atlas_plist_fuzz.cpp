// libFuzzer target: atlas plists loaded from a file by the sprite-frame cache itself.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/platform/log.h"

namespace {

std::string root;

// The cache reads through the asset search path, so each input becomes the one
// asset file of a private root (in memory-backed /dev/shm when there is one).
void makeRoot() {
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/sl-atlas-fuzz-XXXXXX"
                                                        : "/tmp/sl-atlas-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) __builtin_trap();
    root = pattern;
    engine::FileUtils::getInstance().setSearchRoots({root});
    // Malformed atlases log a line each; the fuzzer's output stays readable.
    engine::setLogSink([](const std::string&) {});
    atexit([] {
        std::remove((root + "/atlas.plist").c_str());
        rmdir(root.c_str());
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (root.empty()) makeRoot();
    const std::string path = root + "/atlas.plist";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) __builtin_trap();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) __builtin_trap();
    std::fclose(file);

    engine::SpriteFrameCache cache(*engine::Director::getInstance()->getTextureCache());
    if (cache.addSpriteFramesWithFile("atlas.plist")) {
        // A frame that was accepted has a size that can be drawn.
        for (const char* name : {"a.png", "snake_head.png", "snake_body.png"}) {
            engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
            if (frame && (frame->getRect().size.width < 0 || frame->getRect().size.height < 0)) {
                __builtin_trap();
            }
        }
    }
    cache.removeSpriteFrames();
    return 0;
}
