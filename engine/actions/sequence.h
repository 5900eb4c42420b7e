// Sequence: runs actions one after the other.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/action_of.h"

namespace engine {

// Parts run one after the other on the sequence's own clock: a part that ends
// in the middle of a frame hands the rest of that frame to the next part, and
// every part (instants included) is started, finished and stopped exactly once.
class Sequence : public ActionOf<Sequence, ActionInterval> {
  public:
    static Ptr<Sequence> create(std::initializer_list<FiniteTimeAction*> actions);
    static Ptr<Sequence> create(const std::vector<Ptr<FiniteTimeAction>>& actions);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(cloneAll(actions)); }
    std::vector<Ptr<FiniteTimeAction>> actions;
    std::vector<float> ends;  // cumulative end time of each action
    int current = -1;
};

}  // namespace engine
