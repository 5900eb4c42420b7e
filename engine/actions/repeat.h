// Repeat: runs an action a number of times.
#pragma once

#include "engine/actions/action_of.h"

namespace engine {

// Runs the action `times` times in a row; a round ending mid-frame hands on the rest.
class Repeat : public ActionOf<Repeat, ActionInterval> {
  public:
    static Ptr<Repeat> create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    bool isDone() const override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(cloneOrNull(inner), times); }
    Ptr<FiniteTimeAction> inner;
    unsigned times = 1, total = 0;
};

}  // namespace engine
