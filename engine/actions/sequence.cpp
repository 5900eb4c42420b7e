// Sequence: parts in turn on one clock.
#include "engine/actions/sequence.h"

#include <algorithm>

#include "engine/actions/delay_time.h"

namespace engine {

float Sequence::layOut() {
    float total = 0;
    ends.reserve(actions.size());
    for (auto& a : actions) {
        total += a->getDuration();
        ends.push_back(total);
    }
    return total;
}

void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    current = -1;
    part = nullptr;
    currentWaits = false;
}

void Sequence::enterPart(int index) {
    current = index;
    part = index < int(actions.size()) ? actions[size_t(index)].get() : nullptr;
    if (part) partEnd = ends[size_t(index)];
    currentWaits = dynamic_cast<const DelayTime*>(part) != nullptr;
}

void Sequence::step(float dt) {
    // Inside a wait that is far from its end, a step only counts time: the
    // full step would find the same part running and tell a DelayTime nothing.
    // The margin covers the float rounding of the progress by a wide mile.
    if (currentWaits && !done && target) {
        const double next = elapsed + dt;
        if (next + 1e-3 + next * 1e-6 < partEnd) {
            elapsed = next;
            return;
        }
    }
    ActionInterval::step(dt);
}

// A part may remove the target (remove-self); the manager then stops the
// sequence, which clears `target`, and the walk ends there.

void Sequence::update(float t) {
    if (!target) return;
    const int n = int(actions.size());
    const double now = t >= 1 ? double(duration) : double(t) * duration;
    if (current < 0) {
        if (n == 0) return;
        enterPart(0);
        part->startWithTarget(target);
        if (!target) return;
    }
    while (FiniteTimeAction* a = part) {
        if (t < 1 && now + kTimeEpsilon < partEnd) {
            const double begin = partEnd - a->getDuration();
            double local = a->getDuration() > 0 ? (now - begin) / a->getDuration() : 1.0;
            a->update(float(std::clamp(local, 0.0, 1.0)));
            return;
        }
        a->update(1);
        if (!target) return;
        a->stop();
        if (!target) return;
        enterPart(current + 1);
        if (part) {
            part->startWithTarget(target);
            if (!target) return;
        }
    }
}

void Sequence::stop() {
    if (target && part) {
        FiniteTimeAction* a = part;
        enterPart(int(actions.size()));
        if (a->getTarget()) a->stop();
    }
    ActionInterval::stop();
}

}  // namespace engine
