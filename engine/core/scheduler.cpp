// The scheduler: per-target timers and update callbacks, safe to change from inside callbacks.
#include "engine/core/scheduler.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "engine/core/node.h"

namespace engine {

namespace {

// Frame lengths are floats; a timer due within this is due now, so that a
// 0.5 s timer fires on the 30th frame of 1/60 s and not on the 31st.
constexpr double kTimeEpsilon = 1e-6;

// Keeps a node alive while its own callback runs (the callback may remove it).
Ptr<Node> holdDuringCallback(Node* target) {
    return target && target->getReferenceCount() > 0 ? Ptr<Node>(target) : Ptr<Node>();
}

}  // namespace

struct Scheduler::Impl {
    struct Timer {
        Callback fn;
        std::string key;
        double interval = 0;
        unsigned repeat = 0;
        double untilNext = 0;  // seconds until the next firing
        double nextGap = 0;    // the time the next firing stands for (0: the frame's dt)
        unsigned fired = 0;
        bool removed = false;
    };

    struct Target {
        Node* node = nullptr;
        bool paused = false;
        bool dead = false;  // forgotten; still referenced by this frame's snapshots
        bool updating = false;
        std::vector<std::shared_ptr<Timer>> timers;
    };

    std::unordered_map<const Node*, std::shared_ptr<Target>> targets;
    std::vector<std::shared_ptr<Target>> order;    // timers fire in order of first use
    std::vector<std::shared_ptr<Target>> updates;  // update callbacks, in order of request

    std::mutex tasksMutex;
    std::vector<std::function<void()>> tasks;

    std::shared_ptr<Target> targetFor(Node* node, bool paused) {
        auto it = targets.find(node);
        if (it != targets.end()) return it->second;
        auto t = std::make_shared<Target>();
        t->node = node;
        t->paused = paused;
        targets.emplace(node, t);
        order.push_back(t);
        return t;
    }

    Target* find(const Node* node) const {
        auto it = targets.find(node);
        return it == targets.end() ? nullptr : it->second.get();
    }

    void forgetIfEmpty(Target& t) {
        if (!t.timers.empty() || t.updating || t.dead) return;
        t.dead = true;
        targets.erase(t.node);
    }

    void removeTimer(Target& t, Timer& timer) {
        timer.removed = true;
        std::erase_if(t.timers, [&](const std::shared_ptr<Timer>& p) { return p.get() == &timer; });
        forgetIfEmpty(t);
    }

    // Fires the timer as often as this frame's time covers, keeping the remainder,
    // so that long frames lose no interval.
    void advance(Target& t, Timer& timer, float dt) {
        timer.untilNext -= dt;
        while (!timer.removed && !t.paused && timer.untilNext <= kTimeEpsilon) {
            float arg = timer.nextGap > 0 ? float(timer.nextGap) : dt;
            ++timer.fired;
            bool last = timer.repeat != kRepeatForever && timer.fired > timer.repeat;
            // The last firing unschedules first, so the callback may schedule the key
            // anew. The frame's snapshot keeps the timer (and its callable) alive.
            if (last) removeTimer(t, timer);
            Ptr<Node> keepNode = holdDuringCallback(t.node);
            timer.fn(arg);
            if (last) return;
            timer.nextGap = timer.interval;
            if (timer.interval <= 0) {
                timer.untilNext = 0;  // every frame, once per frame
                return;
            }
            timer.untilNext += timer.interval;
        }
    }
};

Scheduler::Scheduler() : impl(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::schedule(const Callback& fn, Node* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!fn) return;
    auto t = impl->targetFor(target, paused);
    for (auto& timer : t->timers) {
        if (timer->key == key) {
            impl->removeTimer(*t, *timer);
            break;
        }
    }
    if (t->dead) t = impl->targetFor(target, paused);
    auto timer = std::make_shared<Impl::Timer>();
    timer->fn = fn;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->untilNext = delay > 0 ? delay : timer->interval;
    timer->nextGap = delay > 0 ? delay : timer->interval;
    t->timers.push_back(timer);
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    Impl::Target* t = impl->find(target);
    if (!t) return;
    for (auto& timer : t->timers) {
        if (timer->key == key) {
            impl->removeTimer(*t, *timer);
            return;
        }
    }
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    auto it = impl->targets.find(target);
    if (it == impl->targets.end()) return;
    std::shared_ptr<Impl::Target> t = it->second;
    for (auto& timer : t->timers) timer->removed = true;
    t->timers.clear();
    if (t->updating) {
        t->updating = false;
        std::erase(impl->updates, t);
    }
    impl->forgetIfEmpty(*t);
}

void Scheduler::unscheduleAll() {
    for (auto& [node, t] : impl->targets) {
        for (auto& timer : t->timers) timer->removed = true;
        t->timers.clear();
        t->updating = false;
        t->dead = true;
    }
    impl->targets.clear();
    impl->updates.clear();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    const Impl::Target* t = impl->find(target);
    if (!t) return false;
    return std::any_of(t->timers.begin(), t->timers.end(),
                       [&](const std::shared_ptr<Impl::Timer>& p) { return p->key == key; });
}

void Scheduler::pauseTarget(Node* target) {
    if (Impl::Target* t = impl->find(target)) t->paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    if (Impl::Target* t = impl->find(target)) t->paused = false;
}

bool Scheduler::isTargetPaused(const Node* target) const {
    const Impl::Target* t = impl->find(target);
    return t && t->paused;
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (!target) return;
    auto t = impl->targetFor(target, paused);
    if (t->updating) return;
    t->updating = true;
    impl->updates.push_back(t);
}

void Scheduler::unscheduleUpdate(Node* target) {
    Impl::Target* t = impl->find(target);
    if (!t || !t->updating) return;
    t->updating = false;
    std::erase_if(impl->updates,
                  [t](const std::shared_ptr<Impl::Target>& p) { return p.get() == t; });
    impl->forgetIfEmpty(*t);
}

void Scheduler::performInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(impl->tasksMutex);
    impl->tasks.push_back(std::move(fn));
}

void Scheduler::update(float dt) {
    dt *= timeScale;

    // Snapshots: callbacks may add or remove anything; what they remove is
    // flagged and skipped, what they add starts next frame.
    std::vector<std::shared_ptr<Impl::Target>> ups = impl->updates;
    for (auto& t : ups) {
        if (!t->updating || t->paused) continue;
        Ptr<Node> keep = holdDuringCallback(t->node);
        t->node->update(dt);
    }

    std::vector<std::pair<std::shared_ptr<Impl::Target>, std::shared_ptr<Impl::Timer>>> timers;
    for (auto& t : impl->order)
        if (!t->dead)
            for (auto& timer : t->timers) timers.emplace_back(t, timer);
    for (auto& [t, timer] : timers)
        if (!timer->removed && !t->paused) impl->advance(*t, *timer, dt);

    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(impl->tasksMutex);
        tasks.swap(impl->tasks);
    }
    for (auto& task : tasks) task();

    std::erase_if(impl->order, [](const std::shared_ptr<Impl::Target>& t) { return t->dead; });
}

}  // namespace engine
