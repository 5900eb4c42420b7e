// RemoveSelf: takes the target out of its parent.
#pragma once

#include "engine/actions/action_of.h"

namespace engine {

// Removes the target from its parent, with cleanup (its actions stopped) unless told not to.
class RemoveSelf : public ActionOf<RemoveSelf, ActionInstant> {
  public:
    static Ptr<RemoveSelf> create(bool cleanup = true);
    void update(float t) override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(cleanup); }
    bool cleanup = true;
};

}  // namespace engine
