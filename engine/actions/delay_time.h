// DelayTime: waits.
#pragma once

#include "engine/actions/action_of.h"

namespace engine {

// Does nothing for its duration; a pause inside a sequence.
class DelayTime : public ActionOf<DelayTime, ActionInterval> {
  public:
    static Ptr<DelayTime> create(float duration);
    void update(float) override {}

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(duration); }
};

}  // namespace engine
