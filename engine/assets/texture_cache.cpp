// The texture cache: synchronous loads, a loader thread for asynchronous ones, placeholders.
#include "engine/assets/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/platform/log.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

constexpr int kPlaceholderSize = 32;
constexpr int kPlaceholderCell = 8;

// A picture decoded to RGBA8 (or the reason it could not be).
struct Decoded {
    std::string path;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string error;  // empty on success
};

// Decodes one file; safe on any thread (no Ref objects are touched).
Decoded decodeFile(const std::string& path, const std::string& fullPath) {
    Decoded d;
    d.path = path;
    if (fullPath.empty()) {
        d.error = "file not found";
        return d;
    }
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) {
        d.error = IMG_GetError();
        return d;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        d.error = SDL_GetError();
        return d;
    }
    d.width = rgba->w;
    d.height = rgba->h;
    d.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        std::copy(row, row + size_t(rgba->w) * 4, d.rgba.begin() + size_t(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (d.width <= 0 || d.height <= 0) d.error = "empty picture";
    return d;
}

Ptr<Texture2D> makePlaceholder(const std::string& path) {
    std::vector<uint8_t> px(size_t(kPlaceholderSize) * kPlaceholderSize * 4);
    for (int y = 0; y < kPlaceholderSize; ++y) {
        for (int x = 0; x < kPlaceholderSize; ++x) {
            bool magenta = ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 0;
            uint8_t* p = &px[(size_t(y) * kPlaceholderSize + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    Ptr<Texture2D> t =
        Texture2D::createWithPixels(kPlaceholderSize, kPlaceholderSize, std::move(px), path);
    t->setPlaceholder(true);
    return t;
}

}  // namespace

// Main-thread state (cache, requests, warnings) and the loader thread's queues.
struct TextureCache::Impl {
    std::map<std::string, Ptr<Texture2D>> textures;
    std::set<std::string> warned;
    // Asynchronous requests in the order they were made; main thread only.
    struct Request {
        std::string path;
        std::function<void(Texture2D*)> callback;
    };
    std::deque<Request> requests;
    std::set<std::string> inFlight;  // paths handed to the loader, not yet absorbed

    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<std::pair<std::string, std::string>> jobs;  // path, full path
    std::vector<Decoded> done;
    bool busy = false;
    bool stopping = false;
    std::thread worker;

    // Turns a decode result into a cached texture, or a placeholder with one warning.
    Texture2D* store(Decoded&& d) {
        Ptr<Texture2D> t;
        if (d.error.empty()) {
            t = Texture2D::createWithPixels(d.width, d.height, std::move(d.rgba), d.path);
        }
        if (!t) {
            if (warned.insert(d.path).second) {
                logWarning("TextureCache: cannot load picture \"%s\" (%s); drawing a placeholder",
                           d.path.c_str(), d.error.empty() ? "bad pixel data" : d.error.c_str());
            }
            t = makePlaceholder(d.path);
        }
        textures[d.path] = t;
        return t;
    }

    void startWorker() {
        if (worker.joinable()) return;
        worker = std::thread([this] { runWorker(); });
    }

    void runWorker() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            auto job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            lock.unlock();
            Decoded d = decodeFile(job.first, job.second);
            lock.lock();
            busy = false;
            done.push_back(std::move(d));
            if (jobs.empty()) idle.notify_all();
        }
    }
};

TextureCache::TextureCache() : impl(std::make_unique<Impl>()) {}

TextureCache::~TextureCache() {
    {
        std::lock_guard lock(impl->mutex);
        impl->stopping = true;
    }
    impl->wake.notify_all();
    if (impl->worker.joinable()) impl->worker.join();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (Texture2D* t = getTextureForKey(path)) return t;
    return impl->store(decodeFile(path, FileUtils::getInstance().fullPathForFilename(path)));
}

void TextureCache::addImageAsync(const std::string& path,
                                 std::function<void(Texture2D*)> callback) {
    impl->requests.push_back({path, std::move(callback)});
    if (impl->textures.count(path) || impl->inFlight.count(path)) return;
    impl->inFlight.insert(path);
    // Resolved here: the search roots belong to the main thread.
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    {
        std::lock_guard lock(impl->mutex);
        impl->jobs.emplace_back(path, std::move(full));
        impl->startWorker();
    }
    impl->wake.notify_one();
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = impl->textures.find(path);
    return it == impl->textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& path) {
    impl->textures.erase(path);
}

void TextureCache::removeAllTextures() {
    impl->textures.clear();
}

void TextureCache::processCompletions() {
    std::vector<Decoded> finished;
    {
        std::lock_guard lock(impl->mutex);
        finished.swap(impl->done);
    }
    // Textures resolved this round stay referenced until their callbacks ran,
    // even if a callback empties the cache.
    std::map<std::string, Ptr<Texture2D>> ready;
    for (Decoded& d : finished) {
        impl->inFlight.erase(d.path);
        // A synchronous load may have cached the picture meanwhile; keep that one.
        Texture2D* t = getTextureForKey(d.path);
        ready[d.path] = t ? t : impl->store(std::move(d));
    }
    // Only the requests made before this call run now; callbacks may ask for more.
    size_t count = impl->requests.size();
    std::deque<Impl::Request> waiting;
    std::vector<std::pair<Ptr<Texture2D>, std::function<void(Texture2D*)>>> due;
    for (size_t i = 0; i < count; ++i) {
        Impl::Request r = std::move(impl->requests.front());
        impl->requests.pop_front();
        Ptr<Texture2D> t;
        if (auto it = ready.find(r.path); it != ready.end()) {
            t = it->second;
        } else if (!impl->inFlight.count(r.path)) {
            t = getTextureForKey(r.path);
            // Removed from the cache before its completion ran: load it again.
            if (!t) t = addImage(r.path);
        }
        if (t) {
            due.emplace_back(t, std::move(r.callback));
        } else {
            waiting.push_back(std::move(r));
        }
    }
    // Requests still decoding keep their place ahead of those the callbacks add.
    for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
        impl->requests.push_front(std::move(*it));
    }
    for (auto& [t, cb] : due) {
        if (cb) cb(t.get());
    }
}

void TextureCache::waitForQueue() {
    std::unique_lock lock(impl->mutex);
    impl->idle.wait(lock, [this] { return impl->jobs.empty() && !impl->busy; });
}

size_t TextureCache::getPendingCount() const {
    return impl->requests.size();
}

}  // namespace engine
