// CallFunc: a function call as an action.
#include "engine/actions/call_func.h"

namespace engine {

Ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    Ptr<CallFunc> a = fresh();
    a->fn = std::move(fn);
    return a;
}

void CallFunc::update(float) {
    if (fn) fn();
}

}  // namespace engine
