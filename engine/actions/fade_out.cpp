// FadeOut: a fade to transparent.
#include "engine/actions/fade_out.h"

namespace engine {

Ptr<FadeOut> FadeOut::create(float d) {
    Ptr<FadeOut> a = fresh(d);
    a->to = 0;
    return a;
}

}  // namespace engine
