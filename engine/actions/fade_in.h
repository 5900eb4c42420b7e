// FadeIn: fades a node to full opacity.
#pragma once

#include "engine/actions/action_of.h"
#include "engine/actions/fade_to.h"

namespace engine {

// A FadeTo whose end is full opacity.
class FadeIn : public ActionOf<FadeIn, FadeTo> {
  public:
    static Ptr<FadeIn> create(float duration);

  private:
    friend ActionOf;
    auto settings() const { return std::tuple(duration); }
};

}  // namespace engine
