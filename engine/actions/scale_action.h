// ScaleAction: the scaling ScaleTo and ScaleBy share, written once.
#pragma once

#include "engine/actions/action_of.h"
#include "engine/core/node.h"

namespace engine {

// A straight run from the node's scale at start to an end that
// Derived::endScale(start, given) finds on each axis from the factors given.
template <class Derived>
class ScaleAction : public ActionOf<Derived, ActionInterval> {
    using Made = ActionOf<Derived, ActionInterval>;

  public:
    static Ptr<Derived> create(float duration, float s) { return create(duration, s, s); }
    static Ptr<Derived> create(float duration, float sx, float sy) {
        Ptr<Derived> a = Made::fresh(duration);
        a->givenX = sx;
        a->givenY = sy;
        return a;
    }
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        startX = t->getScaleX();
        startY = t->getScaleY();
        deltaX = Derived::endScale(startX, givenX) - startX;
        deltaY = Derived::endScale(startY, givenY) - startY;
    }
    void update(float t) override {
        if (!this->target) return;
        this->target->setScale(startX + deltaX * t, startY + deltaY * t);
    }

  private:
    friend Made;
    auto settings() const { return std::tuple(this->duration, givenX, givenY); }
    float givenX = 1, givenY = 1, startX = 1, startY = 1, deltaX = 0, deltaY = 0;
};

}  // namespace engine
