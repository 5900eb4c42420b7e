// ProgressTimer: draws the part of its sprite that the percentage uncovers (bar type).
#include "engine/nodes/progress_timer.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/sprite.h"
#include "engine/platform/log.h"
#include "engine/render/render_queue.h"

namespace engine {

Ptr<ProgressTimer> ProgressTimer::create(Sprite* sprite) {
    Ptr<ProgressTimer> p(new ProgressTimer());
    p->anchor = Vec2(0.5f, 0.5f);
    if (!sprite) {
        logWarning("ProgressTimer: created without a sprite; drawing a placeholder");
        p->sprite = Sprite::create();
        p->sprite->setTextureRect(Rect(0, 0, 32, 32));
    } else {
        p->sprite = Ptr(sprite);
    }
    p->setContentSize(p->sprite->getContentSize());
    return p;
}

void ProgressTimer::setPercentage(float p) {
    if (std::isnan(p)) p = 0;
    percentage = std::clamp(p, 0.0f, 100.0f);
}

// The timer's own colour and opacity are what it draws with; the sprite keeps
// the same values so that it reads back what was set.
void ProgressTimer::setColor(const Color3B& c) {
    Node::setColor(c);
    if (sprite) sprite->setColor(c);
}

void ProgressTimer::setOpacity(uint8_t o) {
    Node::setOpacity(o);
    if (sprite) sprite->setOpacity(o);
}

std::string ProgressTimer::getDumpPicture() const {
    return sprite ? sprite->getDumpPicture() : std::string();
}

void ProgressTimer::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    if (!sprite || percentage <= 0) return;
    if (type == Type::Radial) {
        static bool warned = false;
        if (!warned) logWarning("ProgressTimer: radial timers are drawn as bars");
        warned = true;
    }
    // Per axis the shown part has length (1 - rate) + rate * alpha: a zero rate
    // keeps the axis full. It grows out of the midpoint, which stays in place.
    float alpha = percentage / 100;
    auto span = [alpha](float rate, float mid, float& lo, float& hi) {
        rate = std::clamp(rate, 0.0f, 1.0f);
        mid = std::clamp(mid, 0.0f, 1.0f);
        float len = (1 - rate) + rate * alpha;
        lo = mid * (1 - len);
        hi = lo + len;
    };
    float x0, x1, y0, y1;
    span(changeRate.x, midpoint.x, x0, x1);
    span(changeRate.y, midpoint.y, y0, y1);
    QuadCommand c;
    if (!sprite->buildQuad(nodeToWorld, Rect(x0, y0, x1 - x0, y1 - y0), c)) return;
    c.globalZ = globalZ;
    Color3B col = displayedColor;
    if (sprite->isPlaceholder() && !sprite->getTexture()) col.g = 0;  // keep the missing look
    c.color = {col.r, col.g, col.b, displayedOpacity};
    queue.add(c);
}

}  // namespace engine
