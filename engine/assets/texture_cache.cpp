// The texture cache: synchronous loads, a small pool of loader threads for asynchronous ones,
// placeholders.
#include "engine/assets/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__linux__)
#include <sched.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets/byte_pack.h"
#include "engine/assets/file_utils.h"
#include "engine/platform/log.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

constexpr int kPlaceholderSize = 32;
// Decoding is the loading screen's whole cost: one loader a core the process
// may run on but one, up to a few.
constexpr unsigned kMaxLoaders = 8;
constexpr int kPlaceholderCell = 8;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A build without threads decodes the queue on the main thread, a slice a frame,
// so the loading screen keeps drawing.
constexpr bool kDecodeOnMainThread = true;
constexpr Uint64 kDecodeSliceMs = 12;
#else
constexpr bool kDecodeOnMainThread = false;
constexpr Uint64 kDecodeSliceMs = 0;
#endif

// A preload held smaller than RGBA until something draws it, and expanded
// for that (unpacking, then a table look-up or a byte a pixel, no decoding):
// a picture of at most 256 colours as one byte a pixel beside its colours, an
// opaque one without its alpha, either packed where that saves.
struct CompactPixels {
    std::vector<uint8_t> bytes;     // indices, or RGB triples
    std::vector<uint32_t> colours;  // empty for RGB
    size_t unpackedSize = 0;        // of bytes, when they are packed (0: not packed)

    // Most preloads wait for a screen that never comes in a run: packed, the
    // big backgrounds take a fifth of the room and a sprite a third.
    void pack() {
        std::vector<uint8_t> packed = packBytes(bytes.data(), bytes.size());
        if (packed.size() >= bytes.size() - bytes.size() / 8) return;
        unpackedSize = bytes.size();
        packed.shrink_to_fit();
        bytes = std::move(packed);
    }

    // False when the pixels have more than 256 colours.
    static bool makePalette(const std::vector<uint8_t>& rgba, CompactPixels& out) {
        constexpr size_t kSlots = 1024;  // open addressing, at most a quarter full
        std::vector<uint32_t> keys(kSlots);
        std::vector<int16_t> values(kSlots, -1);
        out.bytes.resize(rgba.size() / 4);
        out.colours.clear();
        uint32_t last = 0;
        int lastIndex = -1;
        for (size_t i = 0; i < out.bytes.size(); ++i) {
            uint32_t px;
            std::memcpy(&px, &rgba[i * 4], 4);
            if (px != last || lastIndex < 0) {
                size_t slot = (px * 2654435761u) >> 22;
                while (values[slot] >= 0 && keys[slot] != px) slot = (slot + 1) % kSlots;
                if (values[slot] < 0) {
                    if (out.colours.size() == 256) return false;
                    keys[slot] = px;
                    values[slot] = int16_t(out.colours.size());
                    out.colours.push_back(px);
                }
                last = px;
                lastIndex = values[slot];
            }
            out.bytes[i] = uint8_t(lastIndex);
        }
        return true;
    }

    static void makeRgb(const std::vector<uint8_t>& rgba, CompactPixels& out) {
        const size_t n = rgba.size() / 4;
        out.bytes.resize(n * 3);
        out.colours.clear();
        for (size_t i = 0; i < n; ++i) std::memcpy(&out.bytes[i * 3], &rgba[i * 4], 3);
    }

    // Empty when the packed bytes do not unpack (the caller shows it transparent).
    std::vector<uint8_t> expand() const {
        std::vector<uint8_t> unpacked;
        const std::vector<uint8_t>* raw = &bytes;
        if (unpackedSize) {
            unpacked.resize(unpackedSize);
            if (!unpackBytes(bytes, unpacked.data(), unpacked.size())) return {};
            raw = &unpacked;
        }
        const std::vector<uint8_t>& b = *raw;
        const size_t n = colours.empty() ? b.size() / 3 : b.size();
        std::vector<uint8_t> rgba(n * 4);
        if (colours.empty()) {
            for (size_t i = 0; i < n; ++i) {
                std::memcpy(&rgba[i * 4], &b[i * 3], 3);
                rgba[i * 4 + 3] = 255;
            }
        } else {
            for (size_t i = 0; i < n; ++i) std::memcpy(&rgba[i * 4], &colours[b[i]], 4);
        }
        return rgba;
    }
};

