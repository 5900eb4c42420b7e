// Blink: hides and shows a node in turn.
#pragma once

#include "engine/actions/action_of.h"

namespace engine {

// Toggles visibility `times` times over the duration; restores the original visibility at the end.
class Blink : public ActionOf<Blink, ActionInterval> {
  public:
    static Ptr<Blink> create(float duration, int times);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(duration, times); }
    int times = 1;
    bool originalVisible = true;
};

}  // namespace engine
