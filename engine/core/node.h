// The scene-graph node: transform, hierarchy, actions, schedules and drawing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/types.h"

namespace engine {

class Action;
class RenderQueue;
class Scene;

// A node of the scene graph. A parent owns its children (it holds a reference);
// actions, schedules and event listeners belong to the node and are removed
// when the node is cleaned up (removed with cleanup, or destroyed).
// Schedules and actions of a node that is not on the running stage are paused.
class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    static Ptr<Node> create();
    ~Node() override;

    // Class name for dumps and logs; every subclass overrides it.
    virtual const char* getClassName() const { return "Node"; }
    // A number no other node of this process has, rising in order of creation:
    // an identity that, unlike the address, is never reused.
    uint64_t getSerial() const { return serial; }

    // Transform
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position; }
    float getPositionX() const { return position.x; }
    float getPositionY() const { return position.y; }
    void setPositionX(float x) { setPosition(x, position.y); }
    void setPositionY(float y) { setPosition(position.x, y); }
    void setAnchorPoint(Vec2 a);
    const Vec2& getAnchorPoint() const { return anchor; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return scaleX; }  // meaningful when x and y agree
    float getScaleX() const { return scaleX; }
    float getScaleY() const { return scaleY; }
    void setRotation(float degrees);  // clockwise, as on screen
    float getRotation() const { return rotation; }
    // Layers and scenes place their bottom-left corner at the position; the anchor
    // still is the pivot of scale and rotation.
    void setIgnoreAnchorPointForPosition(bool on) { ignoreAnchorForPosition = on; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition; }
    // Depth coordinate; only the orbit camera's projection uses it.
    void setPositionZ(float z);
    float getPositionZ() const;
    // Orbit camera state: the node seen from a camera on a sphere around it
    // (angles in degrees). Projected to 2D when the transform is built.
    void setCameraOrbit(float radius, float angleZ, float angleX);
    void resetCamera();
    bool hasCamera() const { return cameraSet; }
    float getCameraAngleZ() const;
    float getCameraAngleX() const;

    // Appearance
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity; }
    virtual void setColor(const Color3B& c);
    const Color3B& getColor() const { return color; }
    Color3B getDisplayedColor() const { return displayedColor; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor; }
    virtual void setVisible(bool v) { visible = v; }
    bool isVisible() const { return visible; }

    // Order and identity
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ; }
    void setGlobalZOrder(float z) { globalZ = z; }
    float getGlobalZOrder() const { return globalZ; }
    void setTag(int t) { tag = t; }
    int getTag() const { return tag; }
    void setName(const std::string& n);
    const std::string& getName() const;

    // Hierarchy
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Ptr<Node>>& getChildren() const { return children; }
    size_t getChildrenCount() const { return children.size(); }
    Node* getParent() const { return parent; }
    // Removal with cleanup stops the child's actions, schedules and listeners.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    // Orders the children by local z, then by order of arrival (as they are visited).
    void sortAllChildren() { sortChildrenIfNeeded(); }
    // The scene this node is in, or null.
    Scene* getScene() const;

    // Geometry
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Rect getBoundingBox() const;  // in the parent's space
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Vec2 convertToNodeSpaceAR(Vec2 world) const;  // relative to the anchor point
    Vec2 convertToWorldSpaceAR(Vec2 local) const;

    // Lifecycle
    bool isRunning() const { return running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, schedules and listeners of this node and its subtree.
    virtual void cleanup();

    // Actions (run by the director's action manager; paused while off stage)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Scheduler (callbacks keyed per node; a key schedules at most one callback)
    using SchedulerFunc = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xfffffffe;
    void schedule(const SchedulerFunc& fn, float interval, const std::string& key);
    void schedule(const SchedulerFunc& fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const SchedulerFunc& fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Pauses/resumes this node's actions, schedules and listeners. A node off
    // stage is paused; entering the stage resumes it.
    void pause();
    void resume();
    bool isPaused() const { return paused; }

    // Drawing
    // Visits the subtree: children with negative local z, this node, then the rest.
    virtual void visit(RenderQueue& queue, const AffineTransform& parentToWorld,
                       bool parentDirty = true);
    // Adds this node's own commands; the base node draws nothing.
    virtual void draw(RenderQueue& queue, const AffineTransform& nodeToWorld);

    // Dump support: the picture a sprite shows, the text a label shows ("" if none).
    virtual std::string getDumpPicture() const { return {}; }
    virtual std::string getDumpText() const { return {}; }

    // Monotonic number of the node's insertion among its siblings, for stable ordering.
    unsigned getOrderOfArrival() const { return orderOfArrival; }

  protected:
    Node();
    void updateDisplayedOpacity(uint8_t parentOpacity);
    void updateDisplayedColor(const Color3B& parentColor);
    void sortChildrenIfNeeded();

    // What every frame's visit reads comes first, so a node's frame touches
    // few cache lines; what few nodes use lives out of line in `extras`.
    Vec2 position;
    Vec2 anchor;
    Size contentSize;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    int localZ = 0;
    float globalZ = 0;
    uint8_t opacity = 255, displayedOpacity = 255;
    Color3B color, displayedColor;
    bool visible = true;
    bool cascadeOpacity = false;
    bool cascadeColor = false;
    bool cameraSet = false;
    bool ignoreAnchorForPosition = false;
    bool childrenNeedSort = false;
    Node* parent = nullptr;
    std::vector<Ptr<Node>> children;

    bool running = false;
    bool paused = true;  // off stage until onEnter
    bool transitionFinished = false;
    bool updateScheduled = false;
    int tag = kInvalidTag;
    unsigned orderOfArrival = 0;
    uint64_t serial;

  private:
    struct Extras;  // name, depth, orbit camera
    Extras& ensureExtras();
    std::unique_ptr<Extras> extras;
};

}  // namespace engine
