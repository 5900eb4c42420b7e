// FadeOut: fades a node to transparent.
#pragma once

#include "engine/actions/action_of.h"
#include "engine/actions/fade_to.h"

namespace engine {

// A FadeTo whose end is transparent.
class FadeOut : public ActionOf<FadeOut, FadeTo> {
  public:
    static Ptr<FadeOut> create(float duration);

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(duration); }
};

}  // namespace engine
