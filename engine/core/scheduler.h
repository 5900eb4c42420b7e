// The scheduler: repeating and one-shot callbacks per target node, run by the director each frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// Timers are keyed by (target, key). A timer fires every `interval` seconds of
// scheduler time (0 means every frame), `repeat` + 1 times (kRepeatForever for
// ever), the first time after `delay`. Long frames fire a timer several times
// so that no interval is lost. Paused targets keep their timers but do not
// advance them. Adding or removing timers from inside a callback is safe.
class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xfffffffe;

    Scheduler();
    ~Scheduler();

    void schedule(const Callback& fn, Node* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, Node* target);
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Per-frame update callbacks (Node::update), run before timers.
    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);

    // Runs a function on the next frame, from the main thread (used for loader completions).
    void performInMainThread(std::function<void()> fn);

    void setTimeScale(float s) { timeScale = s; }
    float getTimeScale() const { return timeScale; }

    void update(float dt);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    float timeScale = 1.0f;
};

}  // namespace engine
