// Actions built from other actions: sequence, spawn, repeat, repeat-forever, targeted, ease in-out.
#include <algorithm>
#include <cmath>

#include "engine/actions/actions.h"
#include "engine/core/node.h"
#include "engine/platform/portable_math.h"

namespace engine {

namespace {

// Float frame sums fall a hair short of round times; within this a part has ended.
constexpr double kTimeEpsilon = 1e-6;

// Copies part by part in the same order. The pointers are dereferenced without a check, so the
// list must hold no null; the create functions leave nulls out before storing.
template <class T>
std::vector<Ptr<T>> cloneAll(const std::vector<Ptr<T>>& in) {
    std::vector<Ptr<T>> out;
    out.reserve(in.size());
    for (auto& a : in) out.push_back(cloneOf(*a));
    return out;
}

}  // namespace

// ---- Sequence ----
// Parts run one after the other on the sequence's own clock: a part that ends
// in the middle of a frame hands the rest of that frame to the next part, and
// every part (instants included) is started, finished and stopped exactly once.
// A part may remove the target (remove-self); the manager then stops the
// sequence, which clears `target`, and the walk ends there.

Ptr<Sequence> Sequence::create(std::initializer_list<FiniteTimeAction*> list) {
    std::vector<Ptr<FiniteTimeAction>> parts;
    for (FiniteTimeAction* a : list)
        if (a) parts.emplace_back(a);
    return create(parts);
}

Ptr<Sequence> Sequence::create(const std::vector<Ptr<FiniteTimeAction>>& parts) {
    Ptr<Sequence> s(new Sequence());
    float total = 0;
    for (auto& a : parts) {
        if (!a) continue;
        s->actions.push_back(a);
        // Parts of 1, 0 and 2 seconds give the ends 1, 1 and 3; an instant shares its end with the
        // part before it. The last end is also the duration of the whole.
        total += a->getDuration();
        s->ends.push_back(total);
    }
    s->initWithDuration(total);
    return s;
}

Ptr<Action> Sequence::clone() const {
    Ptr<Sequence> s(new Sequence());
    s->actions = cloneAll(actions);
    // Can be copied as it stands, since it depends only on the durations of the parts.
    s->ends = ends;
    s->initWithDuration(duration);
    return s;
}

void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // The first part is started by the first update, not here, so stop has no part to end before
    // then.
    current = -1;
}

void Sequence::update(float t) {
    if (!target) return;
    const int n = int(actions.size());
    // At t 1 the duration itself is taken, so no rounding in the product can leave the clock short
    // of the end.
    const double now = t >= 1 ? double(duration) : double(t) * duration;
    if (current < 0) {
        if (n == 0) return;
        current = 0;
        actions[0]->startWithTarget(target);
        // Starting a part can stop this sequence, which clears target. The same check follows each
        // call into a part below.
        if (!target) return;
    }
    while (current < n) {
        FiniteTimeAction* a = actions[size_t(current)];
        const double end = ends[size_t(current)];
        const double begin = end - a->getDuration();
        // At t 1 the comparison is skipped and all the remaining parts are finished in this call.
        if (t < 1 && now + kTimeEpsilon < end) {
            // With parts of 1, 0 and 2 seconds and now at 1.5, the first two are finished in this
            // call and the third gets (1.5 - 1) / 2 = 0.25.
            double local = a->getDuration() > 0 ? (now - begin) / a->getDuration() : 1.0;
            a->update(float(std::clamp(local, 0.0, 1.0)));
            return;
        }
        // A part that the frame jumped over still gets its final update, so its full effect is
        // applied.
        a->update(1);
        if (!target) return;
        a->stop();
        if (!target) return;
        // Advanced only after the part has stopped: if its last update stops the sequence, stop()
        // still finds this part as the current one.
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
        // Set before the part is stopped, so a nested call to stop() does not reach the part
        // again.
        current = int(actions.size());
        // The part may have ended already, in which case it has no target and must not be stopped
        // twice.
        if (a->getTarget()) a->stop();
    }
    ActionInterval::stop();
}

// ---- Spawn ----

