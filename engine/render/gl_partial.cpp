// The depth buffer as a per-frame mask, and presenting a rectangle through GLX.
#include "engine/render/gl_partial.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/log.h"

#ifndef __EMSCRIPTEN__
#include <SDL_opengl.h>
#include <dlfcn.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

struct GlPartialFrames::Gl {};

std::unique_ptr<GlPartialFrames> GlPartialFrames::create(SDL_Renderer*) {
    return nullptr;
}
GlPartialFrames::GlPartialFrames(SDL_Renderer* r, std::unique_ptr<Gl> g)
    : renderer(r), gl(std::move(g)) {}
GlPartialFrames::~GlPartialFrames() = default;
void GlPartialFrames::beginMarking() {}
void GlPartialFrames::beginMasked() {}
void GlPartialFrames::end() {}
bool GlPartialFrames::present(int, int, int, int, int) {
    return false;
}
void GlPartialFrames::setDepth(unsigned) {}

#else

// Entry points taken from the driver SDL loaded (no GL or GLX library is linked).
struct GlPartialFrames::Gl {
    using Display = void;
    void (*enable)(GLenum) = nullptr;
    void (*disable)(GLenum) = nullptr;
    GLboolean (*isEnabled)(GLenum) = nullptr;
    void (*depthFunc)(GLenum) = nullptr;
    void (*depthMask)(GLboolean) = nullptr;
    void (*depthRange)(GLclampd, GLclampd) = nullptr;
    void (*clearDepth)(GLclampd) = nullptr;
    void (*clear)(GLbitfield) = nullptr;
    void (*getIntegerv)(GLenum, GLint*) = nullptr;
    const GLubyte* (*getString)(GLenum) = nullptr;
    Display* (*currentDisplay)() = nullptr;
    unsigned long (*currentDrawable)() = nullptr;
    void* (*currentContext)() = nullptr;
    int (*queryContext)(Display*, void*, int, int*) = nullptr;
    const char* (*extensions)(Display*, int) = nullptr;
    void (*copySubBuffer)(Display*, unsigned long, int, int, int, int) = nullptr;
    // From the X library SDL loaded: a failed copy is an X error, fatal by default.
    using ErrorHandler = int (*)(Display*, void*);
    ErrorHandler (*setErrorHandler)(ErrorHandler) = nullptr;
    int (*sync)(Display*, int) = nullptr;
};

