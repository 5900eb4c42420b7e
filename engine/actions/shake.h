// Shake, the jitter action, and the float range draw it jitters with.
#pragma once

#include "engine/actions/action_of.h"
#include "engine/base/types.h"

namespace engine {

class Random;

// A float in [min, max) from one draw of the given generator.
float fgRangeRand(Random& random, float min, float max);

// Jitters its target around the place it had when started and puts it back
// when stopped. Every step draws from the generator it was given, which must
// outlive the action.
class Shake : public ActionOf<Shake, ActionInterval> {
  public:
    static Ptr<Shake> create(float duration, float strength, Random& random);
    static Ptr<Shake> create(float duration, float strengthX, float strengthY, Random& random);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    friend ActionOf;
    auto settings() const {
        return std::tuple<float, float, float, Random&>(duration, strengthX, strengthY, *random);
    }
    explicit Shake(Random& r) : random(&r) {}
    Random* random;
    float strengthX = 0, strengthY = 0;
    Vec2 origin;
};

}  // namespace engine
