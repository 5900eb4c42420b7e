// Action base classes: target binding, interval timing and one-step instants.
#include "engine/core/action.h"

#include <algorithm>

namespace engine {

namespace {

// An action whose elapsed time is within this of its duration has ended;
// sums of float frame lengths fall a hair short of round durations.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

void Action::startWithTarget(Node* t) {
    originalTarget = target = t;
}

void Action::stop() {
    target = nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::update(float) {}

void ActionInterval::initWithDuration(float d) {
    duration = std::max(0.0f, d);
    elapsed = 0;
    done = false;
}

void ActionInterval::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    elapsed = 0;
    done = false;
}

bool ActionInterval::isDone() const {
    return done;
}

void ActionInterval::step(float dt) {
    if (done) return;
    elapsed += dt;
    float t = 1;
    if (elapsed + kTimeEpsilon >= duration) {
        done = true;
    } else {
        t = std::clamp(float(elapsed / duration), 0.0f, 1.0f);
    }
    update(t);
}

void ActionInstant::startWithTarget(Node* t) {
    FiniteTimeAction::startWithTarget(t);
    done = false;
}

void ActionInstant::step(float) {
    if (done) return;
    done = true;
    update(1);
}

}  // namespace engine