Ptr<Spawn> Spawn::create(std::initializer_list<FiniteTimeAction*> list) {
    Ptr<Spawn> s(new Spawn());
    float longest = 0;
    for (FiniteTimeAction* a : list) {
        if (!a) continue;
        s->actions.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    s->initWithDuration(longest);
    return s;
}

Ptr<Action> Spawn::clone() const {
    Ptr<Spawn> s(new Spawn());
    s->actions = cloneAll(actions);
    s->initWithDuration(duration);
    return s;
}

void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Reset before the parts start, because starting one can stop the spawn, and stop() reads
    // these flags.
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
        // In a spawn of 1 and 2 seconds, t 0.5 puts now at 1: the first part ends and the second
        // is at 0.5. A part of zero length counts as ended at once, so the division below is not
        // reached with d at 0.
        bool ends = t >= 1 || now + kTimeEpsilon >= d;
        a->update(ends ? 1.0f : float(now / d));
        if (!target) return;
        if (ends) {
            // Marked before stop is called, so a nested stop of the spawn skips this part.
            finished[i] = true;
            a->stop();
            if (!target) return;
        }
    }
}

void Spawn::stop() {
    if (target) {
        for (size_t i = 0; i < actions.size(); ++i) {
            // Parts that ended earlier were stopped at that time; only the ones still running are
            // left.
            if (i < finished.size() && finished[i]) continue;
            if (i < finished.size()) finished[i] = true;
            if (actions[i]->getTarget()) actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

// ---- Repeat ----

Ptr<Repeat> Repeat::create(FiniteTimeAction* action, unsigned times) {
    Ptr<Repeat> r(new Repeat());
    r->inner = action;
    // With no action there are no rounds, and that count is what keeps startWithTarget and update
    // from using a null inner.
    r->times = action ? times : 0;
    r->initWithDuration(action ? action->getDuration() * float(times) : 0);
    return r;
}

Ptr<Action> Repeat::clone() const {
    Ptr<Repeat> r(new Repeat());
    r->inner = inner ? cloneOf(*inner) : nullptr;
    r->times = times;
    r->initWithDuration(duration);
    return r;
}

void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    total = 0;
    if (times > 0) inner->startWithTarget(t);
}

void Repeat::update(float t) {
    if (!target || total >= times) return;
    const double each = inner->getDuration();
    const double now = t >= 1 ? double(duration) : double(t) * duration;
    while (total < times) {
        // With rounds of 0.5 seconds and now at 0.8, the first round ends (0.8 is past 0.5) and
        // the second does not (0.8 is short of 1.0), so it gets (0.8 - 0.5) / 0.5 = 0.6. A
        // zero-length round always ends, which also avoids dividing by 0.
        bool ends = t >= 1 || each <= 0 || now + kTimeEpsilon >= each * (total + 1);
        if (!ends) {
            inner->update(float(std::clamp((now - each * total) / each, 0.0, 1.0)));
            return;
        }
        inner->update(1);
        if (!target) return;
        // The same object serves all rounds, so it is stopped before it is started again and reads
        // the node's state afresh. Relative moves therefore add up from round to round.
        inner->stop();
        if (!target) return;
        ++total;
        if (total < times) {
            inner->startWithTarget(target);
            if (!target) return;
        }
    }
}

void Repeat::stop() {
    if (target && total < times && inner->getTarget()) {
        // Set before inner is stopped, so a nested stop does not stop it twice.
        total = times;
        inner->stop();
    }
    ActionInterval::stop();
}

bool Repeat::isDone() const {
    return ActionInterval::isDone();
}

// ---- RepeatForever ----

Ptr<RepeatForever> RepeatForever::create(ActionInterval* action) {
    Ptr<RepeatForever> r(new RepeatForever());
    r->inner = action;
    // The length of one round only; isDone does not depend on it.
    r->initWithDuration(action ? action->getDuration() : 0);
    return r;
}

Ptr<Action> RepeatForever::clone() const {
    Ptr<RepeatForever> r(new RepeatForever());
    r->inner = inner ? cloneOf(*inner) : nullptr;
    r->initWithDuration(duration);
    return r;
}

void RepeatForever::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (inner) inner->startWithTarget(t);
}

void RepeatForever::step(float dt) {
    if (!target || !inner) return;
    inner->step(dt);
    // The step may have removed the node or stopped this action, so inner must not be restarted.
    if (!target) return;
    // A round that ends mid-frame gives the rest of the frame to the next round,
    // as many rounds as the frame covers; a zero-length round runs once a frame.
    while (inner->isDone()) {
        // Has to be read before the restart, which begins a new round. A round of 0.5 seconds with
        // 0.7 elapsed leaves 0.2 for the next.
        double excess = inner->getElapsed() - inner->getDuration();
        inner->stop();
        if (!target) return;
        inner->startWithTarget(target);
        if (!target) return;
        // Leaving here for a zero-length round keeps the loop from spinning forever within one
        // frame.
        if (inner->getDuration() <= 0 || excess <= 0) return;
        inner->step(float(excess));
        if (!target) return;
    }
}

void RepeatForever::stop() {
    if (target && inner && inner->getTarget()) inner->stop();
    ActionInterval::stop();
}

// ---- TargetedAction ----

Ptr<TargetedAction> TargetedAction::create(Node* forcedTarget, FiniteTimeAction* action) {
    Ptr<TargetedAction> a(new TargetedAction());
    a->forced = forcedTarget;
    a->inner = action;
    a->initWithDuration(action ? action->getDuration() : 0);
    return a;
}

Ptr<Action> TargetedAction::clone() const {
    Ptr<TargetedAction> a(new TargetedAction());
    a->forced = forced;
    a->inner = inner ? cloneOf(*inner) : nullptr;
    a->initWithDuration(duration);
    return a;
}

void TargetedAction::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // inner gets the forced node, while this action keeps t as its own target. Without a forced
    // node the action does nothing but take up its time.
    if (inner && forced) inner->startWithTarget(forced);
}

