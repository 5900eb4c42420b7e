// The action manager: steps every running action once a frame, in order of arrival.
#include "engine/core/action_manager.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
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
    // A node's actions, the first in place: most nodes run one, and the frame's
    // walk then reads no list of its own for it.
    class Items {
      public:
        size_t size() const { return count; }
        bool empty() const { return count == 0; }
        Item& operator[](size_t i) { return i == 0 ? first : rest[i - 1]; }
        const Item& operator[](size_t i) const { return i == 0 ? first : rest[i - 1]; }
        void push_back(Item item) {
            if (count == 0)
                first = std::move(item);
            else
                rest.push_back(std::move(item));
            ++count;
        }
        // The caller keeps its own reference when the action must outlive this.
        void erase(size_t i) {
            if (i == 0) {
                first = rest.empty() ? Item{} : std::move(rest.front());
                if (!rest.empty()) rest.erase(rest.begin());
            } else {
                rest.erase(rest.begin() + std::ptrdiff_t(i - 1));
            }
            --count;
        }
        // Closes up over the removed items and hands them back, so they are
        // released only once this list is whole again.
        std::vector<Item> takeRemoved() {
            std::vector<Item> out;
            size_t kept = 0;
            for (size_t i = 0; i < count; ++i) {
                Item& item = (*this)[i];
                if (item.removed)
                    out.push_back(std::move(item));
                else if (kept++ != i)
                    (*this)[kept - 1] = std::move(item);
            }
            if (kept == 0) first = Item{};
            rest.resize(kept > 0 ? kept - 1 : 0);
            count = uint32_t(kept);
            return out;
        }
        Items take() { return std::exchange(*this, Items{}); }

      private:
        uint32_t count = 0;
        Item first;
        std::vector<Item> rest;
    };
    struct Target {
        Node* node = nullptr;
        bool paused = false;
        bool dead = false;        // forgotten; its slot goes when the list is compacted
        bool hasRemoved = false;  // flagged items wait for the end of the frame
        Items items;
    };
    static constexpr size_t kNone = size_t(-1);

    // In order of first use, by value, so the frame walks one array. A step may
    // add targets, which moves them: targets are held by index, never by
    // reference across a call that may run an action or release one.
    std::vector<Target> order;
    std::unordered_map<const Node*, size_t> targets;  // live targets' slots in `order`
    size_t deadCount = 0;
    unsigned frame = 0;
    // While a frame steps, removed items are only flagged, so the walk over the
    // lists needs no copy of them; they are compacted when the frame ends.
    bool stepping = false;
    unsigned epoch = 0;  // counts removeAllActions(), which ends a frame's walk

    size_t find(const Node* node) const {
        auto it = targets.find(node);
        return it == targets.end() ? kNone : it->second;
    }

    void forgetIfEmpty(size_t ti) {
        Target& t = order[ti];
        if (!t.items.empty() || t.dead) return;
        t.dead = true;
        ++deadCount;
        targets.erase(t.node);
    }

    // Detaches the item at `index`: it is stopped, skipped by the running frame
    // and released. The local reference keeps the action alive across stop().
    void removeItem(size_t ti, size_t index) {
        Item& item = order[ti].items[index];
        if (item.removed) return;
        item.removed = true;
        Ptr<Action> keep = item.action;
        if (stepping) {
            order[ti].hasRemoved = true;
        } else {
            order[ti].items.erase(index);
        }
        if (keep->getTarget()) keep->stop();
        if (!stepping) forgetIfEmpty(ti);
    }

    // Drops the slots of dead targets once they are half the list, so a walk
    // passes few of them and the slots' renumbering costs O(1) a removal.
    void compactIfSparse() {
        if (deadCount == 0 || deadCount * 2 < order.size()) return;
        std::erase_if(order, [](const Target& t) { return t.dead; });
        deadCount = 0;
        for (size_t i = 0; i < order.size(); ++i) targets[order[i].node] = i;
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
    size_t ti = impl->find(target);
    if (ti == Impl::kNone) {
        ti = impl->order.size();
        impl->order.push_back({target, paused, false, false, {}});
        impl->targets.emplace(target, ti);
    }
    Impl::Target& t = impl->order[ti];
    if (Impl::indexOf(t, action) < t.items.size()) {
        logWarning("ActionManager: the action is already running on this %s",
                   target->getClassName());
        return;
    }
    t.items.push_back({Ptr<Action>(action), impl->stepping ? impl->frame : 0, false});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    const size_t ti = impl->find(action->getOriginalTarget());
    if (ti == Impl::kNone) return;
    const size_t i = Impl::indexOf(impl->order[ti], action);
    if (i < impl->order[ti].items.size()) impl->removeItem(ti, i);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    const size_t ti = impl->find(target);
    if (ti == Impl::kNone) return;
    const Impl::Items& items = impl->order[ti].items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].removed && items[i].action->getTag() == tag) {
            impl->removeItem(ti, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    size_t ti = impl->find(target);
    if (ti == Impl::kNone) return;
    // Chosen first, stopped in order: a stop may change the list.
    std::vector<Ptr<Action>> chosen;
    const Impl::Items& items = impl->order[ti].items;
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].removed && items[i].action->getTag() == tag)
            chosen.push_back(items[i].action);
    for (const Ptr<Action>& a : chosen) {
        ti = impl->find(target);
        if (ti == Impl::kNone) return;
        const size_t i = Impl::indexOf(impl->order[ti], a.get());
        if (i < impl->order[ti].items.size()) impl->removeItem(ti, i);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = impl->targets.find(target);
    if (it == impl->targets.end()) return;
    Impl::Target& t = impl->order[it->second];
    // Forget the target first: stopping an action may release the last reference
    // to another node, whose destructor comes back here.
    t.dead = true;
    ++impl->deadCount;
    impl->targets.erase(it);
    Impl::Items items = t.items.take();
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].removed = true;
        if (items[i].action->getTarget()) items[i].action->stop();
    }
}

