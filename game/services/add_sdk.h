// The ads bridge: the one place where screens ask for advertising.
#pragma once

#include "engine/core/node.h"

namespace game {

// Forwards ad requests to the agent's ads plugin when it has one that supports
// the kind of ad; fire-and-forget. This build carries the loading screen's
// full-screen preload; the show and hide requests of the menus and the pause
// screen are added with the rest of the ads bridge. A node only so that it can
// own timers; never placed in a scene.
class AddSDK : public engine::Node {
  public:
    static AddSDK* getInstance();
    const char* getClassName() const override { return "AddSDK"; }

    // Preloads full-screen ad 1; logs "preloadAds".
    void preloadAdsFULLSCREEN();

  private:
    AddSDK() = default;
};

}  // namespace game
