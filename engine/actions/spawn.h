// Spawn: runs actions side by side.
#pragma once

#include <vector>

#include "engine/actions/action_group.h"

namespace engine {

// All parts start together; each ends on its own time, the spawn with the longest.
class Spawn : public ActionGroup<Spawn> {
  public:
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;

  private:
    friend ActionGroup;
    float layOut() const;
    std::vector<bool> finished;  // per part, in this run
};

}  // namespace engine