// A picture decoded to RGBA8 (or the reason it could not be).
struct Decoded {
    std::string path;
    std::string fullPath;
    int width = 0, height = 0;              // the picture's own size
    int storedWidth = 0, storedHeight = 0;  // the pixels in rgba
    std::vector<uint8_t> rgba;
    bool opaque = false;                // every alpha is 255
    int fileWidth = 0, fileHeight = 0;  // the pixels the file has
    bool pixelsDeferred = false;        // measured only: rgba is empty until asked for
    bool paletteFile = false;           // the file has at most 256 colours
    // Set instead of rgba for a preload held as one byte a pixel (see holdCompact).
    std::shared_ptr<const CompactPixels> compact;
    std::string error;  // empty on success
};

struct Limit {
    int width = 0, height = 0;
};

// The size a w × h picture is held at under the limit: reduced only when it
// is bigger than the limit in both directions, so a picture drawn across the
// whole design area in either direction keeps every pixel it can show.
void heldSize(int w, int h, Limit limit, int& sw, int& sh) {
    sw = w;
    sh = h;
    if (limit.width <= 0 || limit.height <= 0) return;
    double s = std::max(double(limit.width) / w, double(limit.height) / h);
    if (s >= 1) return;
    sw = std::max(1, int(std::ceil(w * s)));
    sh = std::max(1, int(std::ceil(h * s)));
}

// lround for a non-negative finite value, inlined: the part past the integer
// is exact in a double, so the result is the same as the library's.
inline uint8_t roundHalfUp(double v) {
    const double whole = double(int64_t(v));
    return uint8_t(int64_t(whole) + (v - whole >= 0.5 ? 1 : 0));
}

// The source pixels an output column or row covers, with the part of each it covers.
struct Span {
    int first = 0, count = 0;
    size_t weights = 0;  // index of the first weight
};

std::vector<Span> spans(int src, int out, std::vector<double>& weights) {
    std::vector<Span> result(static_cast<size_t>(out));
    const double f = double(src) / out;
    for (int i = 0; i < out; ++i) {
        const double a = i * f, b = (i + 1) * f;
        Span& s = result[size_t(i)];
        s.first = int(a);
        s.weights = weights.size();
        for (int k = int(a); k < src && k < b; ++k) {
            weights.push_back(std::min(b, k + 1.0) - std::max(a, double(k)));
            ++s.count;
        }
    }
    return result;
}

