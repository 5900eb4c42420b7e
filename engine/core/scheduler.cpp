// The scheduler: per-target timers and update callbacks, safe to change from inside callbacks.
#include "engine/core/scheduler.h"

#include <algorithm>
#include <atomic>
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
        unsigned addedInFrame = 0;  // a timer made during a frame runs from the next
        bool removed = false;
    };

    struct Target {
        Node* node = nullptr;
        bool paused = false;
        bool dead = false;  // forgotten; dropped from `order` when the frame ends
        bool updating = false;
        bool hasRemoved = false;  // flagged timers wait for the end of the frame
        size_t live = 0;          // timers not removed
        // Stable addresses: a callback may schedule more while its own timer runs.
        std::vector<std::unique_ptr<Timer>> timers;
    };

    struct UpdateEntry {
        Target* target = nullptr;
        bool removed = false;
    };

    std::unordered_map<const Node*, Target*> targets;
    std::vector<std::unique_ptr<Target>> order;  // timers fire in order of first use
    std::vector<UpdateEntry> updates;            // update callbacks, in order of request
    // Counts up twice a frame, before the updates and before the timers, so a
    // timer made by an update callback still runs in the same frame.
    unsigned frame = 0;
    // While a frame runs, removals are only flagged, so the walk needs no copy
    // of the lists; they are compacted when the frame ends.
    bool stepping = false;
    bool updatesRemoved = false;

    std::mutex tasksMutex;
    std::vector<std::function<void()>> tasks;
    std::atomic<bool> hasTasks{false};

    Target* targetFor(Node* node, bool paused) {
        auto it = targets.find(node);
        if (it != targets.end()) return it->second;
        auto t = std::make_unique<Target>();
        t->node = node;
        t->paused = paused;
        targets.emplace(node, t.get());
        order.push_back(std::move(t));
        return order.back().get();
    }

    Target* find(const Node* node) const {
        auto it = targets.find(node);
        return it == targets.end() ? nullptr : it->second;
    }

    Timer* findTimer(const Target& t, const std::string& key) const {
        for (const auto& timer : t.timers)
            if (!timer->removed && timer->key == key) return timer.get();
        return nullptr;
    }

    void forgetIfEmpty(Target& t) {
        if (t.live > 0 || t.updating || t.dead) return;
        t.dead = true;
        targets.erase(t.node);
    }

    void removeTimer(Target& t, Timer& timer) {
        if (timer.removed) return;
        timer.removed = true;
        --t.live;
        if (stepping)
            t.hasRemoved = true;
        else
            std::erase_if(t.timers,
                          [&](const std::unique_ptr<Timer>& p) { return p.get() == &timer; });
        forgetIfEmpty(t);
    }

    void removeAllTimers(Target& t) {
        for (auto& timer : t.timers) timer->removed = true;
        t.live = 0;
        if (stepping)
            t.hasRemoved = t.hasRemoved || !t.timers.empty();
        else
            t.timers.clear();
    }

    void dropUpdate(Target& t) {
        t.updating = false;
        for (UpdateEntry& e : updates)
            if (e.target == &t) e.removed = true;
        if (stepping)
            updatesRemoved = true;
        else
            std::erase_if(updates, [](const UpdateEntry& e) { return e.removed; });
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
            // anew; the flagged timer (and its callable) lives until the frame ends.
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

    // The end of a frame: what was flagged goes.
    void compact() {
        if (updatesRemoved) {
            updatesRemoved = false;
            std::erase_if(updates, [](const UpdateEntry& e) { return e.removed; });
        }
        for (auto& t : order) {
            if (!t->hasRemoved) continue;
            t->hasRemoved = false;
            std::erase_if(t->timers, [](const std::unique_ptr<Timer>& p) { return p->removed; });
        }
        std::erase_if(order, [](const std::unique_ptr<Target>& t) { return t->dead; });
    }
};

Scheduler::Scheduler() : impl(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::schedule(const Callback& fn, Node* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!fn) return;
    Impl::Target* t = impl->targetFor(target, paused);
    if (Impl::Timer* old = impl->findTimer(*t, key)) impl->removeTimer(*t, *old);
    // Replacing a target's only timer forgets the target: it comes again last.
    if (t->dead) t = impl->targetFor(target, paused);
    auto timer = std::make_unique<Impl::Timer>();
    timer->fn = fn;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->untilNext = delay > 0 ? delay : timer->interval;
    timer->nextGap = delay > 0 ? delay : timer->interval;
    timer->addedInFrame = impl->stepping ? impl->frame : 0;
    t->timers.push_back(std::move(timer));
    ++t->live;
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    Impl::Target* t = impl->find(target);
    if (!t) return;
    if (Impl::Timer* timer = impl->findTimer(*t, key)) impl->removeTimer(*t, *timer);
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    Impl::Target* t = impl->find(target);
    if (!t) return;
    impl->removeAllTimers(*t);
    if (t->updating) impl->dropUpdate(*t);
    impl->forgetIfEmpty(*t);
}

void Scheduler::unscheduleAll() {
    for (auto& [node, t] : impl->targets) {
        impl->removeAllTimers(*t);
        t->updating = false;
        t->dead = true;
    }
    impl->targets.clear();
    if (impl->stepping) {
        for (auto& e : impl->updates) e.removed = true;
        impl->updatesRemoved = !impl->updates.empty();
    } else {
        impl->updates.clear();
    }
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    const Impl::Target* t = impl->find(target);
    return t && impl->findTimer(*t, key);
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
    Impl::Target* t = impl->targetFor(target, paused);
    if (t->updating) return;
    t->updating = true;
    impl->updates.push_back({t, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    Impl::Target* t = impl->find(target);
    if (!t || !t->updating) return;
    impl->dropUpdate(*t);
    impl->forgetIfEmpty(*t);
}

void Scheduler::performInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(impl->tasksMutex);
    impl->tasks.push_back(std::move(fn));
    impl->hasTasks.store(true, std::memory_order_release);
}

void Scheduler::update(float dt) {
    dt *= timeScale;
    ++impl->frame;
    impl->stepping = true;

    // Callbacks may add or remove anything: what they remove is flagged and
    // skipped, what they add starts next frame. The walks go by index over
    // the lengths the frame began with.
    const size_t updateCount = impl->updates.size();
    for (size_t i = 0; i < updateCount && i < impl->updates.size(); ++i) {
        Impl::Target* t = impl->updates[i].target;
        if (!t->updating || t->paused) continue;
        Ptr<Node> keep = holdDuringCallback(t->node);
        t->node->update(dt);
    }

    ++impl->frame;
    const size_t targetCount = impl->order.size();
    for (size_t ti = 0; ti < targetCount && ti < impl->order.size(); ++ti) {
        Impl::Target* t = impl->order[ti].get();
        if (t->dead) continue;
        for (size_t k = 0; k < t->timers.size(); ++k) {
            Impl::Timer* timer = t->timers[k].get();
            if (timer->removed || timer->addedInFrame == impl->frame || t->paused) continue;
            impl->advance(*t, *timer, dt);
        }
    }

    if (impl->hasTasks.load(std::memory_order_acquire)) {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard<std::mutex> lock(impl->tasksMutex);
            tasks.swap(impl->tasks);
            impl->hasTasks.store(false, std::memory_order_relaxed);
        }
        for (auto& task : tasks) task();
    }

    impl->stepping = false;
    impl->compact();
}

}  // namespace engine
