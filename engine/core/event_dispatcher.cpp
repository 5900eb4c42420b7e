// The event dispatcher: listener registry, front-most-first ordering, touch claims and keys.
#include "engine/core/event_dispatcher.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace engine {

// Registers touch and key listeners and hands each input event to the live ones, front-most first.
// Every registration becomes a shared Entry in Impl; ordered() builds a fresh sorted list of them
// for a new touch or a key, numbering the running scene's nodes on the way. A touch that begins is
// offered down that list, and the listeners that claim it are stored under its id, so later phases
// go straight to them without sorting again. Callbacks may add or remove listeners in the middle
// of a dispatch, so loops that call out run over copies and check isLive() again before each call.
Ptr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return make<EventListenerTouchOneByOne>();
}

Ptr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return make<EventListenerKeyboard>();
}

namespace {

// Keeps the node alive while its listener's callback runs, even if the callback takes it out of
// the tree. A node at count zero gets no hold, since the temporary Ptr would be its first and last
// owner and could delete it on release.
Ptr<Node> holdDuringCallback(Node* node) {
    return node && node->getReferenceCount() > 0 ? Ptr<Node>(node) : Ptr<Node>();
}

// Where each wanted node (sorted by address, for the look-up only) comes in
// visit order: negative local z, the node, the rest. Nodes not in the tree keep
// kUnvisited. Only the listeners' nodes are wanted, so the walk keeps no map.
constexpr unsigned kUnvisited = ~0u;
using VisitIndex = std::vector<std::pair<const Node*, unsigned>>;

// Must walk in the same order as Node::visit, or touches would go to a node drawn behind another.
// A node P with children a (z -1), b (z 0) and c (z 2) is numbered a=0, P=1, b=2, c=3, so c is
// asked first. Visibility plays no part in the numbering.
void numberInVisitOrder(Node* node, unsigned& counter, VisitIndex& wanted) {
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInVisitOrder(children[i], counter, wanted);
    auto it = std::lower_bound(wanted.begin(), wanted.end(), node,
                               [](const auto& w, const Node* n) { return w.first < n; });
    if (it != wanted.end() && it->first == node) it->second = counter;
    ++counter;
    for (; i < children.size(); ++i) numberInVisitOrder(children[i], counter, wanted);
}

unsigned visitIndexOf(const VisitIndex& index, const Node* node) {
    auto it = std::lower_bound(index.begin(), index.end(), node,
                               [](const auto& w, const Node* n) { return w.first < n; });
    return it != index.end() && it->first == node ? it->second : kUnvisited;
}

}  // namespace

struct EventDispatcher::Impl {
    struct Entry {
        Ptr<EventListenerTouchOneByOne> touch;
        Ptr<EventListenerKeyboard> keyboard;
        Node* node = nullptr;  // null for fixed priority
        int priority = 0;
        unsigned serial = 0;  // registration order, for ties among fixed priorities
        bool paused = false;
        bool removed = false;

        // A listener's identity is its Ref address, which lets one comparison serve both kinds.
        // Exactly one of touch and keyboard is set in a registered entry.
        Ref* listener() const {
            return touch ? static_cast<Ref*>(touch.get()) : static_cast<Ref*>(keyboard.get());
        }
        bool isEnabled() const { return touch ? touch->isEnabled() : keyboard->isEnabled(); }
        // Whether it may receive events now.
        bool isLive() const {
            return !removed && !paused && isEnabled() && (!node || node->isRunning());
        }
    };
    using EntryPtr = std::shared_ptr<Entry>;

    struct ActiveTouch {
        Ptr<Touch> touch;
        std::vector<EntryPtr> claimedBy;  // in the order they claimed it
    };

    std::vector<EntryPtr> entries;
    // Holds only touches that some listener claimed, keyed by touch id.
    std::map<int, ActiveTouch> touches;
    unsigned nextSerial = 0;

    void add(EntryPtr e) {
        // A listener can be registered once; a second call changes nothing, even with another node
        // or priority.
        for (auto& other : entries) {
            if (other->listener() == e->listener()) return;  // already registered
        }
        e->serial = nextSerial++;
        // Pausing a node marks only the entries that exist at that moment, so a listener added to
        // an already paused node has to take over its state here.
        if (e->node) e->paused = e->node->isPaused();
        entries.push_back(std::move(e));
    }

    void remove(const EntryPtr& e) {
        // Mark before erasing: an ordered() list or a copied claim list may still share this
        // entry, and the flag is what makes isLive() refuse it there.
        e->removed = true;
        std::erase(entries, e);
    }