// A decoded surface's pixels read in place as straight RGBA: a palette or a
// picture without alpha needs no converted full-size copy first.
class SurfacePixels {
  public:
    // False for a layout this does not read (the caller converts it first).
    bool open(const SDL_Surface* s) {
        // A see-through colour (a palette's, or an RGB file's tRNS) is left to
        // SDL's own conversion, which turns it transparent.
        if (SDL_HasColorKey(const_cast<SDL_Surface*>(s))) return false;
        const Uint32 f = s->format->format;
        base = static_cast<const uint8_t*>(s->pixels);
        pitch = size_t(s->pitch);
        if (f == SDL_PIXELFORMAT_RGBA32) {
            kind = Kind::Rgba;
        } else if (f == SDL_PIXELFORMAT_RGB24) {
            kind = Kind::Rgb;
        } else if (f == SDL_PIXELFORMAT_INDEX8 && s->format->palette) {
            // A palette with see-through entries is left to SDL's own conversion too.
            const SDL_Palette* pal = s->format->palette;
            for (int i = 0; i < 256; ++i) {
                const SDL_Color c = i < pal->ncolors ? pal->colors[i] : SDL_Color{0, 0, 0, 255};
                if (c.a != 255) return false;
                palette[i][0] = c.r;
                palette[i][1] = c.g;
                palette[i][2] = c.b;
                palette[i][3] = 255;
            }
            kind = Kind::Index;
        } else {
            return false;
        }
        return true;
    }
    // The pixel at (x, y), four bytes.
    const uint8_t* at(int x, int y, uint8_t (&scratch)[4]) const {
        const uint8_t* row = base + size_t(y) * pitch;
        switch (kind) {
            case Kind::Rgba:
                return row + size_t(x) * 4;
            case Kind::Index:
                return palette[row[x]];
            case Kind::Rgb:
                break;
        }
        std::memcpy(scratch, row + size_t(x) * 3, 3);
        scratch[3] = 255;
        return scratch;
    }
    void copyRow(int y, int w, uint8_t* out) const {
        if (kind == Kind::Rgba) {
            std::memcpy(out, base + size_t(y) * pitch, size_t(w) * 4);
            return;
        }
        uint8_t scratch[4];
        for (int x = 0; x < w; ++x) std::memcpy(out + size_t(x) * 4, at(x, y, scratch), 4);
    }

  private:
    enum class Kind { Rgba, Rgb, Index };
    Kind kind = Kind::Rgba;
    const uint8_t* base = nullptr;
    size_t pitch = 0;
    uint8_t palette[256][4] = {};
};

// Area average onto nw × nh, colours weighted by alpha so transparent
// neighbours leave no dark fringe. The spans are worked out once per column
// and row; the sums are the same, in the same order, as pixel by pixel.
std::vector<uint8_t> reduce(const SurfacePixels& src, int w, int h, int nw, int nh) {
    std::vector<uint8_t> out(size_t(nw) * nh * 4);
    std::vector<double> wxs, wys;
    const std::vector<Span> cols = spans(w, nw, wxs), rows = spans(h, nh, wys);
    uint8_t scratch[4];
    for (int y = 0; y < nh; ++y) {
        const Span& row = rows[size_t(y)];
        for (int x = 0; x < nw; ++x) {
            const Span& col = cols[size_t(x)];
            double acc[4] = {0, 0, 0, 0}, area = 0;
            for (int j = 0; j < row.count; ++j) {
                const double wy = wys[row.weights + size_t(j)];
                for (int i = 0; i < col.count; ++i) {
                    const uint8_t* p = src.at(col.first + i, row.first + j, scratch);
                    const double wgt = wy * wxs[col.weights + size_t(i)];
                    const double a = p[3] * wgt;
                    acc[0] += p[0] * a;
                    acc[1] += p[1] * a;
                    acc[2] += p[2] * a;
                    acc[3] += a;
                    area += wgt;
                }
            }
            uint8_t* q = &out[(size_t(y) * nw + x) * 4];
            for (int c = 0; c < 3; ++c) q[c] = acc[3] > 0 ? roundHalfUp(acc[c] / acc[3]) : 0;
            q[3] = area > 0 ? roundHalfUp(acc[3] / area) : 0;
        }
    }
    return out;
}

// What the start of a PNG file tells without decoding it: its pixel size
// (IHDR) and the size it says it stands for (a "logical-size" text chunk of
// "WxH" ahead of the pixel data: a picture written smaller than it is laid
// out, because no window draws more of its pixels; 0 x 0 when it has none).
struct PngHeader {
    int width = 0, height = 0;
    int logicalW = 0, logicalH = 0;
    bool palette = false;  // colour type 3: at most 256 colours
};

