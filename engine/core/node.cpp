// Node: transform and orbit-camera projection, hierarchy, lifecycle, actions, schedules, visit.
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/action.h"
#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/platform/log.h"
#include "engine/platform/portable_math.h"
#include "engine/render/render_queue.h"

namespace engine {

namespace {

// Keeps a tree in which a node owns its children and points back to its parent, and turns it into
// draw calls. Adding a child to a running node enters it at once; removing a running one exits it
// and then, if asked, cleans it up. visit() combines transforms, colour and opacity from the
// parent downwards and draws the children below zero z, the node, then the rest. Actions,
// schedules and listeners live in the director's managers under the node's address, so pause,
// resume, cleanup and the destructor all have to pass the news on to them.
unsigned nextOrderOfArrival = 0;
// Counts up and is not reused, so it can tell apart two nodes that had the same address one after
// the other.
uint64_t nextSerial = 0;

// Multiplies two values where 255 means one, rounded to nearest by the added 127. 255 leaves the
// other value unchanged, and 128 with 128 gives (16384 + 127) / 255 = 64.
uint8_t multiply(uint8_t a, uint8_t b) {
    return uint8_t((unsigned(a) * unsigned(b) + 127) / 255);
}

Color3B multiply(const Color3B& a, const Color3B& b) {
    return {multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b)};
}

// Distance of the eye from the drawing plane in the usual 60° perspective, for
// the depth coordinate of nodes seen through an orbit camera.
float eyeDistance() {
    // Without a director a height of 320 is assumed, which puts the eye at 160 * 1.732, about 277
    // units.
    Director* d = Director::getInstanceIfAlive();
    float h = d ? d->getVisibleSize().height : 320.0f;
    // tan 30° = 1/√3; sqrt, unlike tan, is the same in every C library.
    return h / 2.0f * std::sqrt(3.0f);
}

}  // namespace

Ptr<Node> Node::create() {
    return Ptr<Node>(new Node());
}

// Allocated on first need. While it is missing, the getters answer with an empty name and zeros.
struct Node::Extras {
    std::string name;
    float positionZ = 0;
    float cameraRadius = 0, cameraAngleZ = 0, cameraAngleX = 0;
};

Node::Node() : anchor(0, 0), serial(++nextSerial) {}

Node::~Node() {
    // A child may outlive this node through another Ptr and must not keep a pointer to a dead
    // parent.
    for (auto& c : children) c->parent = nullptr;
    // Schedules, actions and listeners die with the node, so a callback that
    // captured `this` can never run after it.
    if (Director* d = Director::getInstanceIfAlive()) {
        if (Scheduler* s = d->getScheduler()) s->unscheduleAllForTarget(this);
        if (ActionManager* a = d->getActionManager()) a->removeAllActionsFromTarget(this);
        if (EventDispatcher* e = d->getEventDispatcher()) e->removeEventListenersForTarget(this);
    }
}

// ---- transform ----

void Node::setPosition(Vec2 p) {
    position = p;
}

void Node::setAnchorPoint(Vec2 a) {
    anchor = a;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor.x * contentSize.width, anchor.y * contentSize.height};
}

void Node::setContentSize(const Size& s) {
    contentSize = s;
}

void Node::setScale(float s) {
    scaleX = scaleY = s;
}

void Node::setScale(float sx, float sy) {
    scaleX = sx;
    scaleY = sy;
}

void Node::setScaleX(float s) {
    scaleX = s;
}

void Node::setScaleY(float s) {
    scaleY = s;
}

void Node::setRotation(float degrees) {
    rotation = degrees;
}

Node::Extras& Node::ensureExtras() {
    if (!extras) extras = std::make_unique<Extras>();
    return *extras;
}

void Node::setPositionZ(float z) {
    // Zero is already the answer without extras, so setting it allocates nothing; an existing
    // block must still be overwritten.
    if (z != 0 || extras) ensureExtras().positionZ = z;
}

float Node::getPositionZ() const {
    return extras ? extras->positionZ : 0;
}

