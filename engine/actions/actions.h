// The timed and instant actions the game runs on nodes.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/types.h"
#include "engine/core/action.h"

namespace engine {

// Applies effects to a node over a duration or at one instant, and combines such effects into
// larger ones. create stores the settings, startWithTarget reads the state the node has at that
// moment, update applies progress t, a fraction from 0 to 1 and not seconds, and stop ends the
// run. Actions that hold others drive them through the same calls, so a part must be started
// before it is updated. Fields filled at start belong to one run; clones take the settings and
// leave that run state behind.
class Animation;
class SpriteFrame;

// Movement. Relative moves on one node add up (two MoveBy at once both apply):
// each step applies the change since the previous step. MoveTo and JumpTo end
// exactly at their destination.
class MoveBy : public ActionInterval {
  public:
    static Ptr<MoveBy> create(float duration, Vec2 delta);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

  protected:
    // start is the origin of the path and moves along when something else moves the node. previous
    // is the position the last update wrote, so its distance from the node's present position is
    // the outside movement.
    Vec2 delta, start, previous;
    // MoveTo sets this to false: its path is tied to a fixed destination, and outside movement is
    // overwritten by the next update.
    bool additive = true;
};
// Reuses MoveBy::update by turning the destination into a delta at start, when the node's position
// is known.
class MoveTo : public MoveBy {
  public:
    static Ptr<MoveTo> create(float duration, Vec2 to);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;

  private:
    Vec2 end;
};
// Straight travel with hops on top. height is the peak above the straight line, reached in the
// middle of a hop, and jumps divides the duration evenly.
class JumpBy : public ActionInterval {
  public:
    static Ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

  protected:
    Vec2 delta, start, previous;
    float height = 0;
    int jumps = 1;
    bool additive = true;
};
class JumpTo : public JumpBy {
  public:
    static Ptr<JumpTo> create(float duration, Vec2 to, float height, int jumps);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;

  private:
    Vec2 end;
};

// Scale, rotation
class ScaleTo : public ActionInterval {
  public:
    static Ptr<ScaleTo> create(float duration, float s);
    static Ptr<ScaleTo> create(float duration, float sx, float sy);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

  protected:
    // The start and delta values are worked out anew at each start, so the action can run again
    // from another scale. endX and endY are final scales here but factors in ScaleBy.
    float startX = 1, startY = 1, endX = 1, endY = 1, deltaX = 0, deltaY = 0;
};
class ScaleBy : public ScaleTo {
  public:
    static Ptr<ScaleBy> create(float duration, float s);
    static Ptr<ScaleBy> create(float duration, float sx, float sy);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
};
// Turns the shorter way round, at most half a circle; use RotateBy for full turns.
class RotateTo : public ActionInterval {
  public:
    static Ptr<RotateTo> create(float duration, float degrees);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

  private:
    float to = 0, from = 0, diff = 0;
};
// The angle is used as given, without folding, so 720 makes two full turns.
class RotateBy : public ActionInterval {
  public:
    static Ptr<RotateBy> create(float duration, float deltaDegrees);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

  private:
    float delta = 0, from = 0;
};

// Opacity and colour
class FadeTo : public ActionInterval {
  public:
    static Ptr<FadeTo> create(float duration, uint8_t opacity);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

  protected:
    uint8_t to = 255, from = 255;
};
// Fades from the opacity the node has at start, not from 0. A node that is already at 255 shows no
// change.
class FadeIn : public FadeTo {
  public:
    static Ptr<FadeIn> create(float duration);
    Ptr<Action> clone() const override;
};
class FadeOut : public FadeTo {
  public:
    static Ptr<FadeOut> create(float duration);
    Ptr<Action> clone() const override;
};
class TintTo : public ActionInterval {
  public:
    static Ptr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

  private:
    Color3B to, from;
};
// Toggles visibility `times` times over the duration; restores the original visibility at the end.
class Blink : public ActionInterval {
  public:
    static Ptr<Blink> create(float duration, int times);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;

  private:
    int times = 1;
    // Put back by stop, because the last update can leave the node hidden.
    bool originalVisible = true;
};
// Leaves the node alone; only its duration matters, for instance to hold back the next part of a
// Sequence.
class DelayTime : public ActionInterval {
  public:
    static Ptr<DelayTime> create(float duration);
    Ptr<Action> clone() const override;
    void update(float) override {}
};

// Composition
class Sequence : public ActionInterval {
  public:
    static Ptr<Sequence> create(std::initializer_list<FiniteTimeAction*> actions);
    static Ptr<Sequence> create(const std::vector<Ptr<FiniteTimeAction>>& actions);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;