uint32_t bigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool readPngHeader(const std::string& fullPath, PngHeader& out) {
    std::FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return false;
    uint8_t head[1024];
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n < 33 || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    PngHeader h;
    const uint32_t w = bigEndian(head + 16), ht = bigEndian(head + 20);
    if (w == 0 || ht == 0 || w > 16384 || ht > 16384) return false;
    h.width = int(w);
    h.height = int(ht);
    h.palette = head[25] == 3;
    static const char kKey[] = "logical-size";  // its terminating zero ends the keyword
    for (size_t at = 8; at + 8 <= n;) {
        const size_t length = bigEndian(head + at);
        const char* type = reinterpret_cast<const char*>(head + at + 4);
        if (std::memcmp(type, "IDAT", 4) == 0 || length > n || at + 8 + length > n) break;
        const char* data = reinterpret_cast<const char*>(head + at + 8);
        if (std::memcmp(type, "tEXt", 4) == 0 && length > sizeof kKey &&
            std::memcmp(data, kKey, sizeof kKey) == 0) {
            const std::string value(data + sizeof kKey, length - sizeof kKey);
            int lw = 0, lh = 0;
            char x = 0, rest = 0;
            if (std::sscanf(value.c_str(), "%d%c%d%c", &lw, &x, &lh, &rest) == 3 && x == 'x') {
                h.logicalW = lw;
                h.logicalH = lh;
            }
            break;
        }
        at += 12 + length;
    }
    out = h;
    return true;
}

// The picture's size for the layouts and the size it is held at under the
// limit, from the file's pixel size and the size the file says it stands
// for (kept only when it is larger, of the same shape within a pixel's rounding).
void layOut(Decoded& d, int fileW, int fileH, int logicalW, int logicalH, Limit limit) {
    d.fileWidth = fileW;
    d.fileHeight = fileH;
    d.width = fileW;
    d.height = fileH;
    if (logicalW >= fileW && logicalH >= fileH && logicalW <= 16384 && logicalH <= 16384 &&
        std::abs(double(logicalW) / logicalH - double(fileW) / fileH) * fileH < 2) {
        d.width = logicalW;
        d.height = logicalH;
    }
    heldSize(d.width, d.height, limit, d.storedWidth, d.storedHeight);
    if (d.storedWidth >= fileW || d.storedHeight >= fileH) {
        d.storedWidth = fileW;
        d.storedHeight = fileH;
    }
}

// Decodes one file, reduced under the limit; safe on any thread (no Ref
// objects are touched). sizeOnly: a PNG is only measured, its pixels left
// for later (pixelsDeferred).
Decoded decodeFile(const std::string& path, const std::string& fullPath, Limit limit = {},
                   bool sizeOnly = false) {
    Decoded d;
    d.path = path;
    d.fullPath = fullPath;
    if (fullPath.empty()) {
        d.error = "file not found";
        return d;
    }
    PngHeader header;
    const bool hasHeader = readPngHeader(fullPath, header);
    if (sizeOnly && hasHeader) {
        layOut(d, header.width, header.height, header.logicalW, header.logicalH, limit);
        d.pixelsDeferred = true;
        return d;
    }
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) {
        d.error = IMG_GetError();
        return d;
    }
    SurfacePixels pixels;
    if (!pixels.open(loaded)) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        loaded = rgba;
        if (!loaded) {
            d.error = SDL_GetError();
            return d;
        }
        // SDL's conversion leaves no key on RGBA; a reader left unset must not be read.
        if (!pixels.open(loaded)) {
            SDL_FreeSurface(loaded);
            d.error = "unreadable pixel layout";
            return d;
        }
    }
    const int fileW = loaded->w, fileH = loaded->h;
    if (fileW <= 0 || fileH <= 0) {
        SDL_FreeSurface(loaded);
        d.error = "empty picture";
        return d;
    }
    if (hasHeader && (header.width != fileW || header.height != fileH)) header = {};
    layOut(d, fileW, fileH, header.logicalW, header.logicalH, limit);
    d.paletteFile = header.palette;
    SDL_LockSurface(loaded);
    if (d.storedWidth != fileW || d.storedHeight != fileH) {
        d.rgba = reduce(pixels, fileW, fileH, d.storedWidth, d.storedHeight);
    } else {
        d.rgba.resize(size_t(fileW) * size_t(fileH) * 4);
        for (int y = 0; y < fileH; ++y) pixels.copyRow(y, fileW, &d.rgba[size_t(y) * fileW * 4]);
    }
    SDL_UnlockSurface(loaded);
    SDL_FreeSurface(loaded);
    d.opaque = true;
    for (size_t i = 3; i < d.rgba.size() && d.opaque; i += 4) d.opaque = d.rgba[i] == 255;
    return d;
}