namespace {

constexpr int kGlxScreen = 0x800C;
// Mask values a frame each; the mask is cleared when they run out.
constexpr unsigned kMarks = 65534;

template <typename F>
bool load(F& f, const char* name) {
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return f != nullptr;
}

template <typename F>
bool loadFrom(void* library, F& f, const char* name) {
    f = library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
    return f != nullptr;
}

// Set by the X error handler while a copy is checked (main thread only).
bool copyFailed = false;

int onCopyError(void*, void*) {
    copyFailed = true;
    return 0;
}

bool hasWord(const char* list, const char* word) {
    const size_t n = std::strlen(word);
    for (const char* p = list; p && (p = std::strstr(p, word)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

}  // namespace

std::unique_ptr<GlPartialFrames> GlPartialFrames::create(SDL_Renderer* renderer) {
    if (const char* e = std::getenv("SL_PARTIAL_FRAMES"); e && std::strcmp(e, "0") == 0)
        return nullptr;
    SDL_RendererInfo info;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::strcmp(info.name, "opengl") != 0 || !driver || std::strcmp(driver, "x11") != 0)
        return nullptr;
    auto gl = std::make_unique<Gl>();
    bool ok = load(gl->enable, "glEnable") && load(gl->disable, "glDisable") &&
              load(gl->isEnabled, "glIsEnabled") && load(gl->depthFunc, "glDepthFunc") &&
              load(gl->depthMask, "glDepthMask") && load(gl->depthRange, "glDepthRange") &&
              load(gl->clearDepth, "glClearDepth") && load(gl->clear, "glClear") &&
              load(gl->getIntegerv, "glGetIntegerv") && load(gl->getString, "glGetString") &&
              load(gl->currentDisplay, "glXGetCurrentDisplay") &&
              load(gl->currentDrawable, "glXGetCurrentDrawable") &&
              load(gl->currentContext, "glXGetCurrentContext") &&
              load(gl->queryContext, "glXQueryContext") &&
              load(gl->extensions, "glXQueryExtensionsString") &&
              load(gl->copySubBuffer, "glXCopySubBufferMESA");
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    ok = ok && loadFrom(x11, gl->setErrorHandler, "XSetErrorHandler") &&
         loadFrom(x11, gl->sync, "XSync");
    if (x11) dlclose(x11);  // SDL still holds it
    if (!ok) return nullptr;
    Gl::Display* display = gl->currentDisplay();
    void* context = gl->currentContext();
    int screen = 0;
    if (!display || !context || !gl->currentDrawable() ||
        gl->queryContext(display, context, kGlxScreen, &screen) != 0 ||
        !hasWord(gl->extensions(display, screen), "GLX_MESA_copy_sub_buffer"))
        return nullptr;
    const char* name = reinterpret_cast<const char*>(gl->getString(GL_RENDERER));
    if (!name || !(std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                   std::strstr(name, "swrast")))
        return nullptr;
    GLint depthBits = 0;
    gl->getIntegerv(GL_DEPTH_BITS, &depthBits);
    if (depthBits < 16) return nullptr;
    log("SdlRenderer: %s: redrawing only what changed", name);
    return std::unique_ptr<GlPartialFrames>(new GlPartialFrames(renderer, std::move(gl)));
}

GlPartialFrames::GlPartialFrames(SDL_Renderer* r, std::unique_ptr<Gl> g)
    : renderer(r), gl(std::move(g)) {}

GlPartialFrames::~GlPartialFrames() = default;

void GlPartialFrames::setDepth(unsigned value) {
    // A depth range of one point gives every fragment exactly that depth.
    const double d = double(value) / double(kMarks + 1);
    gl->depthRange(d, d);
}

void GlPartialFrames::beginMarking() {
    SDL_RenderFlush(renderer);
    if (!cleared || mark >= kMarks) {
        // SDL may have left its scissor on, which a clear obeys.
        const bool scissor = gl->isEnabled(GL_SCISSOR_TEST);
        if (scissor) gl->disable(GL_SCISSOR_TEST);
        gl->depthMask(GL_TRUE);
        gl->clearDepth(1.0);
        gl->clear(GL_DEPTH_BUFFER_BIT);
        if (scissor) gl->enable(GL_SCISSOR_TEST);
        cleared = true;
        mark = 0;
    }
    ++mark;
    gl->enable(GL_DEPTH_TEST);
    gl->depthFunc(GL_ALWAYS);
    gl->depthMask(GL_TRUE);
    setDepth(mark);
}

void GlPartialFrames::beginMasked() {
    SDL_RenderFlush(renderer);
    gl->depthFunc(GL_EQUAL);
    gl->depthMask(GL_FALSE);
}

void GlPartialFrames::end() {
    SDL_RenderFlush(renderer);
    gl->disable(GL_DEPTH_TEST);
    gl->depthFunc(GL_LESS);
    gl->depthMask(GL_TRUE);
    gl->depthRange(0.0, 1.0);
}

bool GlPartialFrames::present(int x, int y, int w, int h, int outputHeight) {
    SDL_RenderFlush(renderer);
    if (w <= 0 || h <= 0) return true;
    // A window resized behind SDL's back has a back buffer of another size, which
    // the copy may overrun: the X error is caught and the frame drawn again whole.
    Gl::Display* display = gl->currentDisplay();
    copyFailed = false;
    Gl::ErrorHandler previous = gl->setErrorHandler(onCopyError);
    // GLX counts rows from the bottom.
    gl->copySubBuffer(display, gl->currentDrawable(), x, outputHeight - y - h, w, h);
    gl->sync(display, 0);
    gl->setErrorHandler(previous);
    if (copyFailed) cleared = false;
    return !copyFailed;
}

#endif

}  // namespace engine
