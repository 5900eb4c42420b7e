// Hide: makes a node invisible.
#pragma once

#include "engine/actions/action_of.h"

namespace engine {

// Makes the target invisible at once.
class Hide : public ActionOf<Hide, ActionInstant> {
  public:
    static Ptr<Hide> create();
    void update(float t) override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(); }
};

}  // namespace engine