// A preload waits in the cache, often for a screen much later: held
// compact meanwhile (a palette file's pixels as it held them, an opaque
// picture without alpha).
void holdCompact(Decoded& d) {
    if (!d.error.empty() || d.pixelsDeferred || d.rgba.empty()) return;
    auto compact = std::make_shared<CompactPixels>();
    const bool whole = d.storedWidth == d.fileWidth && d.storedHeight == d.fileHeight;
    if (!(d.paletteFile && whole && CompactPixels::makePalette(d.rgba, *compact))) {
        if (!d.opaque) return;
        CompactPixels::makeRgb(d.rgba, *compact);
    }
    compact->pack();
    d.compact = std::move(compact);
    d.rgba = std::vector<uint8_t>();
}

// The cores this process may run on (a CPU set given to it), not all the machine's.
unsigned usableCores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return unsigned(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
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
    struct Job {
        std::string path, fullPath;
        Limit limit;
        bool sizeOnly = false;
        uint64_t seq = 0;  // place in the order the jobs were queued
    };
    std::deque<Job> jobs;
    Limit limit;                    // main thread; each job carries its own copy
    bool pixelsOnDemand = false;    // main thread; likewise
    std::set<std::string> untaken;  // preloaded, not yet asked for by a screen
    std::vector<std::pair<uint64_t, Decoded>> done;
    std::condition_variable finishedOne;
    int busy = 0;  // loaders decoding now
    // Written under the mutex; read without it, so an idle frame takes no lock.
    std::atomic<bool> held{false};      // loaders wait (see holdLoaders)
    std::atomic<size_t> unfinished{0};  // jobs queued or being decoded
    // Main thread: results are absorbed in the order their jobs were queued, so
    // a frame's work is named by one count whichever loader finished first.
    uint64_t queued = 0, absorbed = 0;
    std::map<uint64_t, Decoded> arrived;  // finished, waiting for an earlier one
    std::optional<uint64_t> absorbTarget;
    bool stopping = false;
    std::vector<std::thread> workers;

    // The renderer may drop the CPU copy once it has its own; the file gives
    // the same pixels again if they are needed (a grey copy), or for the first
    // time when only the size was read. Set again whenever the size held changes.
    static void givePixelSource(Texture2D& t, const std::string& fullPath) {
        const int w = t.getStoredWide(), h = t.getStoredHigh();
        Limit held{w, h};
        if (w == t.getPixelsWide() && h == t.getPixelsHigh()) held = {};
        t.setPixelSource([path = t.getPath(), full = fullPath, held, w, h] {
            Decoded again = decodeFile(path, full, held);
            if (!again.error.empty() || again.storedWidth != w || again.storedHeight != h)
                return std::vector<uint8_t>();
            return std::move(again.rgba);
        });
    }

    // Whether a finished decode holds fewer pixels than the limit now allows
    // (the window grew while it was on its way).
    bool heldBelowLimit(const Decoded& d) const {
        if (!d.error.empty()) return false;
        Decoded now;
        layOut(now, d.fileWidth, d.fileHeight, d.width, d.height, limit);
        return now.storedWidth > d.storedWidth || now.storedHeight > d.storedHeight;
    }

    // Turns a decode result into a cached texture, or a placeholder with one warning.
    Texture2D* store(Decoded&& d) {
        Ptr<Texture2D> t;
        if (d.error.empty()) {
            t = d.pixelsDeferred || d.compact
                    ? Texture2D::createUndecoded(d.width, d.height, d.storedWidth, d.storedHeight,
                                                 d.path)
                    : Texture2D::createReduced(d.width, d.height, d.storedWidth, d.storedHeight,
                                               std::move(d.rgba), d.path);
        }
        if (t) {
            t->setOpaque(d.opaque);
            if (d.compact) {
                t->setPixelSource([compact = d.compact] { return compact->expand(); });
            } else {
                givePixelSource(*t, d.fullPath);
            }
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

    // Called with the mutex held.
    void queueJob(Job job) {
        jobs.push_back(std::move(job));
        ++unfinished;
        startWorker();
    }

    // Called with the mutex held: a decode's result is in.
    void finishJob(uint64_t seq, Decoded&& d) {
        done.emplace_back(seq, std::move(d));
        --unfinished;
        finishedOne.notify_all();
        if (unfinished == 0) idle.notify_all();
    }

    // Called with the mutex held: one more loader while there is more queued
    // work than loaders, up to the pool's size.
    void startWorker() {
        if (kDecodeOnMainThread) return;
        // One core stays the main thread's: it makes the drawing context and
        // draws the first frames while the loaders decode.
        static const unsigned cores = usableCores();
        const unsigned limit = std::min(kMaxLoaders, std::max(1u, cores - 1));
        if (workers.size() >= limit) return;
        if (workers.size() >= jobs.size() + size_t(busy)) return;
        workers.emplace_back([this] { runWorker(); });
    }

    // The threadless build's loader: decodes queued jobs here until the slice
    // is spent (0: the whole queue), at least one.
    void decodeHere(Uint64 sliceMs) {
        const Uint64 start = SDL_GetTicks64();
        std::unique_lock lock(mutex);
        while (!jobs.empty()) {
            auto job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            Decoded d = decodeFile(job.path, job.fullPath, job.limit, job.sizeOnly);
            holdCompact(d);
            lock.lock();
            finishJob(job.seq, std::move(d));
            if (sliceMs > 0 && SDL_GetTicks64() - start >= sliceMs) break;
        }
    }

    void runWorker() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || (!held && !jobs.empty()); });
            if (stopping) return;
            auto job = std::move(jobs.front());
            jobs.pop_front();
            ++busy;
            lock.unlock();
            Decoded d = decodeFile(job.path, job.fullPath, job.limit, job.sizeOnly);
            holdCompact(d);
            lock.lock();
            --busy;
            finishJob(job.seq, std::move(d));
        }
    }

    // Moves the finished decodes to the arrived ones; with a replay's pace,
    // first waits until every decode up to `want` has arrived.
    void collectArrived(uint64_t want) {
        std::unique_lock lock(mutex);
        const auto take = [this] {
            for (auto& [seq, d] : done) arrived.emplace(seq, std::move(d));
            done.clear();
        };
        take();
        if (!absorbTarget) return;
        finishedOne.wait(lock, [&] {
            take();
            uint64_t next = absorbed;
            while (next < want && arrived.count(next)) ++next;
            return next >= want;
        });
    }

    // Caches the arrived decodes in the order they were queued, up to `want`
    // and no further than the first still missing. The textures stay
    // referenced here until their callbacks ran, even if a callback empties
    // the cache.
    std::map<std::string, Ptr<Texture2D>> storeInOrder(uint64_t want) {
        std::map<std::string, Ptr<Texture2D>> ready;
        while (absorbed < want) {
            auto it = arrived.find(absorbed);
            if (it == arrived.end()) break;
            Decoded d = std::move(it->second);
            arrived.erase(it);
            ++absorbed;
            if (heldBelowLimit(d)) {
                requeue(d);
                continue;
            }
            inFlight.erase(d.path);
            // A synchronous load may have cached the picture meanwhile; keep that one.
            auto cached = textures.find(d.path);
            ready[d.path] = cached != textures.end() ? cached->second : Ptr(store(std::move(d)));
        }
        return ready;
    }

    // Decoded again under the limit that holds now, before any screen sees
    // it; as a new job, taken in its turn (a seq already taken would never be
    // again, and the requests would wait for ever).
    void requeue(const Decoded& d) {
        {
            std::lock_guard lock(mutex);
            queueJob({d.path, d.fullPath, limit, d.pixelsDeferred, queued++});
        }
        wake.notify_one();
    }

    // Runs the callbacks of the requests made before this call whose picture
    // is there; the rest keep their place, ahead of those the callbacks add.
    void runDueCallbacks(const std::map<std::string, Ptr<Texture2D>>& ready);
};

