// CallFuncN: a function call on the target as an action.
#include "engine/actions/call_func_n.h"

namespace engine {

Ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    Ptr<CallFuncN> a = fresh();
    a->fn = std::move(fn);
    return a;
}

void CallFuncN::update(float) {
    if (fn && target) fn(target);
}

}  // namespace engine
