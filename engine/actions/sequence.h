// Sequence: runs actions one after the other.
#pragma once

#include <vector>

#include "engine/actions/action_group.h"

namespace engine {

// Parts run one after the other on the sequence's own clock: a part that ends
// in the middle of a frame hands the rest of that frame to the next part, and
// every part (instants included) is started, finished and stopped exactly once.
class Sequence : public ActionGroup<Sequence> {
  public:
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;

  private:
    friend ActionGroup;
    float layOut();
    // Moves on to part `index` (n: past the last).
    void enterPart(int index);
    // The running part and its end, kept here so a step reads no part list.
    FiniteTimeAction* part = nullptr;
    double partEnd = 0;
    int current = -1;
    bool currentWaits = false;  // the running part is a DelayTime
    std::vector<float> ends;    // cumulative end time of each action
};

}  // namespace engine