void TextureCache::Impl::runDueCallbacks(const std::map<std::string, Ptr<Texture2D>>& ready) {
    const size_t count = requests.size();
    std::deque<Request> waiting;
    std::vector<std::pair<Ptr<Texture2D>, std::function<void(Texture2D*)>>> due;
    for (size_t i = 0; i < count; ++i) {
        Request r = std::move(requests.front());
        requests.pop_front();
        Ptr<Texture2D> t;
        if (auto it = ready.find(r.path); it != ready.end()) {
            t = it->second;
        } else if (!inFlight.count(r.path)) {
            auto cached = textures.find(r.path);
            t = cached == textures.end() ? nullptr : cached->second;
            // Removed from the cache before its completion ran: load it again.
            if (!t) {
                untaken.erase(r.path);
                t = Ptr(
                    store(decodeFile(r.path, FileUtils::getInstance().fullPathForFilename(r.path),
                                     limit, pixelsOnDemand)));
            }
        }
        if (t) {
            due.emplace_back(t, std::move(r.callback));
        } else {
            waiting.push_back(std::move(r));
        }
    }
    for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
        requests.push_front(std::move(*it));
    }
    for (auto& [t, cb] : due) {
        if (cb) cb(t.get());
    }
}

TextureCache::TextureCache() : impl(std::make_unique<Impl>()) {}

