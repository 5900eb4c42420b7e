// Spawn: parts side by side on one clock.
#include "engine/actions/spawn.h"

#include <algorithm>

namespace engine {

// Starts the parts together and turns one shared clock into each part's own progress; a flag per
// part keeps a part that has ended from being updated or stopped again in that run.
float Spawn::layOut() const {
    float longest = 0;
    for (auto& a : actions) longest = std::max(longest, a->getDuration());
    return longest;
}

void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    finished.assign(actions.size(), false);
    for (auto& a : actions) {
        a->startWithTarget(t);
        if (!target) return;
    }
}

void Spawn::update(float t) {
    if (!target) return;
    const double now = t >= 1 ? double(duration) : double(t) * duration;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (finished[i]) continue;
        FiniteTimeAction* a = actions[i];
        double d = a->getDuration();
        // A part of zero length ends at its first update, so now / d never divides by zero. A 2 s
        // part in a 4 s spawn gets 0.5 at t = 0.25.
        bool ends = t >= 1 || now + kTimeEpsilon >= d;
        a->update(ends ? 1.0f : float(now / d));
        if (!target) return;
        if (ends) {
            finished[i] = true;
            a->stop();
            if (!target) return;
        }
    }
}

void Spawn::stop() {
    if (target) {
        for (size_t i = 0; i < actions.size(); ++i) {
            if (i < finished.size() && finished[i]) continue;
            // Marked before the call, so a nested stop skips this part.
            if (i < finished.size()) finished[i] = true;
            if (actions[i]->getTarget()) actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

}  // namespace engine