    // Listeners of one kind that may receive events now, best first: negative
    // fixed priorities, then scene-graph listeners front-most first (higher
    // global z, then later in visit order), then positive fixed priorities.
    std::vector<EntryPtr> ordered(bool wantTouch) const {
        std::vector<EntryPtr> out;
        VisitIndex visitIndex;
        for (auto& e : entries) {
            if (bool(e->touch) != wantTouch || !e->isLive()) continue;
            out.push_back(e);
            if (e->node) visitIndex.emplace_back(e->node, kUnvisited);
        }
        // The look-ups are binary searches by address, so the list must be sorted before the walk.
        // Two listeners on one node give equal pairs, and unique leaves one slot for both.
        std::sort(visitIndex.begin(), visitIndex.end());
        visitIndex.erase(std::unique(visitIndex.begin(), visitIndex.end()), visitIndex.end());
        // Without a director or a running scene nothing gets numbered, so the node-bound listeners
        // drop out below and only fixed priorities remain.
        Director* d = Director::getInstanceIfAlive();
        unsigned counter = 0;
        if (Scene* s = d ? d->getRunningScene() : nullptr)
            numberInVisitOrder(s, counter, visitIndex);
        // Scene-graph listeners whose node is not in the shown scene get nothing.
        std::erase_if(out, [&](const EntryPtr& e) {
            return e->node && visitIndexOf(visitIndex, e->node) == kUnvisited;
        });
        // Priorities -5, 1 and 10 plus a node-bound listener come out as -5, the node's, 1, 10:
        // within the fixed groups the smaller number goes first.
        auto rank = [](const EntryPtr& e) { return e->node ? 0 : (e->priority < 0 ? -1 : 1); };
        std::stable_sort(out.begin(), out.end(), [&](const EntryPtr& a, const EntryPtr& b) {
            int ra = rank(a), rb = rank(b);
            if (ra != rb) return ra < rb;
            if (ra != 0) {
                if (a->priority != b->priority) return a->priority < b->priority;
                return a->serial < b->serial;
            }
            float za = a->node->getGlobalZOrder(), zb = b->node->getGlobalZOrder();
            if (za != zb) return za > zb;
            unsigned ia = visitIndexOf(visitIndex, a->node), ib = visitIndexOf(visitIndex, b->node);
            if (ia != ib) return ia > ib;
            return a->serial > b->serial;  // same node: the later listener first
        });
        return out;
    }

    void deliver(const EntryPtr& e, TouchPhase phase, Touch* touch) {
        // The handler may remove this very listener or its node; these two references keep both
        // valid until it returns.
        Ptr<EventListenerTouchOneByOne> l = e->touch;
        Ptr<Node> keep = holdDuringCallback(e->node);
        // A copy: the handler may replace itself on the listener.
        std::function<void(Touch*, Event*)> fn;
        if (phase == TouchPhase::Moved) fn = l->onTouchMoved;
        if (phase == TouchPhase::Ended) fn = l->onTouchEnded;
        if (phase == TouchPhase::Cancelled) fn = l->onTouchCancelled;
        Event event;
        if (fn) fn(touch, &event);
    }

    // Sends a later phase of a touch to the listeners that claimed it.
    void routeClaimed(int touchId, TouchPhase phase, Vec2 point, bool ending) {
        auto it = touches.find(touchId);
        if (it == touches.end()) return;
        // Copy the touch and its claims first, because a handler may begin or cancel touches and
        // change the map under us.
        Ptr<Touch> touch = it->second.touch;
        std::vector<EntryPtr> claimed = it->second.claimedBy;
        // Erased before any handler runs, so a handler that calls cancelAllTouches() cannot have
        // the ending touch delivered again.
        if (ending) touches.erase(it);
        // A cancel carries no useful point (cancelAllTouches passes an empty one), so the touch
        // keeps its last real location.
        if (phase != TouchPhase::Cancelled) touch->setTouchInfo(touchId, point);
        for (auto& e : claimed)
            if (e->isLive()) deliver(e, phase, touch);
    }

    void begin(int touchId, Vec2 point) {
        // A new touch under an id still in flight ends the old one first.
        if (touches.count(touchId)) routeClaimed(touchId, TouchPhase::Cancelled, point, true);
        Ptr<Touch> touch = make<Touch>();
        touch->setTouchInfo(touchId, point);
        std::vector<EntryPtr> claimed;
        for (auto& e : ordered(true)) {
            if (!e->isLive() || !e->touch->onTouchBegan) continue;  // removed meanwhile
            Ptr<EventListenerTouchOneByOne> l = e->touch;
            Ptr<Node> keep = holdDuringCallback(e->node);
            auto began = l->onTouchBegan;
            Event event;
            if (!began(touch, &event)) continue;
            claimed.push_back(e);
            // Read after the callback, so a handler can decide about swallowing while it claims.
            // Without swallowing the search goes on and several listeners may claim the same
            // touch.
            if (l->isSwallowTouches()) break;
        }
        // An unclaimed touch is not stored; its moves and end then find no entry in routeClaimed
        // and are dropped.
        if (!claimed.empty()) touches[touchId] = ActiveTouch{touch, std::move(claimed)};
    }
};