TextureCache::~TextureCache() {
    {
        std::lock_guard lock(impl->mutex);
        impl->stopping = true;
    }
    impl->wake.notify_all();
    for (std::thread& w : impl->workers) w.join();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    impl->untaken.erase(path);
    if (Texture2D* t = getTextureForKey(path)) return t;
    return impl->store(decodeFile(path, FileUtils::getInstance().fullPathForFilename(path),
                                  impl->limit, impl->pixelsOnDemand));
}

void TextureCache::addImageAsync(const std::string& path,
                                 std::function<void(Texture2D*)> callback) {
    impl->requests.push_back({path, std::move(callback)});
    if (impl->textures.count(path) || impl->inFlight.count(path)) return;
    impl->untaken.insert(path);
    impl->inFlight.insert(path);
    // Resolved here: the search roots belong to the main thread.
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    {
        std::lock_guard lock(impl->mutex);
        impl->queueJob({path, std::move(full), impl->limit, impl->pixelsOnDemand, impl->queued++});
    }
    impl->wake.notify_one();
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = impl->textures.find(path);
    return it == impl->textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& path) {
    impl->textures.erase(path);
    impl->untaken.erase(path);
}

void TextureCache::removeAllTextures() {
    impl->textures.clear();
    impl->untaken.clear();
}

void TextureCache::setPixelsOnDemand(bool onDemand) {
    impl->pixelsOnDemand = onDemand;
}

