// The action manager: steps every running action once a frame, in order of arrival.
#include "engine/core/action_manager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "engine/platform/log.h"

namespace engine {

struct ActionManager::Impl {
    struct Item {
        Ptr<Action> action;
        bool removed = false;
        unsigned addedInFrame = 0;  // an action added during a frame steps from the next
    };
    struct Target {
        Node* node = nullptr;
        bool paused = false;
        bool dead = false;        // forgotten; dropped from `order` at the end of the frame
        bool hasRemoved = false;  // flagged items wait for the end of the frame
        std::vector<std::shared_ptr<Item>> items;
    };

    std::unordered_map<const Node*, std::shared_ptr<Target>> targets;
    std::vector<std::shared_ptr<Target>> order;
    unsigned frame = 0;
    // While a frame steps, removed items are only flagged, so the walk over the
    // lists needs no copy of them; they are compacted when the frame ends.
    bool stepping = false;

    Target* find(const Node* node) const {
        auto it = targets.find(node);
        return it == targets.end() ? nullptr : it->second.get();
    }

    void forgetIfEmpty(Target& t) {
        if (!t.items.empty() || t.dead) return;
        t.dead = true;
        targets.erase(t.node);
    }

    // Detaches the item: it is stopped, skipped by the running frame and released.
    // The caller's reference keeps the action alive across stop().
    void removeItem(Target& t, std::shared_ptr<Item> item) {
        if (item->removed) return;
        item->removed = true;
        Ptr<Action> keep = item->action;
        if (stepping) {
            t.hasRemoved = true;
        } else {
            std::erase(t.items, item);
        }
        if (keep->getTarget()) keep->stop();
        if (!stepping) forgetIfEmpty(t);
    }
};

ActionManager::ActionManager() : impl(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto it = impl->targets.find(target);
    std::shared_ptr<Impl::Target> t;
    if (it == impl->targets.end()) {
        t = std::make_shared<Impl::Target>();
        t->node = target;
        t->paused = paused;
        impl->targets.emplace(target, t);
        impl->order.push_back(t);
    } else {
        t = it->second;
    }
    for (auto& item : t->items) {
        if (!item->removed && item->action == action) {
            logWarning("ActionManager: the action is already running on this %s",
                       target->getClassName());
            return;
        }
    }
    auto item = std::make_shared<Impl::Item>();
    item->action = Ptr(action);
    item->addedInFrame = impl->stepping ? impl->frame : 0;
    t->items.push_back(item);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Impl::Target* t = impl->find(action->getOriginalTarget());
    if (!t) return;
    for (auto& item : t->items) {
        if (!item->removed && item->action == action) {
            impl->removeItem(*t, item);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Impl::Target* t = impl->find(target);
    if (!t) return;
    for (auto& item : t->items) {
        if (!item->removed && item->action->getTag() == tag) {
            impl->removeItem(*t, item);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    auto it = impl->targets.find(target);
    if (it == impl->targets.end()) return;
    std::shared_ptr<Impl::Target> t = it->second;
    std::vector<std::shared_ptr<Impl::Item>> items = t->items;
    for (auto& item : items)
        if (item->action->getTag() == tag) impl->removeItem(*t, item);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = impl->targets.find(target);
    if (it == impl->targets.end()) return;
    std::shared_ptr<Impl::Target> t = it->second;
    // Forget the target first: stopping an action may release the last reference
    // to another node, whose destructor comes back here.
    t->dead = true;
    impl->targets.erase(it);
    std::vector<std::shared_ptr<Impl::Item>> items;
    items.swap(t->items);
    for (auto& item : items) {
        item->removed = true;
        if (item->action->getTarget()) item->action->stop();
    }
}

void ActionManager::removeAllActions() {
    // Releasing actions may destroy nodes that call back in; repeat until empty.
    // Targets go in the order they came, never in the map's (address) order.
    while (!impl->targets.empty()) {
        std::vector<std::shared_ptr<Impl::Target>> targets;
        targets.swap(impl->order);
        for (auto& t : targets)
            if (!t->dead) removeAllActionsFromTarget(t->node);
    }
    impl->order.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Impl::Target* t = impl->find(target);
    if (!t) return nullptr;
    for (auto& item : t->items)
        if (!item->removed && item->action->getTag() == tag) return item->action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Impl::Target* t = impl->find(target);
    if (!t) return 0;
    return size_t(std::count_if(t->items.begin(), t->items.end(),
                                [](const auto& item) { return !item->removed; }));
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
    for (size_t ti = 0; ti < targetCount; ++ti) {
        std::shared_ptr<Impl::Target> t = impl->order[ti];
        for (size_t ii = 0; ii < t->items.size(); ++ii) {
            if (t->dead || t->paused) break;
            std::shared_ptr<Impl::Item> item = t->items[ii];
            if (item->removed || item->addedInFrame == impl->frame) continue;
            // The step may remove the node (remove-self); it and the action stay
            // alive until the step has returned.
            Ptr<Node> keepNode =
                t->node->getReferenceCount() > 0 ? Ptr<Node>(t->node) : Ptr<Node>();
            Ptr<Action> action = item->action;
            action->step(dt);
            if (!item->removed && action->isDone()) impl->removeItem(*t, item);
        }
    }
    impl->stepping = false;
    for (auto& t : impl->order) {
        if (t->dead || !t->hasRemoved) continue;
        t->hasRemoved = false;
        std::erase_if(t->items, [](const auto& item) { return item->removed; });
        impl->forgetIfEmpty(*t);
    }
    std::erase_if(impl->order, [](const std::shared_ptr<Impl::Target>& t) { return t->dead; });
}

}  // namespace engine