void Node::setCameraOrbit(float radius, float angleZ, float angleX) {
    // The extras must exist whenever cameraSet is true, because getNodeToParentTransform then
    // reads them without a check.
    Extras& e = ensureExtras();
    cameraSet = true;
    e.cameraRadius = radius;
    e.cameraAngleZ = angleZ;
    e.cameraAngleX = angleX;
}

void Node::resetCamera() {
    // The block itself stays, as it may also hold the name and the z position.
    cameraSet = false;
    if (extras) extras->cameraRadius = extras->cameraAngleZ = extras->cameraAngleX = 0;
}

float Node::getCameraAngleZ() const {
    return extras ? extras->cameraAngleZ : 0;
}

float Node::getCameraAngleX() const {
    return extras ? extras->cameraAngleX : 0;
}

void Node::setName(const std::string& n) {
    if (!n.empty() || extras) ensureExtras().name = n;
}

const std::string& Node::getName() const {
    // A reference is returned, so the empty name needs an object that outlives the call.
    static const std::string none;
    return extras ? extras->name : none;
}

AffineTransform Node::getNodeToParentTransform() const {
    // Scale, then clockwise rotation (y points up), about the anchor.
    float cr = 1, sr = 0;  // most nodes are not turned: no trigonometry per visit
    if (rotation != 0) {
        cr = cosDegrees(rotation);
        sr = sinDegrees(rotation);
    }
    // The translation stays zero until the end, so that applying m to the anchor point below gives
    // its purely scaled and turned place.
    AffineTransform m{cr * scaleX, -sr * scaleX, sr * scaleY, cr * scaleY, 0, 0};
    if (cameraSet) {
        // An orthographic view from the orbiting camera: the node is turned by
        // angleZ about the axis perpendicular to the direction angleX, so it is
        // foreshortened along that direction by cos(angleZ), mirrored while its
        // back faces the viewer. Depth makes it nearer (larger) or farther.
        const Extras& e = *extras;  // set with the camera
        float turn = cosDegrees(e.cameraAngleZ);
        float ux = cosDegrees(e.cameraAngleX), uy = sinDegrees(e.cameraAngleX);
        // k is zero when the node faces the viewer, which makes cam the identity. With angleZ 60
        // and angleX 0, k is -0.5 and cam halves the width while the height stays.
        float k = (turn - 1.0f);
        AffineTransform cam{1 + k * ux * ux, k * ux * uy, k * ux * uy, 1 + k * uy * uy, 0, 0};
        if (e.positionZ != 0) {
            float eye = eyeDistance();
            // With the eye at 277, a z of 138.5 doubles the size and a negative z shrinks it. From
            // one unit before the eye onwards the factor stays at its value there, eye / 1, so the
            // division can reach neither zero nor a negative number.
            float depth = e.positionZ < eye - 1 ? eye / (eye - e.positionZ) : eye;
            cam = AffineTransform{depth, 0, 0, depth, 0, 0}.concat(cam);
        }
        // The camera acts after the node's own scale and rotation, so the foreshortening follows
        // the parent's axes and not the turned ones.
        m = cam.concat(m);
    }
    Vec2 ap = getAnchorPointInPoints();
    Vec2 pivot = m.apply(ap);
    // The translation puts the anchor point exactly on base. For size 100x40, anchor (0.5, 0.5),
    // scale 2 and position (200, 100), the anchor point (50, 20) scales to (100, 40), so the
    // translation is (100, 60). When the anchor is ignored for position, base is (250, 120) and
    // the translation (150, 80).
    Vec2 base = ignoreAnchorForPosition ? position + ap : position;
    m.tx = base.x - pivot.x;
    m.ty = base.y - pivot.y;
    return m;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Goes from the node up to the root, each parent's transform applied after those below it. It
    // is computed anew on every call, so the cost grows with the depth.
    for (const Node* p = parent; p; p = p->parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

// The box is in the parent's coordinates and encloses the node as scaled and turned, without its
// children.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().boundsOf(contentSize);
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return getWorldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return getNodeToWorldTransform().apply(local);
}

// The AR pair measures from the anchor point instead of the node's origin: with the anchor point
// at (50, 20), the local point (60, 25) becomes (10, 5).
Vec2 Node::convertToNodeSpaceAR(Vec2 world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

// ---- appearance ----

void Node::setOpacity(uint8_t o) {
    opacity = o;
    // A parent that does not cascade counts as 255, which changes nothing in the product.
    updateDisplayedOpacity(parent && parent->cascadeOpacity ? parent->displayedOpacity : 255);
}

void Node::setCascadeOpacityEnabled(bool on) {
    cascadeOpacity = on;
    // The flag decides what the children receive, so the whole subtree is worked out again.
    updateDisplayedOpacity(parent && parent->cascadeOpacity ? parent->displayedOpacity : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity = multiply(opacity, parentOpacity);
    // Children get the product so far, not the node's own value: with cascading, 128 under a
    // parent at 128 shows as 64. Without it they start from 255 again.
    uint8_t down = cascadeOpacity ? displayedOpacity : 255;
    for (auto& c : children) c->updateDisplayedOpacity(down);
}

void Node::setColor(const Color3B& c) {
    color = c;
    updateDisplayedColor(parent && parent->cascadeColor ? parent->displayedColor : Color3B::WHITE);
}

void Node::setCascadeColorEnabled(bool on) {
    cascadeColor = on;
    updateDisplayedColor(parent && parent->cascadeColor ? parent->displayedColor : Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor = multiply(color, parentColor);
    // White is the neutral colour, as 255 is for opacity.
    Color3B down = cascadeColor ? displayedColor : Color3B::WHITE;
    for (auto& c : children) c->updateDisplayedColor(down);
}

// ---- order and hierarchy ----

void Node::setLocalZOrder(int z) {
    if (parent) {
        // The parent has to know, as its child list needs a new sort. Without a parent the value
        // just waits for addChild to use it as the default.
        parent->reorderChild(this, z);
    } else {
        localZ = z;
    }
}

void Node::addChild(Node* child) {
    // A null child is passed on, so that the warning comes from one place, the three-argument
    // overload.
    addChild(child, child ? child->localZ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder, int childTag) {
    if (!child) {
        logWarning("Node::addChild: null child");
        return;
    }
    if (child->parent) {
        logWarning("Node::addChild: the %s already has a parent", child->getClassName());
        return;
    }
    if (child == this) {
        logWarning("Node::addChild: a node cannot be its own child");
        return;
    }
    children.emplace_back(child);
    child->parent = this;
    child->localZ = localZOrder;
    child->tag = childTag;
    // Ties in local z are broken by this number, so a later child is drawn over its equals.
    child->orderOfArrival = ++nextOrderOfArrival;
    childrenNeedSort = true;
    // The new parent may cascade other values than the child last saw, so its whole subtree is
    // refreshed before it enters.
    child->updateDisplayedOpacity(cascadeOpacity ? displayedOpacity : 255);
    child->updateDisplayedColor(cascadeColor ? displayedColor : Color3B::WHITE);
    if (running) {
        child->onEnter();
        // If the parent's own transition is still running, the child is told later, when the
        // parent's onEnterTransitionDidFinish walks its children.
        if (transitionFinished) child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int t) const {
    // Looks at direct children only. With duplicate tags the first in the current order wins, and
    // sorting can change which one that is.
    for (auto& c : children)
        if (c->tag == t) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& n) const {
    for (auto& c : children)
        if (c->getName() == n) return c;
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanupChild) {
    auto it = std::find_if(children.begin(), children.end(),
                           [child](const Ptr<Node>& c) { return c.get() == child; });
    if (it == children.end()) return;
    Ptr<Node> keep = *it;  // alive until its exit and cleanup are done
    if (child->running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child's actions and schedules are only paused by onExit, and they go on
    // when it is added to a running node again.
    if (cleanupChild) child->cleanup();
    // onExit or cleanup may have changed the children; find it again.
    it = std::find_if(children.begin(), children.end(),
                      [child](const Ptr<Node>& c) { return c.get() == child; });
    if (it != children.end()) {
        child->parent = nullptr;
        children.erase(it);
    }
}

void Node::removeChildByTag(int t, bool cleanupChild) {
    if (Node* c = getChildByTag(t)) removeChild(c, cleanupChild);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanupChildren) {
    std::vector<Ptr<Node>> old;
    // The list is emptied first, so callbacks see a node without these children, and any child
    // they add stays untouched by the loop.
    old.swap(children);
    for (auto& c : old) {
        if (c->running) {
            c->onExitTransitionDidStart();
            c->onExit();
        }
        if (cleanupChildren) c->cleanup();
        // Cleared last, so the exit and cleanup callbacks can still reach the parent.
        c->parent = nullptr;
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanupSelf) {
    if (parent) parent->removeChild(this, cleanupSelf);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent != this) return;
    child->localZ = localZOrder;
    // A new arrival number puts the child in front of siblings with the same z, even when its z
    // does not change.
    child->orderOfArrival = ++nextOrderOfArrival;
    childrenNeedSort = true;
}

void Node::sortChildrenIfNeeded() {
    if (!childrenNeedSort) return;
    std::stable_sort(children.begin(), children.end(), [](const Ptr<Node>& a, const Ptr<Node>& b) {
        if (a->localZ != b->localZ) return a->localZ < b->localZ;
        return a->orderOfArrival < b->orderOfArrival;
    });
    // The flag is set by addChild and reorderChild, so a tree that does not change is not sorted
    // again on each visit.
    childrenNeedSort = false;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent) n = n->parent;
    // Null when the topmost ancestor is not a Scene, as for a node that is not yet attached to
    // one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---- lifecycle ----

void Node::onEnter() {
    transitionFinished = false;
    // Set before the children are walked, so that a child added from a callback is entered by
    // addChild itself.
    running = true;
    resume();
    // A child's onEnter may add or remove siblings; walk a snapshot.
    std::vector<Ptr<Node>> snapshot = children;
    for (auto& c : snapshot)
        if (c->parent == this && !c->running) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk: a child added from a callback is not in the snapshot and gets its
    // notice from addChild instead.
    transitionFinished = true;
    std::vector<Ptr<Node>> snapshot = children;
    for (auto& c : snapshot)
        if (c->parent == this && c->running) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<Ptr<Node>> snapshot = children;
    for (auto& c : snapshot)
        if (c->parent == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    // The reverse of onEnter: the children leave while this node still counts as running, then it
    // pauses itself.
    std::vector<Ptr<Node>> snapshot = children;
    for (auto& c : snapshot)
        if (c->parent == this && c->running) c->onExit();
    pause();
    running = false;
    transitionFinished = false;
}

void Node::cleanup() {
    // Goes down the whole subtree whether it is running or not, so nothing in a discarded branch
    // stays registered.
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    if (Director* d = Director::getInstanceIfAlive())
        if (EventDispatcher* e = d->getEventDispatcher()) e->removeEventListenersForTarget(this);
    std::vector<Ptr<Node>> snapshot = children;
    for (auto& c : snapshot) c->cleanup();
}

void Node::pause() {
    // Remembered in the node too, because actions and schedules added later are handed this flag
    // and start out paused.
    paused = true;
    if (Director* d = Director::getInstanceIfAlive()) {
        if (Scheduler* s = d->getScheduler()) s->pauseTarget(this);
        if (ActionManager* a = d->getActionManager()) a->pauseTarget(this);
        if (EventDispatcher* e = d->getEventDispatcher()) e->pauseEventListenersForTarget(this);
    }
}

void Node::resume() {
    paused = false;
    if (Director* d = Director::getInstanceIfAlive()) {
        if (Scheduler* s = d->getScheduler()) s->resumeTarget(this);
        if (ActionManager* a = d->getActionManager()) a->resumeTarget(this);
        if (EventDispatcher* e = d->getEventDispatcher()) e->resumeEventListenersForTarget(this);
    }
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) {
        logWarning("Node::runAction: null action on %s", getClassName());
        return nullptr;
    }
    Director::getInstance()->getActionManager()->addAction(action, this, paused);
    return action;
}

void Node::stopAllActions() {
    // Without a living director there is no manager left that could hold actions, so the stop
    // methods quietly do nothing during shutdown.
    if (Director* d = Director::getInstanceIfAlive())
        if (ActionManager* a = d->getActionManager()) a->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (Director* d = Director::getInstanceIfAlive())
        if (ActionManager* a = d->getActionManager()) a->removeAction(action);
}

void Node::stopActionByTag(int t) {
    if (Director* d = Director::getInstanceIfAlive())
        if (ActionManager* a = d->getActionManager()) a->removeActionByTag(t, this);
}

void Node::stopAllActionsByTag(int t) {
    if (Director* d = Director::getInstanceIfAlive())
        if (ActionManager* a = d->getActionManager()) a->removeAllActionsByTag(t, this);
}

Action* Node::getActionByTag(int t) const {
    Director* d = Director::getInstanceIfAlive();
    return d && d->getActionManager() ? d->getActionManager()->getActionByTag(t, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    Director* d = Director::getInstanceIfAlive();
    return d && d->getActionManager()
               ? d->getActionManager()->getNumberOfRunningActionsInTarget(this)
               : 0;
}

// ---- scheduler ----

void Node::schedule(const SchedulerFunc& fn, float interval, const std::string& key) {
    schedule(fn, interval, kRepeatForever, 0, key);
}

void Node::schedule(const SchedulerFunc& fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(fn, this, interval, repeat, delay, paused,
                                                      key);
}

void Node::scheduleOnce(const SchedulerFunc& fn, float delay, const std::string& key) {
    // Interval 0 and repeat 0 mean a single call once the delay has passed.
    schedule(fn, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (Director* d = Director::getInstanceIfAlive())
        if (Scheduler* s = d->getScheduler()) s->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (Director* d = Director::getInstanceIfAlive())
        if (Scheduler* s = d->getScheduler()) s->unscheduleAllForTarget(this);
    updateScheduled = false;
}

bool Node::isScheduled(const std::string& key) const {
    Director* d = Director::getInstanceIfAlive();
    return d && d->getScheduler() && d->getScheduler()->isScheduled(key, this);
}

void Node::scheduleUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(this, paused);
    updateScheduled = true;
}

void Node::unscheduleUpdate() {
    // Most nodes never ask for updates; the flag spares them a trip to the scheduler in cleanup.
    if (!updateScheduled) return;
    if (Director* d = Director::getInstanceIfAlive())
        if (Scheduler* s = d->getScheduler()) s->unscheduleUpdate(this);
    updateScheduled = false;
}

void Node::update(float) {}

// ---- drawing ----

void Node::visit(RenderQueue& queue, const AffineTransform& parentToWorld, bool) {
    // A hidden node hides its whole subtree, and its children are not sorted or updated either.
    if (!visible) return;
    AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    // Worked out again from the parent, whose own values were refreshed just before when the visit
    // came down through it.
    displayedOpacity =
        multiply(opacity, parent && parent->cascadeOpacity ? parent->displayedOpacity : 255);
    displayedColor =
        multiply(color, parent && parent->cascadeColor ? parent->displayedColor : Color3B::WHITE);
    sortChildrenIfNeeded();
    // Index loop: a draw() that changes the tree must not invalidate the walk.
    size_t i = 0;
    for (; i < children.size() && children[i]->localZ < 0; ++i) {
        // Holds the child through its visit, in case its draw() removes it from the tree.
        Ptr<Node> c = children[i];
        c->visit(queue, world, true);
    }
    draw(queue, world);
    for (; i < children.size(); ++i) {
        Ptr<Node> c = children[i];
        c->visit(queue, world, true);
    }
}

void Node::draw(RenderQueue&, const AffineTransform&) {}

}  // namespace engine
