// Bar progress timer: shows a part of a sprite growing from a midpoint at a rate per axis.
#pragma once

#include "engine/core/node.h"

namespace engine {

class Sprite;

// Bar type only. midpoint is where the bar grows from (0..1 per axis);
// barChangeRate says which axes grow (1) and which stay full (0).
class ProgressTimer : public Node {
  public:
    enum class Type { Radial, Bar };
    static Ptr<ProgressTimer> create(Sprite* sprite);
    const char* getClassName() const override { return "ProgressTimer"; }
    void setType(Type t) { type = t; }
    Type getType() const { return type; }
    void setMidpoint(Vec2 m) { midpoint = m; }
    Vec2 getMidpoint() const { return midpoint; }
    void setBarChangeRate(Vec2 r) { changeRate = r; }
    Vec2 getBarChangeRate() const { return changeRate; }
    // Clamped to 0 … 100.
    void setPercentage(float p);
    float getPercentage() const { return percentage; }
    Sprite* getSprite() const { return sprite; }
    void setColor(const Color3B& c) override;
    void setOpacity(uint8_t o) override;
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;
    std::string getDumpPicture() const override;

  protected:
    ProgressTimer() = default;
    Ptr<Sprite> sprite;
    Type type = Type::Bar;
    Vec2 midpoint{0.5f, 0.5f};
    Vec2 changeRate{1, 1};
    float percentage = 0;
};

}  // namespace engine