// Impl is only declared in the header, so the constructor and destructor have to be defined where
// it is complete.
EventDispatcher::EventDispatcher() : impl(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() {
    // Releasing listeners may release nodes that call back in; drain first.
    while (!impl->entries.empty() || !impl->touches.empty()) {
        // Swapping into locals leaves the members empty but valid while the old contents are
        // released, so a node's destructor can still call removeEventListenersForTarget. The loop
        // repeats if such a call registered something new.
        std::vector<Impl::EntryPtr> entries;
        entries.swap(impl->entries);
        for (auto& e : entries) e->removed = true;
        std::map<int, Impl::ActiveTouch> touches;
        touches.swap(impl->touches);
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne* l,
                                                             Node* node) {
    if (!l || !node) return;
    auto e = std::make_shared<Impl::Entry>();
    e->touch = Ptr(l);
    // The entry owns the listener but not the node. The plain pointer stays valid because Node's
    // destructor and cleanup remove the node's entries.
    e->node = node;
    impl->add(e);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerKeyboard* l, Node* node) {
    if (!l || !node) return;
    auto e = std::make_shared<Impl::Entry>();
    e->keyboard = Ptr(l);
    e->node = node;
    impl->add(e);
}

// A priority of 0 is stored as 1, so such a listener shares its place with those added at 1, the
// earlier registered first.
void EventDispatcher::addEventListenerWithFixedPriority(EventListenerTouchOneByOne* l,
                                                        int priority) {
    if (!l) return;
    auto e = std::make_shared<Impl::Entry>();
    e->touch = Ptr(l);
    e->priority = priority == 0 ? 1 : priority;  // 0 is the scene graph's place
    impl->add(e);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListenerKeyboard* l, int priority) {
    if (!l) return;
    auto e = std::make_shared<Impl::Entry>();
    e->keyboard = Ptr(l);
    e->priority = priority == 0 ? 1 : priority;
    impl->add(e);
}

void EventDispatcher::removeEventListener(Ref* listener) {
    if (!listener) return;
    for (auto& e : impl->entries) {
        if (e->listener() == listener) {
            // remove() erases by comparing with the entry it is given; a reference into the vector
            // itself would change as the elements shift down. The return right after matters too,
            // as the loop's iterators are no longer valid.
            auto keep = e;
            impl->remove(keep);
            return;
        }
    }
}

namespace {

template <class F>
void forTargets(Node* node, bool recursive, F&& f) {
    f(node);
    if (recursive)
        for (auto& c : node->getChildren()) forTargets(c, true, f);
}

}  // namespace

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forTargets(node, recursive, [&](Node* n) {
        // Collected first, since remove() changes the vector being searched.
        std::vector<Impl::EntryPtr> doomed;
        for (auto& e : impl->entries)
            if (e->node == n) doomed.push_back(e);
        for (auto& e : doomed) impl->remove(e);
        // Claims of a removed listener die with it; its node may be gone soon.
        for (auto& [id, t] : impl->touches)
            std::erase_if(t.claimedBy, [n](const Impl::EntryPtr& e) { return e->node == n; });
    });
}

// Claims are kept during a pause, so a touch still down when the node resumes reaches its listener
// again.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forTargets(node, recursive, [&](Node* n) {
        for (auto& e : impl->entries)
            if (e->node == n) e->paused = true;
    });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forTargets(node, recursive, [&](Node* n) {
        for (auto& e : impl->entries)
            if (e->node == n) e->paused = false;
    });
}

size_t EventDispatcher::getListenerCount(Node* node) const {
    // A null node asks for the total, fixed-priority listeners included. Paused and disabled ones
    // count as well.
    if (!node) return impl->entries.size();
    return size_t(std::count_if(impl->entries.begin(), impl->entries.end(),
                                [node](const Impl::EntryPtr& e) { return e->node == node; }));
}

namespace {

// Counts a dispatch in progress for as long as it runs.
struct DepthGuard {
    // Tied to a scope, so the depth goes down again on every way out, an exception included.
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
    int& depth;
};

}  // namespace

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, Vec2 designPoint) {
    // The observer is told before the checks below, so it also sees input that is then ignored.
    if (inputObserver && dispatchDepth == 0) inputObserver->onTouch(phase, touchId, designPoint);
    if (!enabled || suspended || changePending) return;
    DepthGuard guard(dispatchDepth);
    switch (phase) {
        case TouchPhase::Began:
            impl->begin(touchId, designPoint);
            break;
        case TouchPhase::Moved:
            impl->routeClaimed(touchId, phase, designPoint, false);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            impl->routeClaimed(touchId, phase, designPoint, true);
            break;
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (inputObserver && dispatchDepth == 0) inputObserver->onKey(key, pressed);
    if (!enabled || suspended || changePending) return;
    DepthGuard guard(dispatchDepth);
    // Keys have no claims: each live keyboard listener gets both press and release, and none can
    // stop the others.
    for (auto& e : impl->ordered(false)) {
        if (!e->isLive()) continue;
        Ptr<EventListenerKeyboard> l = e->keyboard;
        Ptr<Node> keep = holdDuringCallback(e->node);
        Event event;
        auto fn = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (fn) fn(key, &event);
    }
}

void EventDispatcher::cancelAllTouches() {
    std::vector<int> ids;
    // The ids are copied because routeClaimed erases from the map. An id that a handler has ended
    // meanwhile is simply not found. The enabled and suspended flags are not consulted, so this
    // works while input is blocked.
    for (auto& [id, t] : impl->touches) ids.push_back(id);
    for (int id : ids) impl->routeClaimed(id, TouchPhase::Cancelled, {}, true);
}

}  // namespace engine
