// FadeTo: changes a node's opacity to a value.
#pragma once

#include <cstdint>

#include "engine/actions/action_of.h"

namespace engine {

// Runs the opacity from its value at start to the given one.
class FadeTo : public ActionOf<FadeTo, ActionInterval> {
  public:
    static Ptr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* t) override;
    void update(float t) override;

  protected:
    uint8_t to = 255, from = 255;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(duration, to); }
};

}  // namespace engine
