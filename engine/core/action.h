// Action base classes: a timed change applied to a target node by the action manager.
#pragma once

#include "engine/base/ref.h"

namespace engine {

class Node;

// An action runs on one target. step(dt) is called every frame by the action
// manager until isDone(); stop() detaches it. Actions are single-use per run:
// running the same action object on two nodes gives undefined results; clone it.
class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // A fresh copy with the same settings, not started; cloneOf keeps its type.
    virtual Ptr<Action> clone() const = 0;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    virtual void step(float dt) = 0;
    // t runs from 0 to 1 over the action's life.
    virtual void update(float t);

    Node* getTarget() const { return target; }
    Node* getOriginalTarget() const { return originalTarget; }
    void setTag(int t) { tag = t; }
    int getTag() const { return tag; }

  protected:
    Action() = default;
    int tag = kInvalidTag;  // first, so it fills the padding after the count
    Node* target = nullptr;
    Node* originalTarget = nullptr;
};

// An action with a duration; instant actions have duration 0.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration; }
    void setDuration(float d) { duration = d; }

  protected:
    float duration = 0;
};

// Runs over `duration` seconds, calling update(elapsed / duration).
class ActionInterval : public FiniteTimeAction {
  public:
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    double getElapsed() const { return elapsed; }

  protected:
    void initWithDuration(float d);
    bool done = false;  // before `elapsed`, beside the duration, so no padding
    // Double, so that hours of 1/60 s steps still end an action on its last frame.
    double elapsed = 0;
};

// Done in one step.
class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return done; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;

  protected:
    bool done = false;
};

// A fresh copy of `action` as its own type (clone() gives the same class).
template <class T>
Ptr<T> cloneOf(const T& action) {
    const Ptr<Action> copy = action.clone();
    return Ptr<T>(static_cast<T*>(copy.get()));
}

}  // namespace engine
