// FadeIn: a fade to full opacity.
#include "engine/actions/fade_in.h"

namespace engine {

Ptr<FadeIn> FadeIn::create(float d) {
    Ptr<FadeIn> a = fresh(d);
    a->to = 255;
    return a;
}

}  // namespace engine
