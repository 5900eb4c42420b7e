// Spawn: parts side by side on one clock.
#include "engine/actions/spawn.h"

#include <algorithm>

namespace engine {

namespace {

// Float frame sums fall a hair short of round times; within this a part has ended.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

Ptr<Spawn> Spawn::create(std::initializer_list<FiniteTimeAction*> list) {
    return create(std::vector<Ptr<FiniteTimeAction>>(list.begin(), list.end()));
}

Ptr<Spawn> Spawn::create(const std::vector<Ptr<FiniteTimeAction>>& parts) {
    Ptr<Spawn> s = fresh();
    float longest = 0;
    for (auto& a : parts) {
        if (!a) continue;
        s->actions.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    s->initWithDuration(longest);
    return s;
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
            if (i < finished.size()) finished[i] = true;
            if (actions[i]->getTarget()) actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

}  // namespace engine