void TextureCache::setPictureLimit(int width, int height) {
    Limit next{std::max(0, width), std::max(0, height)};
    const bool grew =
        next.width == 0 || next.width > impl->limit.width || next.height > impl->limit.height;
    impl->limit = next;
    {
        // Pictures still queued are decoded under the new limit.
        std::lock_guard lock(impl->mutex);
        for (Impl::Job& job : impl->jobs) job.limit = next;
    }
    if (!grew) return;
    // Pictures held reduced under the old limit are decoded again under the
    // new one; the texture objects stay, so every sprite keeps its picture.
    for (auto& [path, t] : impl->textures) {
        if (t->isPlaceholder()) continue;
        const int w = t->getPixelsWide(), h = t->getPixelsHigh();
        if (t->getStoredWide() == w && t->getStoredHigh() == h) continue;
        int sw = 0, sh = 0;
        heldSize(w, h, next, sw, sh);
        if (sw <= t->getStoredWide() && sh <= t->getStoredHigh()) continue;
        Decoded d = decodeFile(path, FileUtils::getInstance().fullPathForFilename(path), next);
        // A file written smaller than its size may hold no more pixels than these.
        if (d.error.empty() && d.width == w && d.height == h &&
            d.storedWidth > t->getStoredWide()) {
            t->setOpaque(d.opaque);
            t->replaceStored(d.storedWidth, d.storedHeight, std::move(d.rgba));
            Impl::givePixelSource(*t, d.fullPath);
        }
    }
}

size_t TextureCache::removeUnusedTextures() {
    size_t removed = 0;
    for (auto it = impl->textures.begin(); it != impl->textures.end();) {
        const Texture2D& t = *it->second;
        const bool onlyCache = t.getReferenceCount() == 1;
        // Measured, never drawn: it holds nothing, and the next screen would
        // only read its file again.
        const bool holdsNothing = impl->pixelsOnDemand && !t.hasPixelsInMemory() &&
                                  !t.getBackendData(0) && !t.getBackendData(1);
        if (onlyCache && !holdsNothing && !impl->untaken.count(it->first) &&
            !impl->inFlight.count(it->first)) {
            it = impl->textures.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
#if defined(__GLIBC__)
    // The pictures (and the renderer's copies) were freed in the middle of the
    // heaps the loading burst grew; the free pages go back to the system.
    if (removed) malloc_trim(0);
#endif
    return removed;
}

void TextureCache::processCompletions() {
    if (impl->absorbTarget) holdLoaders(false);
    // A threadless build decodes here: the whole queue when a replay sets the pace.
    if (kDecodeOnMainThread && !impl->held)
        impl->decodeHere(impl->absorbTarget ? 0 : kDecodeSliceMs);
    // Most frames have nothing queued and nothing waiting: no lock, no lists.
    if (impl->absorbed >= impl->queued && impl->requests.empty()) return;
    // Up to the target (waiting for those decodes), or as far as they have come.
    const uint64_t want =
        impl->absorbTarget ? std::min(*impl->absorbTarget, impl->queued) : impl->queued;
    impl->collectArrived(want);
    std::map<std::string, Ptr<Texture2D>> ready = impl->storeInOrder(want);
    impl->runDueCallbacks(ready);
}

void TextureCache::holdLoaders(bool held) {
    if (impl->held == held) return;
    {
        std::lock_guard lock(impl->mutex);
        impl->held = held;
    }
    if (!held) impl->wake.notify_all();
}

void TextureCache::waitForQueue() {
    holdLoaders(false);
    if (impl->unfinished == 0) return;
    if (kDecodeOnMainThread) impl->decodeHere(0);
    std::unique_lock lock(impl->mutex);
    impl->idle.wait(lock, [this] { return impl->unfinished == 0; });
}

uint64_t TextureCache::getQueuedCount() const {
    return impl->queued;
}

uint64_t TextureCache::getAbsorbedCount() const {
    return impl->absorbed;
}

void TextureCache::setAbsorbTarget(std::optional<uint64_t> count) {
    impl->absorbTarget = count;
}

size_t TextureCache::getPendingCount() const {
    return impl->requests.size();
}

}  // namespace engine
