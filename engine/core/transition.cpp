// Scene transitions: the hand-over between two scenes and the fade, cross-fade and jump-zoom.
#include "engine/core/transition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/platform/log.h"
#include "engine/render/render_queue.h"

namespace engine {

namespace {

// Frame lengths are added up, so the sum may stop a hair short of the duration; this slack ends
// the transition on that frame instead of one frame later.
constexpr double kTimeEpsilon = 1e-6;

// Uniform scale by s about point c, then a shift.
AffineTransform scaledAbout(Vec2 c, float s, Vec2 shift) {
    // The translation c - s * c keeps c fixed under the scale, and the shift is added after it, so
    // it is not scaled: with c.x = 400 and s = 0.5 the offset is 200, and 400 maps to 200 + 200 =
    // 400.
    return {s, 0, 0, s, c.x - s * c.x + shift.x, c.y - s * c.y + shift.y};
}

// Height above the baseline of `jumps` equal hops of the given height, at f in 0 … 1.
float hop(float f, float height, int jumps) {
    float g = std::fmod(f * float(jumps), 1.0f);
    if (f >= 1) g = 0;
    // The parabola 4g(1 - g) is 0 at both ends of a hop and 1 in the middle; with two jumps, f =
    // 0.25 gives g = 0.5, the full height.
    return height * 4 * g * (1 - g);
}

}  // namespace

// ---- TransitionScene ----

Ptr<TransitionScene> TransitionScene::create(float t, Scene* scene) {
    Ptr<TransitionScene> s(new TransitionScene());
    return s->initWithDuration(t, scene) ? s : nullptr;
}

bool TransitionScene::initWithDuration(float t, Scene* scene) {
    if (!scene) {
        logWarning("%s: no incoming scene", getClassName());
        return false;
    }
    inScene = Ptr(scene);
    duration = std::max(0.0f, t);
    return true;
}

// A zero duration reads as 1 from the moment of starting, which also avoids dividing by zero.
float TransitionScene::getProgress() const {
    if (finished || duration <= 0) return started ? 1.0f : 0.0f;
    return std::clamp(float(elapsed / duration), 0.0f, 1.0f);
}

// Both scenes are on stage from here until finish(), with event dispatch suspended meanwhile. A
// null outgoing scene is accepted, and a second call does nothing.
void TransitionScene::start(Scene* outgoing) {
    if (started) return;
    started = true;
    outScene = Ptr(outgoing);
    elapsed = 0;
    Director* d = Director::getInstance();
    d->getEventDispatcher()->setSuspended(true);
    Node::onEnter();
    if (outScene) outScene->onExitTransitionDidStart();
    inScene->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    elapsed += dt;
    if (elapsed + kTimeEpsilon >= duration) finish();
}

void TransitionScene::finish() {
    if (!started || finished) return;
    // Set before any callback runs, so a nested call to finish() returns at once.
    finished = true;
    Ptr<TransitionScene> self(this);  // the director drops its reference below
    Ptr<Scene> in = inScene, out = outScene;
    Director* d = Director::getInstance();
    unscheduleUpdate();
    if (out) {
        out->onExit();
        // Under a push the outgoing scene stays in the stack, paused, for a later pop.
        if (!d->isInSceneStack(out)) out->cleanup();
    }
    // The outgoing scene has already left the stage here; the incoming one hears that the
    // transition ended only after this node is cleaned up and events flow again.
    d->finishTransition(this, in);
    Node::onExit();
    cleanup();
    d->getEventDispatcher()->setSuspended(false);
    in->onEnterTransitionDidFinish();
    outScene.reset();
}

void TransitionScene::appendScene(RenderQueue& queue, Scene* scene,
                                  const AffineTransform& transform, float alpha) {
    if (!scene) return;
    // Sorting each scene in a queue of its own keeps global z local to it, so a high value in one
    // scene cannot lift a quad into the other.
    RenderQueue part;
    scene->visit(part, transform, true);
    part.sortByGlobalZ();
    for (QuadCommand c : part.getCommands()) {
        if (alpha < 1) c.color.a = uint8_t(std::lround(c.color.a * std::clamp(alpha, 0.0f, 1.0f)));
        queue.add(c);
    }
}

void TransitionScene::appendOwnChildren(RenderQueue& queue) {
    if (getChildrenCount() == 0) return;
    RenderQueue part;
    // Called after the scenes are appended, so this node's own children are drawn over them.
    Node::visit(part, AffineTransform{}, true);
    part.sortByGlobalZ();
    for (const QuadCommand& c : part.getCommands()) queue.add(c);
}

void TransitionScene::buildRenderQueue(RenderQueue& queue) {
    // Without an effect this is a hard cut: the outgoing scene shows until progress reaches 1.
    appendScene(queue, getProgress() < 1 && outScene ? outScene.get() : inScene.get(), {});
    appendOwnChildren(queue);
}

// ---- TransitionFade ----

Ptr<TransitionFade> TransitionFade::create(float t, Scene* scene, const Color3B& color) {
    Ptr<TransitionFade> s(new TransitionFade());
    if (!s->initWithDuration(t, scene)) return nullptr;
    s->color = color;
    return s;
}

void TransitionFade::buildRenderQueue(RenderQueue& queue) {
    float p = getProgress();
    float cover;  // opacity of the colour over the scene
    // The scenes swap at p = 0.5, where the colour is fully opaque and hides the change; p = 0.25
    // gives cover 0.5 and alpha 128.
    if (p < 0.5f) {
        appendScene(queue, outScene, {});
        cover = p * 2;
    } else {
        appendScene(queue, inScene, {});
        cover = (1 - p) * 2;
    }
    Size s = Director::getInstance()->getVisibleSize();
    QuadCommand c;
    c.globalZ = 0;
    c.corners[0] = {0, 0};
    c.corners[1] = {s.width, 0};
    c.corners[2] = {0, s.height};
    c.corners[3] = {s.width, s.height};
    c.color = {color.r, color.g, color.b,
               uint8_t(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255))};
    if (c.color.a > 0) queue.add(c);
    appendOwnChildren(queue);
}

