// Show: makes a node visible.
#pragma once

#include "engine/actions/action_of.h"

namespace engine {

// Makes the target visible at once.
class Show : public ActionOf<Show, ActionInstant> {
  public:
    static Ptr<Show> create();
    void update(float t) override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(); }
};

}  // namespace engine
