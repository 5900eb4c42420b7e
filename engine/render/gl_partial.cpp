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
bool GlPartialFrames::keepLayer(SDL_Texture*, int, int) {
    return false;
}
void GlPartialFrames::dropLayer() {}
void GlPartialFrames::restoreLayer(int, int, int, int, int) {}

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
    // For the kept layer.
    void (*genTextures)(GLsizei, GLuint*) = nullptr;
    void (*deleteTextures)(GLsizei, const GLuint*) = nullptr;
    void (*bindTexture)(GLenum, GLuint) = nullptr;
    void (*texImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                       const void*) = nullptr;
    void (*texParameteri)(GLenum, GLenum, GLint) = nullptr;
    void (*genFramebuffers)(GLsizei, GLuint*) = nullptr;
    void (*deleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
    void (*bindFramebuffer)(GLenum, GLuint) = nullptr;
    void (*framebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
    GLenum (*checkFramebufferStatus)(GLenum) = nullptr;
    void (*blitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                            GLenum) = nullptr;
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
    bool ok =
        load(gl->enable, "glEnable") && load(gl->disable, "glDisable") &&
        load(gl->isEnabled, "glIsEnabled") && load(gl->depthFunc, "glDepthFunc") &&
        load(gl->depthMask, "glDepthMask") && load(gl->depthRange, "glDepthRange") &&
        load(gl->clearDepth, "glClearDepth") && load(gl->clear, "glClear") &&
        load(gl->getIntegerv, "glGetIntegerv") && load(gl->getString, "glGetString") &&
        load(gl->currentDisplay, "glXGetCurrentDisplay") &&
        load(gl->currentDrawable, "glXGetCurrentDrawable") &&
        load(gl->currentContext, "glXGetCurrentContext") &&
        load(gl->queryContext, "glXQueryContext") &&
        load(gl->extensions, "glXQueryExtensionsString") &&
        load(gl->copySubBuffer, "glXCopySubBufferMESA") && load(gl->genTextures, "glGenTextures") &&
        load(gl->deleteTextures, "glDeleteTextures") && load(gl->bindTexture, "glBindTexture") &&
        load(gl->texImage2D, "glTexImage2D") && load(gl->texParameteri, "glTexParameteri") &&
        load(gl->genFramebuffers, "glGenFramebuffers") &&
        load(gl->deleteFramebuffers, "glDeleteFramebuffers") &&
        load(gl->bindFramebuffer, "glBindFramebuffer") &&
        load(gl->framebufferTexture2D, "glFramebufferTexture2D") &&
        load(gl->checkFramebufferStatus, "glCheckFramebufferStatus") &&
        load(gl->blitFramebuffer, "glBlitFramebuffer");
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

GlPartialFrames::~GlPartialFrames() {
    dropLayer();
}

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

// The layer texture takes the back buffer's byte order (BGRA; an unsized
// internal format lets the driver match it to the data given), which makes the
// driver copy rows of memory where a blit neither converts, scales nor flips.
bool GlPartialFrames::keepLayer(SDL_Texture* layer, int width, int height) {
    SDL_RenderFlush(renderer);
    GLint boundTexture = 0;
    gl->getIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    if (!layerTexture || layerW != width || layerH != height) {
        dropLayer();
        gl->genTextures(1, &layerTexture);
        gl->bindTexture(GL_TEXTURE_2D, layerTexture);
        gl->texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                       nullptr);
        gl->texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl->texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl->genFramebuffers(1, &layerFbo);
        gl->bindFramebuffer(GL_FRAMEBUFFER, layerFbo);
        gl->framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerTexture,
                                 0);
        const bool complete = gl->checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl->bindFramebuffer(GL_FRAMEBUFFER, 0);
        gl->bindTexture(GL_TEXTURE_2D, GLuint(boundTexture));
        if (!complete) {
            dropLayer();
            return false;
        }
        layerW = width;
        layerH = height;
    }
    // SDL's texture of the layer, read through a framebuffer of our own.
    if (SDL_GL_BindTexture(layer, nullptr, nullptr) != 0) {
        dropLayer();
        return false;
    }
    GLint source = 0;
    gl->getIntegerv(GL_TEXTURE_BINDING_2D, &source);
    SDL_GL_UnbindTexture(layer);
    GLuint reader = 0;
    gl->genFramebuffers(1, &reader);
    gl->bindFramebuffer(GL_READ_FRAMEBUFFER, reader);
    gl->framebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                             GLuint(source), 0);
    gl->bindFramebuffer(GL_DRAW_FRAMEBUFFER, layerFbo);
    const bool ok =
        source != 0 && gl->checkFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    const bool scissor = gl->isEnabled(GL_SCISSOR_TEST);
    if (scissor) gl->disable(GL_SCISSOR_TEST);
    // Both hold the picture's top row first, as SDL draws into its targets.
    if (ok)
        gl->blitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                            GL_NEAREST);
    if (scissor) gl->enable(GL_SCISSOR_TEST);
    gl->bindFramebuffer(GL_FRAMEBUFFER, 0);
    gl->deleteFramebuffers(1, &reader);
    if (!ok) dropLayer();
    return ok;
}

void GlPartialFrames::dropLayer() {
    if (layerFbo) gl->deleteFramebuffers(1, &layerFbo);
    if (layerTexture) gl->deleteTextures(1, &layerTexture);
    layerFbo = layerTexture = 0;
    layerW = layerH = 0;
}

void GlPartialFrames::restoreLayer(int x, int y, int w, int h, int outputHeight) {
    SDL_RenderFlush(renderer);
    if (!layerFbo || w <= 0 || h <= 0) return;
    const bool scissor = gl->isEnabled(GL_SCISSOR_TEST);
    if (scissor) gl->disable(GL_SCISSOR_TEST);
    gl->bindFramebuffer(GL_READ_FRAMEBUFFER, layerFbo);
    gl->bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The layer's rows run from the top, the window's from the bottom: flipped
    // here, the rows land in memory as they are, a straight copy.
    gl->blitFramebuffer(x, y, x + w, y + h, x, outputHeight - y, x + w, outputHeight - y - h,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl->bindFramebuffer(GL_FRAMEBUFFER, 0);
    if (scissor) gl->enable(GL_SCISSOR_TEST);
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
