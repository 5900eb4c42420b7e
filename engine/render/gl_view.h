// The view: the drawing surface's size in pixels and the design resolution fitted into it.
#pragma once

#include <string>

#include "engine/base/ref.h"
#include "engine/base/types.h"

namespace engine {

enum class ResolutionPolicy { FixedWidth, FixedHeight, ShowAll, ExactFit };

// The drawing surface: its size in pixels and the design resolution fitted into it.
class GLView : public Ref {
  public:
    static Ptr<GLView> createWithRect(const std::string& viewName, Rect rect, float frameZoom = 1);
    const std::string& getViewName() const { return viewName; }
    void setFrameSize(float w, float h);
    Size getFrameSize() const { return frameSize; }
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize; }
    // The part of the design space that is shown (under fixed width: 480 × frame aspect).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Pixels per design unit and the letterbox offset of the design space in the frame.
    float getScaleX() const { return scaleX; }
    float getScaleY() const { return scaleY; }
    // The frame rectangle (pixels, origin top-left) that shows the design space;
    // outside it are the letterbox bars.
    Rect getViewportRect() const;
    // Window pixel (origin top-left) to design point (origin bottom-left), and back.
    Vec2 frameToDesign(Vec2 framePx) const;
    Vec2 designToFrame(Vec2 design) const;

  private:
    GLView() = default;
    void updateScale();
    std::string viewName;
    Size frameSize{480, 320};
    // The design size as fitted when it was set; later frame changes letterbox it.
    Size designSize{480, 320};
    Vec2 offset;  // letterbox offset in pixels
    ResolutionPolicy policy = ResolutionPolicy::ShowAll;
    float scaleX = 1, scaleY = 1;
};

}  // namespace engine
