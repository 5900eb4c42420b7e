// Spawn: runs actions side by side.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/action_of.h"

namespace engine {

// All parts start together; each ends on its own time, the spawn with the longest.
class Spawn : public ActionOf<Spawn, ActionInterval> {
  public:
    static Ptr<Spawn> create(std::initializer_list<FiniteTimeAction*> actions);
    static Ptr<Spawn> create(const std::vector<Ptr<FiniteTimeAction>>& actions);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(cloneAll(actions)); }
    std::vector<Ptr<FiniteTimeAction>> actions;
    std::vector<bool> finished;  // per part, in this run
};

}  // namespace engine