void ActionManager::removeAllActions() {
    // Releasing actions may destroy nodes that call back in; repeat until empty.
    // Targets go in the order they came, never in the map's (address) order.
    ++impl->epoch;
    while (!impl->targets.empty()) {
        for (size_t i = 0; i < impl->order.size(); ++i)
            if (!impl->order[i].dead) removeAllActionsFromTarget(impl->order[i].node);
    }
    impl->order.clear();
    impl->deadCount = 0;
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const size_t ti = impl->find(target);
    if (ti == Impl::kNone) return nullptr;
    const Impl::Items& items = impl->order[ti].items;
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].removed && items[i].action->getTag() == tag) return items[i].action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const size_t ti = impl->find(target);
    if (ti == Impl::kNone) return 0;
    const Impl::Items& items = impl->order[ti].items;
    size_t n = 0;
    for (size_t i = 0; i < items.size(); ++i) n += items[i].removed ? 0 : 1;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    const size_t ti = impl->find(target);
    if (ti != Impl::kNone) impl->order[ti].paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    const size_t ti = impl->find(target);
    if (ti != Impl::kNone) impl->order[ti].paused = false;
}

void ActionManager::update(float dt) {
    // A step may start, stop or remove actions and nodes anywhere: removed
    // items are flagged and skipped, targets and actions added in this frame
    // step from the next one, and the lists are walked by index without a copy.
    ++impl->frame;
    impl->stepping = true;
    const unsigned epoch = impl->epoch;
    const size_t targetCount = impl->order.size();
    for (size_t ti = 0; ti < targetCount && impl->epoch == epoch; ++ti) {
        for (size_t ii = 0;; ++ii) {
            const Impl::Target& t = impl->order[ti];
            if (t.dead || t.paused || ii >= t.items.size()) break;
            const Impl::Item& item = t.items[ii];
            if (item.removed || item.addedInFrame == impl->frame) continue;
            // The step may remove the node (remove-self); it and the action stay
            // alive until the step has returned. The step may also add to the
            // lists, so the target and item are looked up again after it.
            Ptr<Node> keepNode = t.node->getReferenceCount() > 0 ? Ptr<Node>(t.node) : Ptr<Node>();
            Ptr<Action> action = item.action;
            action->step(dt);
            if (impl->epoch != epoch) break;
            const Impl::Items& after = impl->order[ti].items;
            if (ii < after.size() && !after[ii].removed && action->isDone())
                impl->removeItem(ti, ii);
        }
    }
    impl->stepping = false;
    for (size_t ti = 0; ti < impl->order.size(); ++ti) {
        Impl::Target& t = impl->order[ti];
        if (t.dead || !t.hasRemoved) continue;
        t.hasRemoved = false;
        std::vector<Impl::Item> dropped = t.items.takeRemoved();
        impl->forgetIfEmpty(ti);
    }
    impl->compactIfSparse();
}

}  // namespace engine
