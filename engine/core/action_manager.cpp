// The action manager: steps every running action once a frame, in order of arrival.
#include "engine/core/action_manager.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "engine/platform/log.h"

namespace engine {

struct ActionManager::Impl {
    struct Item {
        Ptr<Action> action;
        unsigned addedInFrame = 0;  // an action added during a frame steps from the next
        bool removed = false;
    };
    struct Target {
        Node* node = nullptr;
        bool paused = false;
        bool dead = false;        // forgotten; dropped from `order` at the end of the frame
        bool hasRemoved = false;  // flagged items wait for the end of the frame
        std::vector<Item> items;
    };

    std::unordered_map<const Node*, Target*> targets;
    std::vector<std::unique_ptr<Target>> order;  // owns the targets, in order of first use
    // Targets let go by removeAllActions() while a frame steps, freed when it ends.
    std::vector<std::unique_ptr<Target>> retired;
    unsigned frame = 0;
    // While a frame steps, removed items are only flagged, so the walk over the
    // lists needs no copy of them; they are compacted when the frame ends.
    bool stepping = false;

    Target* find(const Node* node) const {
        auto it = targets.find(node);
        return it == targets.end() ? nullptr : it->second;
    }

    void forgetIfEmpty(Target& t) {
        if (!t.items.empty() || t.dead) return;
        t.dead = true;
        targets.erase(t.node);
    }

    // Detaches the item at `index`: it is stopped, skipped by the running frame
    // and released. The local reference keeps the action alive across stop().
    void removeItem(Target& t, size_t index) {
        Item& item = t.items[index];
        if (item.removed) return;
        item.removed = true;
        Ptr<Action> keep = item.action;
        if (stepping) {
            t.hasRemoved = true;
        } else {
            t.items.erase(t.items.begin() + std::ptrdiff_t(index));
        }
        if (keep->getTarget()) keep->stop();
        if (!stepping) forgetIfEmpty(t);
    }

    // The running item holding `action`, or the end.
    static size_t indexOf(const Target& t, const Action* action) {
        for (size_t i = 0; i < t.items.size(); ++i)
            if (!t.items[i].removed && t.items[i].action.get() == action) return i;
        return t.items.size();
    }
};

ActionManager::ActionManager() : impl(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Impl::Target* t = impl->find(target);
    if (!t) {
        auto made = std::make_unique<Impl::Target>();
        made->node = target;
        made->paused = paused;
        t = made.get();
        impl->targets.emplace(target, t);
        impl->order.push_back(std::move(made));
    }
    if (Impl::indexOf(*t, action) < t->items.size()) {
        logWarning("ActionManager: the action is already running on this %s",
                   target->getClassName());
        return;
    }
    t->items.push_back({Ptr<Action>(action), impl->stepping ? impl->frame : 0, false});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Impl::Target* t = impl->find(action->getOriginalTarget());
    if (!t) return;
    const size_t i = Impl::indexOf(*t, action);
    if (i < t->items.size()) impl->removeItem(*t, i);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Impl::Target* t = impl->find(target);
    if (!t) return;
    for (size_t i = 0; i < t->items.size(); ++i) {
        if (!t->items[i].removed && t->items[i].action->getTag() == tag) {
            impl->removeItem(*t, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Impl::Target* t = impl->find(target);
    if (!t) return;
    // Chosen first, stopped in order: a stop may change the list.
    std::vector<Ptr<Action>> chosen;
    for (const Impl::Item& item : t->items)
        if (!item.removed && item.action->getTag() == tag) chosen.push_back(item.action);
    for (const Ptr<Action>& a : chosen) {
        if (t->dead) return;
        const size_t i = Impl::indexOf(*t, a.get());
        if (i < t->items.size()) impl->removeItem(*t, i);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = impl->targets.find(target);
    if (it == impl->targets.end()) return;
    Impl::Target* t = it->second;
    // Forget the target first: stopping an action may release the last reference
    // to another node, whose destructor comes back here.
    t->dead = true;
    impl->targets.erase(it);
    std::vector<Impl::Item> items;
    items.swap(t->items);
    for (auto& item : items) {
        item.removed = true;
        if (item.action->getTarget()) item.action->stop();
    }
}

void ActionManager::removeAllActions() {
    // Releasing actions may destroy nodes that call back in; repeat until empty.
    // Targets go in the order they came, never in the map's (address) order.
    while (!impl->targets.empty()) {
        std::vector<std::unique_ptr<Impl::Target>> targets;
        targets.swap(impl->order);
        for (auto& t : targets)
            if (!t->dead) removeAllActionsFromTarget(t->node);
        if (impl->stepping)
            for (auto& t : targets) impl->retired.push_back(std::move(t));
    }
    if (impl->stepping)
        for (auto& t : impl->order) impl->retired.push_back(std::move(t));
    impl->order.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Impl::Target* t = impl->find(target);
    if (!t) return nullptr;
    for (const auto& item : t->items)
        if (!item.removed && item.action->getTag() == tag) return item.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Impl::Target* t = impl->find(target);
    if (!t) return 0;
    return size_t(std::count_if(t->items.begin(), t->items.end(),
                                [](const Impl::Item& item) { return !item.removed; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Impl::Target* t = impl->find(target)) t->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Impl::Target* t = impl->find(target)) t->paused = false;
}

void ActionManager::update(float dt) {
    // A step may start, stop or remove actions and nodes anywhere: removed
    // items are flagged and skipped, targets and actions added in this frame
    // step from the next one, and the lists are walked by index without a copy.
    ++impl->frame;
    impl->stepping = true;
    const size_t targetCount = impl->order.size();
    for (size_t ti = 0; ti < targetCount && ti < impl->order.size(); ++ti) {
        Impl::Target* t = impl->order[ti].get();
        for (size_t ii = 0; ii < t->items.size(); ++ii) {
            if (t->dead || t->paused) break;
            const Impl::Item& item = t->items[ii];
            if (item.removed || item.addedInFrame == impl->frame) continue;
            // The step may remove the node (remove-self); it and the action stay
            // alive until the step has returned. The step may also add to the
            // list, so the item is looked up again after it.
            Ptr<Node> keepNode =
                t->node->getReferenceCount() > 0 ? Ptr<Node>(t->node) : Ptr<Node>();
            Ptr<Action> action = item.action;
            action->step(dt);
            if (ii < t->items.size() && !t->items[ii].removed && action->isDone())
                impl->removeItem(*t, ii);
        }
    }
    impl->stepping = false;
    for (auto& t : impl->order) {
        if (t->dead || !t->hasRemoved) continue;
        t->hasRemoved = false;
        std::erase_if(t->items, [](const Impl::Item& item) { return item.removed; });
        impl->forgetIfEmpty(*t);
    }
    std::erase_if(impl->order, [](const std::unique_ptr<Impl::Target>& t) { return t->dead; });
    impl->retired.clear();
}

}  // namespace engine
