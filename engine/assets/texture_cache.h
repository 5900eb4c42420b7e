// The texture cache: pictures loaded once by path, synchronously or on loader threads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/ref.h"

namespace engine {

class Texture2D;

// Paths are relative to the asset search path ("assets/"). A missing or broken
// picture yields a visible placeholder texture and one warning log line.
class TextureCache {
  public:
    TextureCache();
    ~TextureCache();

    Texture2D* addImage(const std::string& path);
    // Decodes on a loader thread; the callback runs on the main thread during a
    // later frame, exactly once per request, also when the picture is already cached.
    void addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback);
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    // Runs the completions of finished loads (the director calls it every frame).
    // Decodes are taken in the order they were queued: one that finished early
    // waits for those before it.
    void processCompletions();
    // How many decodes have been queued, and how many of them processCompletions
    // has taken so far.
    uint64_t getQueuedCount() const;
    uint64_t getAbsorbedCount() const;
    // A replay's pace: from now on each processCompletions takes decodes up to
    // this count exactly, waiting for them if need be; nullopt goes back to
    // taking what has finished.
    void setAbsorbTarget(std::optional<uint64_t> count);
    // A scripted run's pace, as the target: every frame takes all the decodes
    // queued by then, also those its own new screen asked for a moment before,
    // so what a frame shows never depends on how fast the loaders ran.
    static constexpr uint64_t kEveryQueued = UINT64_MAX;
    // The most pixels a picture can ever be drawn with (the design area's size
    // on screen). Bigger pictures are held reduced to it, keeping their own
    // size for layouts; when it grows, reduced pictures are decoded again.
    // A file may be written smaller than its size (see the asset generator):
    // a "logical-size" text chunk gives the size it is laid out by.
    // Zero (the default) holds every picture whole.
    void setPictureLimit(int width, int height);
    // Pictures are only measured when loaded (their size is what layouts
    // need); their pixels are decoded the first time something draws them.
    // For a run that draws only now and then (headless, for a screenshot).
    void setPixelsOnDemand(bool onDemand);
    // Drops the pictures that nothing but the cache holds, except preloaded
    // ones that no screen has taken yet (a scene change calls this). With
    // pixels on demand, pictures that were only measured stay.
    size_t removeUnusedTextures();
    // While held, loader threads take no work: tests play the slowest loader
    // with it. Waiting for decodes (below, or a replay's pace) lets go of the hold.
    void holdLoaders(bool held);
    // Blocks until every pending decode is done (tests, shutdown).
    void waitForQueue();
    size_t getPendingCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
