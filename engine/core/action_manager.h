// Runs the actions of every node each frame; paused targets keep their actions.
#pragma once

#include <memory>

namespace engine {

class Action;
class Node;

// Holds a reference to each running action. Actions that finish are removed
// after their last step; removing actions or nodes from inside a step
// (call-function, remove-self) is safe.
class ActionManager {
  public:
    ActionManager();
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
