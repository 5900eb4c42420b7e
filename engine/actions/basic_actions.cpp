// Interval actions on one property: move, jump, scale, rotate, fade, tint, blink, frames, orbit.
#include <algorithm>
#include <cmath>

#include "engine/actions/actions.h"
#include "engine/core/node.h"

namespace engine {

namespace {

// Moves one property of a node from the value it has at start towards a final value, with progress
// t running from 0 to 1. Most of the work is split in two: startWithTarget records the starting
// value, and update computes the present value from that record and t. The relative and absolute
// variants share one update and differ in how the change is set up. Every update here returns
// early without a target, and each startWithTarget calls its base first and then reads the node it
// was given, which must not be null.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    // Rounds to nearest instead of cutting off: from 255 to 0 at t 0.5 gives 127.5, stored as 128.
    // The clamp comes before the cast because a value outside 0 to 255 would wrap round in a byte.
    return uint8_t(std::clamp(std::lround(float(from) + (float(to) - float(from)) * t), 0L, 255L));
}

}  // namespace

// ---- MoveBy / MoveTo ----

Ptr<MoveBy> MoveBy::create(float d, Vec2 delta) {
    Ptr<MoveBy> a(new MoveBy());
    a->initWithDuration(d);
    a->delta = delta;
    return a;
}

Ptr<Action> MoveBy::clone() const {
    // Takes the settings only; start and previous are filled when the copy is started.
    Ptr<MoveBy> a(new MoveBy());
    a->initWithDuration(duration);
    a->delta = delta;
    return a;
}

void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // With both equal, the first update sees no outside movement unless the node moved after the
    // start.
    start = previous = t->getPosition();
}

void MoveBy::update(float t) {
    if (!target) return;
    if (additive) {
        // Whatever else moved the node since the last step (another MoveBy, a
        // setPosition) is kept: the path is shifted by it.
        Vec2 now = target->getPosition();
        // Example with delta (100, 0) from (0, 0): the update at t 0.25 wrote (25, 0) and
        // something then moved the node to (25, 10). start becomes (0, 10), and t 0.5 gives (50,
        // 10).
        start = start + (now - previous);
    }
    // Computed from start and the full delta, not by adding small steps, so a long frame or many
    // short ones lead to the same place.
    Vec2 p = start + delta * t;
    target->setPosition(p);
    previous = p;
}

Ptr<MoveTo> MoveTo::create(float d, Vec2 to) {
    Ptr<MoveTo> a(new MoveTo());
    a->initWithDuration(d);
    a->end = to;
    // Without this, update would shift the path by outside movement and the move would miss its
    // destination.
    a->additive = false;
    return a;
}

Ptr<Action> MoveTo::clone() const {
    Ptr<MoveTo> a(new MoveTo());
    a->initWithDuration(duration);
    a->end = end;
    a->additive = false;
    return a;
}

void MoveTo::startWithTarget(Node* t) {
    MoveBy::startWithTarget(t);
    // Must follow the base call, which sets start. From (10, 0) to (50, 0) the delta is (40, 0).
    delta = end - start;
}

// ---- JumpBy / JumpTo ----

Ptr<JumpBy> JumpBy::create(float d, Vec2 delta, float height, int jumps) {
    Ptr<JumpBy> a(new JumpBy());
    a->initWithDuration(d);
    a->delta = delta;
    a->height = height;
    // With no hops, the fraction in update would stay 0 and height would have no effect.
    a->jumps = std::max(1, jumps);
    return a;
}

Ptr<Action> JumpBy::clone() const {
    Ptr<JumpBy> a(new JumpBy());
    a->initWithDuration(duration);
    a->delta = delta;
    a->height = height;
    a->jumps = jumps;
    a->additive = additive;
    return a;
}

void JumpBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start = previous = t->getPosition();
}

void JumpBy::update(float t) {
    if (!target) return;
    // Each hop is a parabola over an equal share of the time.
    float f = t >= 1 ? 0 : std::fmod(t * float(jumps), 1.0f);
    // f * (1 - f) peaks at 0.25, so the factor 4 makes the peak equal height. With height 40 and 2
    // jumps, t 0.25 gives f 0.5 and up 40, and t 0.5 gives f 0, back on the line.
    float up = height * 4 * f * (1 - f);
    // previous includes the height of the hop, so the hop itself is not mistaken for outside
    // movement.
    if (additive) start = start + (target->getPosition() - previous);
    Vec2 p = start + Vec2(delta.x * t, delta.y * t + up);
    target->setPosition(p);
    previous = p;
}

