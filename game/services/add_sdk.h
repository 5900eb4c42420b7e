// The ads bridge: the one place where screens ask for advertising.
#pragma once

#include "engine/core/node.h"

namespace game {

// Forwards ad requests to the agent's ads plugin when there is one that
// supports the kind of ad; fire-and-forget, the game never waits for an ad.
// A node only so that it can own the timer that hides a full-screen ad; never
// placed in a scene, so it runs its own schedules off stage. The app's
// services set owns it (see AppServices).
class AddSDK : public engine::Node {
  public:
    static AddSDK* getInstance();
    const char* getClassName() const override { return "AddSDK"; }

    // The pause screen shows banner 1 when it is built and hides it from its
    // back button; the main menu's start hides it too.
    void showAdsBanner(int index);
    void hideAdsBanner(int index);
    // Shows full-screen ad `index` and hides it again after 5 s.
    void showAdsFULLSCREEN(int index);
    void hideAdsFULLSCREEN(float dt);
    // Preloads full-screen ad 1.
    void preloadAdsFULLSCREEN();
    void showAdsRewardedVideo(int index);

    int getFullScreenIndex() const { return fullScreenIndex; }

    static constexpr float kFullScreenSeconds = 5.0f;
    static constexpr const char* kHideFullScreenKey = "hideAdsFULLSCREEN";

  private:
    friend class AppServices;  // the one owner
    AddSDK() = default;

    int fullScreenIndex = 0;  // of the last full-screen ad shown, for its hide
    unsigned shows = 0;       // names each show's hide timer
};

}  // namespace game
