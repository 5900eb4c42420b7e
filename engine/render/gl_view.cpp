// The view: fits the design resolution into the frame and maps points between the two.
#include "engine/render/gl_view.h"

#include <algorithm>

#include "engine/platform/log.h"

namespace engine {

// Fits a design space into a pixel frame and converts points between the two. Every change of
// frame or design size ends in updateScale, which derives the scales and offset that the viewport
// and both point mappings read. The rect's origin is not used, and the design starts equal to the
// zoomed frame, so one unit is one pixel.
Ptr<GLView> GLView::createWithRect(const std::string& name, Rect rect, float frameZoom) {
    Ptr<GLView> v(new GLView());
    v->viewName = name;
    v->frameSize = Size(rect.size.width * frameZoom, rect.size.height * frameZoom);
    v->designSize = v->frameSize;
    v->updateScale();
    return v;
}

void GLView::setFrameSize(float w, float h) {
    frameSize = Size(w, h);
    updateScale();
}

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy p) {
    if (w <= 0 || h <= 0) {
        logWarning("GLView: design resolution %.0fx%.0f ignored", w, h);
        return;
    }
    policy = p;
    designSize = Size(w, h);
    // The fixed side is kept; the other follows the frame's aspect, so that the
    // whole frame shows design space. Later frame changes letterbox this size.
    if (frameSize.width > 0 && frameSize.height > 0) {
        // Uses the frame size of this moment: width 480 in a 960x640 frame gives height 480 * 640
        // / 960 = 320. With an empty frame the requested size stays as passed.
        if (p == ResolutionPolicy::FixedWidth)
            designSize.height = w * frameSize.height / frameSize.width;
        else if (p == ResolutionPolicy::FixedHeight)
            designSize.width = h * frameSize.width / frameSize.height;
    }
    updateScale();
}

void GLView::updateScale() {
    offset = {};
    if (frameSize.width <= 0 || frameSize.height <= 0 || designSize.width <= 0 ||
        designSize.height <= 0) {
        // An empty size has no ratio; 1 keeps frameToDesign from dividing by zero.
        scaleX = scaleY = 1;
        return;
    }
    float sx = frameSize.width / designSize.width, sy = frameSize.height / designSize.height;
    if (policy == ResolutionPolicy::ExactFit) {
        scaleX = sx;
        scaleY = sy;
        return;
    }
    // The smaller ratio shows the whole design: 480x320 in 1200x640 gives min(2.5, 2) = 2, leaving
    // bars of (1200 - 960) / 2 = 120 pixels left and right.
    scaleX = scaleY = std::min(sx, sy);
    offset = Vec2((frameSize.width - designSize.width * scaleX) / 2,
                  (frameSize.height - designSize.height * scaleY) / 2);
}

Size GLView::getVisibleSize() const {
    return designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    return {};
}

Rect GLView::getViewportRect() const {
    return Rect(offset.x, offset.y, designSize.width * scaleX, designSize.height * scaleY);
}

Vec2 GLView::frameToDesign(Vec2 px) const {
    // Subtracting from the height flips y, since pixels count down from the top.
    return {(px.x - offset.x) / scaleX, designSize.height - (px.y - offset.y) / scaleY};
}

Vec2 GLView::designToFrame(Vec2 d) const {
    return {offset.x + d.x * scaleX, offset.y + (designSize.height - d.y) * scaleY};
}

}  // namespace engine