void TargetedAction::update(float t) {
    if (!target || !inner || !forced) return;
    inner->update(t);
}

void TargetedAction::stop() {
    // Asks inner for its target instead of checking this action's own, because the two run on
    // different nodes.
    if (inner && inner->getTarget()) inner->stop();
    ActionInterval::stop();
}

// ---- EaseInOut ----

Ptr<EaseInOut> EaseInOut::create(ActionInterval* action, float rate) {
    Ptr<EaseInOut> e(new EaseInOut());
    e->inner = action;
    e->rate = rate;
    e->initWithDuration(action ? action->getDuration() : 0);
    return e;
}

Ptr<Action> EaseInOut::clone() const {
    Ptr<EaseInOut> e(new EaseInOut());
    e->inner = inner ? cloneOf(*inner) : nullptr;
    e->rate = rate;
    e->initWithDuration(duration);
    return e;
}

void EaseInOut::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (inner) inner->startWithTarget(t);
}

void EaseInOut::update(float t) {
    if (!target || !inner) return;
    // A whole rate (every one the game uses) multiplies, the same on every build.
    const auto power = [r = rate](float x) {
        // Only the exponent decides which way is taken: whole rates up to 64 in size use powInt,
        // and fractional or larger ones use std::pow.
        return r == std::floor(r) && std::abs(r) <= 64 ? powInt(x, int(r)) : std::pow(x, r);
    };
    // The second half mirrors the first, and they meet at 0.5. With rate 2, t 0.25 gives 0.5 *
    // 0.25 = 0.125 and t 0.75 gives 1 - 0.125 = 0.875.
    float eased = t < 0.5f ? 0.5f * power(2 * t) : 1 - 0.5f * power(2 * (1 - t));
    inner->update(eased);
}

void EaseInOut::stop() {
    if (inner && inner->getTarget()) inner->stop();
    ActionInterval::stop();
}

// ---- instants ----

Ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    Ptr<CallFunc> a(new CallFunc());
    a->fn = std::move(fn);
    return a;
}

Ptr<Action> CallFunc::clone() const {
    Ptr<CallFunc> a(new CallFunc());
    // Copies the function object: values it captured are copied with it, while captured pointers
    // still lead to the same objects.
    a->fn = fn;
    return a;
}

void CallFunc::update(float) {
    // An empty function is skipped, since calling it would throw.
    if (fn) fn();
}

Ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    Ptr<CallFuncN> a(new CallFuncN());
    a->fn = std::move(fn);
    return a;
}

Ptr<Action> CallFuncN::clone() const {
    Ptr<CallFuncN> a(new CallFuncN());
    a->fn = fn;
    return a;
}

void CallFuncN::update(float) {
    // The function receives this action's target, so inside a TargetedAction it gets the forced
    // node.
    if (fn && target) fn(target);
}

Ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    Ptr<RemoveSelf> a(new RemoveSelf());
    a->cleanup = cleanup;
    return a;
}

Ptr<Action> RemoveSelf::clone() const {
    Ptr<RemoveSelf> a(new RemoveSelf());
    a->cleanup = cleanup;
    return a;
}

void RemoveSelf::update(float) {
    // Removal with cleanup stops this very action (and its sequence), which
    // clears `target`; hold the node in a local.
    if (Node* t = target) t->removeFromParentAndCleanup(cleanup);
}

Ptr<Show> Show::create() {
    return Ptr<Show>(new Show());
}

Ptr<Action> Show::clone() const {
    return Ptr<Show>(new Show());
}

void Show::update(float) {
    if (target) target->setVisible(true);
}

Ptr<Hide> Hide::create() {
    return Ptr<Hide>(new Hide());
}

Ptr<Action> Hide::clone() const {
    return Ptr<Hide>(new Hide());
}

void Hide::update(float) {
    if (target) target->setVisible(false);
}

}  // namespace engine