  private:
    // The given objects themselves, not copies. A part also holds its run state, so give each
    // group its own clone.
    std::vector<Ptr<FiniteTimeAction>> actions;
    std::vector<float> ends;  // cumulative end time of each action
    // Stays -1 until the first update starts the first part, then is the index of the running
    // part. It equals the number of parts once the last one has ended.
    int current = -1;
};
// Runs its parts side by side and lasts as long as the longest; a shorter part is stopped at its
// own end.
class Spawn : public ActionInterval {
  public:
    static Ptr<Spawn> create(std::initializer_list<FiniteTimeAction*> actions);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;

  private:
    std::vector<Ptr<FiniteTimeAction>> actions;
    std::vector<bool> finished;  // per part, in this run
};
class Repeat : public ActionInterval {
  public:
    static Ptr<Repeat> create(FiniteTimeAction* action, unsigned times);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    bool isDone() const override;

  private:
    Ptr<FiniteTimeAction> inner;
    // total counts the rounds finished in this run. Once it equals times, inner is neither updated
    // nor stopped again.
    unsigned times = 1, total = 0;
};
// Works through step, not update, because it has no end to measure progress against. Sequence,
// Spawn and Repeat only call update on their parts, so the looping needs something that steps this
// action itself.
class RepeatForever : public ActionInterval {
  public:
    static Ptr<RepeatForever> create(ActionInterval* action);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

  private:
    Ptr<ActionInterval> inner;
};
// Runs `action` on another node (the target given here), as part of a sequence on this one.
class TargetedAction : public ActionInterval {
  public:
    static Ptr<TargetedAction> create(Node* target, FiniteTimeAction* action);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;

  private:
    // Shared with clones: a copy of the action runs on this same node.
    Ptr<Node> forced;
    Ptr<FiniteTimeAction> inner;
};

// Easing
class EaseInOut : public ActionInterval {
  public:
    static Ptr<EaseInOut> create(ActionInterval* action, float rate);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;

  private:
    Ptr<ActionInterval> inner;
    // Exponent of the curve: 1 is linear, and larger values make the start and the end gentler.
    float rate = 2;
};

// Instants
class CallFunc : public ActionInstant {
  public:
    static Ptr<CallFunc> create(std::function<void()> fn);
    Ptr<Action> clone() const override;
    void update(float t) override;

  private:
    std::function<void()> fn;
};
class CallFuncN : public ActionInstant {
  public:
    static Ptr<CallFuncN> create(std::function<void(Node*)> fn);
    Ptr<Action> clone() const override;
    void update(float t) override;

  private:
    std::function<void(Node*)> fn;
};
class RemoveSelf : public ActionInstant {
  public:
    static Ptr<RemoveSelf> create(bool cleanup = true);
    Ptr<Action> clone() const override;
    void update(float t) override;

  private:
    bool cleanup = true;
};
class Show : public ActionInstant {
  public:
    static Ptr<Show> create();
    Ptr<Action> clone() const override;
    void update(float t) override;
};
class Hide : public ActionInstant {
  public:
    static Ptr<Hide> create();
    Ptr<Action> clone() const override;
    void update(float t) override;
};

// Frame animation on a sprite: shows each frame of the animation in turn.
class Animate : public ActionInterval {
  public:
    static Ptr<Animate> create(Animation* animation);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;

  private:
    Ptr<Animation> animation;
    Ptr<SpriteFrame> original;
    int lastFrame = -1;
};

// A camera orbiting the node (angles in degrees), seen in 2D projection: the
// node narrows as it turns about the vertical axis and shows its back past 90°.
class OrbitCamera : public ActionInterval {
  public:
    static Ptr<OrbitCamera> create(float duration, float radius, float deltaRadius, float angleZ,
                                   float deltaAngleZ, float angleX, float deltaAngleX);
    Ptr<Action> clone() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

  private:
    // The delta fields are the whole change over the duration, not a speed per second.
    float radius = 1, deltaRadius = 0, angleZ = 0, deltaAngleZ = 0, angleX = 0, deltaAngleX = 0;
};

}  // namespace engine
