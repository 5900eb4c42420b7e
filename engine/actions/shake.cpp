// Shake: random jitter of a node around its starting place.
#include "engine/actions/shake.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/platform/rand48.h"

namespace engine {

// Each step moves the node to its recorded origin plus one fresh random offset per axis, so
// offsets never add up over time. startWithTarget records the origin, update reads it and stop
// writes it back, so a start must come before the other two.
float fgRangeRand(Random& random, float min, float max) {
    double x = random.lrand48();
    // lrand48 gives 0 to 2^31 - 1, so the quotient stays below 1; a draw of 2^30 between -4 and 4
    // gives 0.
    float v = float(min + x / 2147483648.0 * (max - min));
    // Rounding to float may reach max; the range stays open at that end.
    return v == max ? std::nextafter(max, min) : v;
}

Ptr<Shake> Shake::create(float duration, float strength, Random& random) {
    return create(duration, strength, strength, random);
}

Ptr<Shake> Shake::create(float duration, float sx, float sy, Random& random) {
    Ptr<Shake> s(new Shake(random));
    s->initWithDuration(duration);
    s->strengthX = sx;
    s->strengthY = sy;
    return s;
}

void Shake::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    origin = t->getPosition();
}

void Shake::update(float) {
    if (!target) return;
    float dx = fgRangeRand(*random, -strengthX, strengthX);
    float dy = fgRangeRand(*random, -strengthY, strengthY);
    target->setPosition(origin.x + dx, origin.y + dy);
}

void Shake::stop() {
    // Without this write the node would keep the offset of the last step.
    if (target) target->setPosition(origin);
    ActionInterval::stop();
}

}  // namespace engine