Ptr<JumpTo> JumpTo::create(float d, Vec2 to, float height, int jumps) {
    Ptr<JumpTo> a(new JumpTo());
    a->initWithDuration(d);
    a->end = to;
    a->height = height;
    a->jumps = std::max(1, jumps);
    a->additive = false;
    return a;
}

Ptr<Action> JumpTo::clone() const {
    Ptr<JumpTo> a(new JumpTo());
    a->initWithDuration(duration);
    a->end = end;
    a->height = height;
    a->jumps = jumps;
    a->additive = false;
    return a;
}

void JumpTo::startWithTarget(Node* t) {
    JumpBy::startWithTarget(t);
    // Needs start from the base call; after that JumpBy::update works unchanged.
    delta = end - start;
}

// ---- ScaleTo / ScaleBy ----

Ptr<ScaleTo> ScaleTo::create(float d, float s) {
    return create(d, s, s);
}

Ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
    Ptr<ScaleTo> a(new ScaleTo());
    a->initWithDuration(d);
    a->endX = sx;
    a->endY = sy;
    return a;
}

Ptr<Action> ScaleTo::clone() const {
    Ptr<ScaleTo> a(new ScaleTo());
    a->initWithDuration(duration);
    a->endX = endX;
    a->endY = endY;
    return a;
}

void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX = t->getScaleX();
    startY = t->getScaleY();
    deltaX = endX - startX;
    deltaY = endY - startY;
}

void ScaleTo::update(float t) {
    if (!target) return;
    target->setScale(startX + deltaX * t, startY + deltaY * t);
}

// ScaleBy keeps its factors in endX/endY.
Ptr<ScaleBy> ScaleBy::create(float d, float s) {
    return create(d, s, s);
}

Ptr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
    Ptr<ScaleBy> a(new ScaleBy());
    a->initWithDuration(d);
    a->endX = sx;
    a->endY = sy;
    return a;
}

Ptr<Action> ScaleBy::clone() const {
    // Has to build a ScaleBy: a ScaleTo made from the same fields would take the factors as final
    // scales.
    Ptr<ScaleBy> a(new ScaleBy());
    a->initWithDuration(duration);
    a->endX = endX;
    a->endY = endY;
    return a;
}

void ScaleBy::startWithTarget(Node* t) {
    ScaleTo::startWithTarget(t);
    // Replaces the deltas that ScaleTo::startWithTarget worked out as if endX and endY were final
    // scales. With scale 2 and factor 1.5 the delta is 2 * 1.5 - 2 = 1, so the node ends at 3.
    deltaX = startX * endX - startX;
    deltaY = startY * endY - startY;
}

// ---- RotateTo / RotateBy ----

Ptr<RotateTo> RotateTo::create(float d, float degrees) {
    Ptr<RotateTo> a(new RotateTo());
    a->initWithDuration(d);
    a->to = degrees;
    return a;
}

Ptr<Action> RotateTo::clone() const {
    Ptr<RotateTo> a(new RotateTo());
    a->initWithDuration(duration);
    a->to = to;
    return a;
}

void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from = t->getRotation();
    // The shorter way round: the difference folded into [-180, 180].
    diff = std::fmod(to - from, 360.0f);
    // fmod leaves a value between -360 and 360, so one correction is enough. From 10 to 350 the
    // difference 340 becomes -20; exactly 180 is kept as it is.
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
}

void RotateTo::update(float t) {
    if (!target) return;
    // The result is not folded back: going from 350 to 10 ends at 370, which is the same
    // direction.
    target->setRotation(from + diff * t);
}

Ptr<RotateBy> RotateBy::create(float d, float deltaDegrees) {
    Ptr<RotateBy> a(new RotateBy());
    a->initWithDuration(d);
    a->delta = deltaDegrees;
    return a;
}

Ptr<Action> RotateBy::clone() const {
    Ptr<RotateBy> a(new RotateBy());
    a->initWithDuration(duration);
    a->delta = delta;
    return a;
}

void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from = t->getRotation();
}

void RotateBy::update(float t) {
    if (!target) return;
    target->setRotation(from + delta * t);
}

// ---- FadeTo / FadeIn / FadeOut ----

Ptr<FadeTo> FadeTo::create(float d, uint8_t opacity) {
    Ptr<FadeTo> a(new FadeTo());
    a->initWithDuration(d);
    a->to = opacity;
    return a;
}

Ptr<Action> FadeTo::clone() const {
    Ptr<FadeTo> a(new FadeTo());
    a->initWithDuration(duration);
    a->to = to;
    return a;
}