// ---- TransitionCrossFade ----

Ptr<TransitionCrossFade> TransitionCrossFade::create(float t, Scene* scene) {
    Ptr<TransitionCrossFade> s(new TransitionCrossFade());
    return s->initWithDuration(t, scene) ? s : nullptr;
}

void TransitionCrossFade::buildRenderQueue(RenderQueue& queue) {
    float p = getProgress();
    appendScene(queue, inScene, {});
    // The incoming scene stays opaque underneath and only the outgoing one fades, so the
    // background does not show through midway.
    if (p < 1) appendScene(queue, outScene, {}, 1 - p);
    appendOwnChildren(queue);
}

// ---- TransitionJumpZoom ----

Ptr<TransitionJumpZoom> TransitionJumpZoom::create(float t, Scene* scene) {
    Ptr<TransitionJumpZoom> s(new TransitionJumpZoom());
    return s->initWithDuration(t, scene) ? s : nullptr;
}

void TransitionJumpZoom::buildRenderQueue(RenderQueue& queue) {
    // Quarters: old shrinks, old hops out left, new hops in from the right, new grows.
    float p = getProgress();
    Size s = Director::getInstance()->getVisibleSize();
    Vec2 centre(s.width / 2, s.height / 2);
    float hopHeight = s.width / 4;
    constexpr int kHops = 2;

    if (outScene && p < 0.5f) {  // after half-way it is off screen
        float scale = 1, x = 0, y = 0;
        if (p < 0.25f) {
            scale = 1 - 0.5f * (p / 0.25f);
        } else {
            scale = 0.5f;
            float f = std::min(1.0f, (p - 0.25f) / 0.25f);
            // At f = 1 the half-size scene is centred at -width / 2 and spans -0.75 to -0.25
            // widths, fully off screen.
            x = -s.width * f;
            y = hop(f, hopHeight, kHops);
        }
        appendScene(queue, outScene, scaledAbout(centre, scale, {x, y}));
    }
    // Until half-way the incoming scene waits one width to the right at half size, spanning 1.25
    // to 1.75 widths.
    float scale = 0.5f, x = s.width, y = 0;
    if (p >= 0.5f && p < 0.75f) {
        float f = (p - 0.5f) / 0.25f;
        x = s.width * (1 - f);
        y = hop(f, hopHeight, kHops);
    } else if (p >= 0.75f) {
        x = 0;
        // Growth runs over the last quarter: p = 0.875 gives scale 0.75.
        scale = 0.5f + 0.5f * std::min(1.0f, (p - 0.75f) / 0.25f);
    }
    appendScene(queue, inScene, scaledAbout(centre, scale, {x, y}));
    appendOwnChildren(queue);
}

}  // namespace engine
