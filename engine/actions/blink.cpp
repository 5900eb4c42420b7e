// Blink: visibility toggled in equal slices of the duration.
#include "engine/actions/blink.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"

namespace engine {

Ptr<Blink> Blink::create(float d, int times) {
    Ptr<Blink> a = fresh(d);
    a->times = std::max(1, times);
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
    float m = std::fmod(t, slice);
    target->setVisible(m > slice / 2);
}

void Blink::stop() {
    if (target) target->setVisible(originalVisible);
    ActionInterval::stop();
}

}  // namespace engine
