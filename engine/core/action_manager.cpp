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
    };
    struct Target {
        Node* node = nullptr;
        bool paused = false;
        bool dead = false;  // forgotten; may still be in this frame's snapshot
        std::vector<std::shared_ptr<Item>> items;
    };

    std::unordered_map<const Node*, std::shared_ptr<Target>> targets;
    std::vector<std::shared_ptr<Target>> order;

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
        std::erase(t.items, item);
        if (keep->getTarget()) keep->stop();
        forgetIfEmpty(t);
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
        if (item->action == action) {
            logWarning("ActionManager: the action is already running on this %s",
                       target->getClassName());
            return;
        }
    }
    auto item = std::make_shared<Impl::Item>();
    item->action = action;
    t->items.push_back(item);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Impl::Target* t = impl->find(action->getOriginalTarget());
    if (!t) return;
    for (auto& item : t->items) {
        if (item->action == action) {
            impl->removeItem(*t, item);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Impl::Target* t = impl->find(target);
    if (!t) return;
    for (auto& item : t->items) {
        if (item->action->getTag() == tag) {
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
    while (!impl->targets.empty()) {
        std::vector<Node*> nodes;
        for (auto& [node, t] : impl->targets) nodes.push_back(t->node);
        for (Node* n : nodes) removeAllActionsFromTarget(n);
    }
    impl->order.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Impl::Target* t = impl->find(target);
    if (!t) return nullptr;
    for (auto& item : t->items)
        if (item->action->getTag() == tag) return item->action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Impl::Target* t = impl->find(target);
    return t ? t->items.size() : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (Impl::Target* t = impl->find(target)) t->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Impl::Target* t = impl->find(target)) t->paused = false;
}

void ActionManager::update(float dt) {
    // Snapshot: a step may start, stop or remove actions and nodes anywhere;
    // removed items are flagged and skipped, new ones step from the next frame.
    std::vector<std::pair<std::shared_ptr<Impl::Target>, std::shared_ptr<Impl::Item>>> work;
    for (auto& t : impl->order)
        if (!t->dead)
            for (auto& item : t->items) work.emplace_back(t, item);
    for (auto& [t, item] : work) {
        if (item->removed || t->dead || t->paused) continue;
        // The step may remove the node (remove-self); it and the action stay
        // alive until the step has returned.
        Ptr<Node> keepNode = t->node->getReferenceCount() > 0 ? Ptr<Node>(t->node) : Ptr<Node>();
        Ptr<Action> action = item->action;
        action->step(dt);
        if (!item->removed && action->isDone()) impl->removeItem(*t, item);
    }
    std::erase_if(impl->order, [](const std::shared_ptr<Impl::Target>& t) { return t->dead; });
}

}  // namespace engine
