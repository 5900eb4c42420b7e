// Routes touches and keys to listeners in scene-graph priority: front-most node first.
#pragma once

#include <memory>

#include "engine/core/event.h"

namespace engine {

// Sees the touches and keys handed to the dispatcher from outside (the window,
// a script, a bot), in the order they came, before they are routed; a
// dispatch from inside a listener is the game's own and is not shown.
class InputObserver {
  public:
    virtual ~InputObserver() = default;
    virtual void onTouch(TouchPhase phase, int touchId, Vec2 designPoint) = 0;
    virtual void onKey(KeyCode key, bool pressed) = 0;
};

// Listeners are bound to a node; they receive events only while the node is on
// the running stage and not paused, and are removed when the node is cleaned up.
// Scene-graph priority: the node drawn last (front-most by global z, then by
// visit order) is asked first. Fixed-priority listeners (no node) come after
// scene-graph ones for positive priorities and before them for negative ones.
class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();

    void addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* l, Node* node);
    void addEventListenerWithSceneGraphPriority(EventListenerKeyboard* l, Node* node);
    void addEventListenerWithFixedPriority(EventListenerTouchOneByOne* l, int priority);
    void addEventListenerWithFixedPriority(EventListenerKeyboard* l, int priority);
    void removeEventListener(Ref* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    size_t getListenerCount(Node* node) const;

    // Input from the backends and the script driver; points in design units.
    void dispatchTouch(TouchPhase phase, int touchId, Vec2 designPoint);
    void dispatchKey(KeyCode key, bool pressed);
    // Cancels every touch in flight (scene changes).
    void cancelAllTouches();
    // One observer at a time (a recorder); null removes it.
    void setInputObserver(InputObserver* observer) { inputObserver = observer; }

    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }
    // Input is ignored while a scene transition runs (set by the director).
    void setSuspended(bool on) { suspended = on; }
    bool isSuspended() const { return suspended; }
    // Input is also ignored between a scene change call and the frame that makes
    // it, so a second tap cannot build a second screen (set by the director).
    void setSceneChangePending(bool on) { changePending = on; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    bool enabled = true;
    bool suspended = false;
    bool changePending = false;
    InputObserver* inputObserver = nullptr;
    int dispatchDepth = 0;  // above 0 while a dispatch runs its listeners
};

}  // namespace engine
