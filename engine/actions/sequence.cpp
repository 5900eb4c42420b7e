// Sequence: parts in turn on one clock.
#include "engine/actions/sequence.h"

#include <algorithm>

namespace engine {

float Sequence::layOut() {
    float total = 0;
    for (auto& a : actions) {
        total += a->getDuration();
        ends.push_back(total);
    }
    return total;
}

void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    current = -1;
}

// A part may remove the target (remove-self); the manager then stops the
// sequence, which clears `target`, and the walk ends there.

void Sequence::update(float t) {
    if (!target) return;
    const int n = int(actions.size());
    const double now = t >= 1 ? double(duration) : double(t) * duration;
    if (current < 0) {
        if (n == 0) return;
        current = 0;
        actions[0]->startWithTarget(target);
        if (!target) return;
    }
    while (current < n) {
        FiniteTimeAction* a = actions[size_t(current)];
        const double end = ends[size_t(current)];
        const double begin = end - a->getDuration();
        if (t < 1 && now + kTimeEpsilon < end) {
            double local = a->getDuration() > 0 ? (now - begin) / a->getDuration() : 1.0;
            a->update(float(std::clamp(local, 0.0, 1.0)));
            return;
        }
        a->update(1);
        if (!target) return;
        a->stop();
        if (!target) return;
        ++current;
        if (current < n) {
            actions[size_t(current)]->startWithTarget(target);
            if (!target) return;
        }
    }
}

void Sequence::stop() {
    if (target && current >= 0 && current < int(actions.size())) {
        FiniteTimeAction* a = actions[size_t(current)];
        current = int(actions.size());
        if (a->getTarget()) a->stop();
    }
    ActionInterval::stop();
}

}  // namespace engine