void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Read at start, so a fade that follows another one continues from the opacity reached.
    from = t->getOpacity();
}

void FadeTo::update(float t) {
    if (!target) return;
    target->setOpacity(lerpByte(from, to, t));
}

Ptr<FadeIn> FadeIn::create(float d) {
    Ptr<FadeIn> a(new FadeIn());
    a->initWithDuration(d);
    a->to = 255;
    return a;
}

Ptr<Action> FadeIn::clone() const {
    Ptr<FadeIn> a(new FadeIn());
    a->initWithDuration(duration);
    a->to = 255;
    return a;
}

Ptr<FadeOut> FadeOut::create(float d) {
    Ptr<FadeOut> a(new FadeOut());
    a->initWithDuration(d);
    a->to = 0;
    return a;
}

Ptr<Action> FadeOut::clone() const {
    Ptr<FadeOut> a(new FadeOut());
    a->initWithDuration(duration);
    a->to = 0;
    return a;
}

// ---- TintTo ----

Ptr<TintTo> TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
    Ptr<TintTo> a(new TintTo());
    a->initWithDuration(d);
    a->to = {r, g, b};
    return a;
}

Ptr<Action> TintTo::clone() const {
    Ptr<TintTo> a(new TintTo());
    a->initWithDuration(duration);
    a->to = to;
    return a;
}

void TintTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from = t->getColor();
}

void TintTo::update(float t) {
    if (!target) return;
    // The three channels move separately, each rounded on its own.
    target->setColor(
        {lerpByte(from.r, to.r, t), lerpByte(from.g, to.g, t), lerpByte(from.b, to.b, t)});
}

// ---- Blink ----

Ptr<Blink> Blink::create(float d, int times) {
    Ptr<Blink> a(new Blink());
    a->initWithDuration(d);
    // update divides by times, so it must not be 0.
    a->times = std::max(1, times);
    return a;
}

Ptr<Action> Blink::clone() const {
    Ptr<Blink> a(new Blink());
    a->initWithDuration(duration);
    a->times = times;
    return a;
}

void Blink::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    originalVisible = t->isVisible();
}

void Blink::update(float t) {
    if (!target) return;
    // Each blink is hidden for the first half of its slice and shown for the second.
    float slice = 1.0f / float(times);
    // With 2 blinks a slice is 0.5: t 0.1 is hidden, t 0.3 is shown, and t 0.6 leaves 0.1, hidden
    // again. At exactly half a slice the node is still hidden.
    float m = std::fmod(t, slice);
    target->setVisible(m > slice / 2);
}

void Blink::stop() {
    // Must come before the base stop, which clears target. It also restores the node when the
    // blink is cut short.
    if (target) target->setVisible(originalVisible);
    ActionInterval::stop();
}

// ---- DelayTime ----

Ptr<DelayTime> DelayTime::create(float d) {
    Ptr<DelayTime> a(new DelayTime());
    a->initWithDuration(d);
    return a;
}

Ptr<Action> DelayTime::clone() const {
    Ptr<DelayTime> a(new DelayTime());
    a->initWithDuration(duration);
    return a;
}

// ---- OrbitCamera ----

Ptr<OrbitCamera> OrbitCamera::create(float d, float radius, float deltaRadius, float angleZ,
                                     float deltaAngleZ, float angleX, float deltaAngleX) {
    Ptr<OrbitCamera> a(new OrbitCamera());
    a->initWithDuration(d);
    a->radius = radius;
    a->deltaRadius = deltaRadius;
    a->angleZ = angleZ;
    a->deltaAngleZ = deltaAngleZ;
    a->angleX = angleX;
    a->deltaAngleX = deltaAngleX;
    return a;
}

Ptr<Action> OrbitCamera::clone() const {
    Ptr<OrbitCamera> a(new OrbitCamera());
    a->initWithDuration(duration);
    a->radius = radius;
    a->deltaRadius = deltaRadius;
    a->angleZ = angleZ;
    a->deltaAngleZ = deltaAngleZ;
    a->angleX = angleX;
    a->deltaAngleX = deltaAngleX;
    return a;
}

void OrbitCamera::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Puts the node at the starting angles at once, without waiting for the first update.
    t->setCameraOrbit(radius, angleZ, angleX);
}

void OrbitCamera::update(float t) {
    if (!target) return;
    // Angles are not folded, so a delta of 360 goes all the way round instead of standing still.
    target->setCameraOrbit(radius + deltaRadius * t, angleZ + deltaAngleZ * t,
                           angleX + deltaAngleX * t);
}

}  // namespace engine
