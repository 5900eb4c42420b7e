// ActionGroup: what Sequence and Spawn share, the parts, how they are given and cloned.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/action_of.h"

namespace engine {

// An action made of parts. create() leaves out null parts and takes its
// duration from Derived::layOut(), which sees the parts in order.
template <class Derived>
class ActionGroup : public ActionOf<Derived, ActionInterval> {
    using Made = ActionOf<Derived, ActionInterval>;

  public:
    static Ptr<Derived> create(std::initializer_list<FiniteTimeAction*> list) {
        std::vector<Ptr<FiniteTimeAction>> parts;
        for (FiniteTimeAction* a : list)
            if (a) parts.emplace_back(a);
        return create(parts);
    }
    static Ptr<Derived> create(const std::vector<Ptr<FiniteTimeAction>>& parts) {
        Ptr<Derived> g = Made::fresh();
        g->actions.reserve(parts.size());
        for (auto& a : parts)
            if (a) g->actions.push_back(a);
        g->initWithDuration(g->layOut());
        return g;
    }

  protected:
    // Float frame sums fall a hair short of round times; within this a part has ended.
    static constexpr double kTimeEpsilon = 1e-6;
    std::vector<Ptr<FiniteTimeAction>> actions;

  private:
    friend Made;
    auto settings() const { return std::tuple(cloneAll(actions)); }
};

}  // namespace engine
