// The create and clone machinery every action shares, written once.
#pragma once

#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/action.h"

namespace engine {

// Base of every concrete action, over the class it derives from. clone() makes
// the action anew through Derived::create from Derived::settings() (the
// arguments it was created with), so a clone never carries the state of a
// run; fresh() is where create() gets a new object, its clock set if it has one.
template <class Derived, class Base>
class ActionOf : public Base {
  public:
    Ptr<Action> clone() const override {
        return std::apply([](auto&&... s) { return Derived::create(s...); },
                          static_cast<const Derived&>(*this).settings());
    }

  protected:
    static Ptr<Derived> fresh(float duration = 0) {
        Ptr<Derived> a(new Derived());
        if constexpr (std::is_base_of_v<ActionInterval, Base>) a->initWithDuration(duration);
        return a;
    }
};

// Fresh copies of the parts of a composed action, each as its own type.
template <class T>
std::vector<Ptr<T>> cloneAll(const std::vector<Ptr<T>>& in) {
    std::vector<Ptr<T>> out;
    out.reserve(in.size());
    for (auto& a : in) out.push_back(cloneOf(*a));
    return out;
}

template <class T>
Ptr<T> cloneOrNull(const Ptr<T>& action) {
    return action ? cloneOf(*action) : nullptr;
}

}  // namespace engine
