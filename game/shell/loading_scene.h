// The first screen: splash, "loading..." and a percentage while the start-up pictures load.
#pragma once

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "game/shell/draw_layers.h"
#include "game/shell/screen_context.h"

namespace engine {
class Label;
class Texture2D;
}  // namespace engine

namespace game {

// Preloads the sound and image catalogs and asks the texture cache for the
// start-up pictures in the background, counting the completions (one per
// request, also for pictures already cached); the last one leads to the main
// menu. Shown once per run.
class LoadingScene : public engine::Scene {
  public:
    // A plain scene holding one loading screen, whose splash is drawn from the context's generator.
    static engine::Ptr<engine::Scene> createScene(const ScreenContext& context);
    const char* getClassName() const override { return "LoadingScene"; }

    void onEnter() override;

    void addRandomBG(int n);
    // Lays the splash once its picture has arrived.
    void showSplash(engine::Texture2D* texture);
    void addLoadBar();
    void loadRes();
    void loadComplete(engine::Texture2D* texture);
    void toStartScene();

    int getNumOfRes() const { return numOfRes; }
    int getNumOfLoadedRes() const { return numOfLoadedRes; }

    // The pictures requested, in order (a picture may appear twice).
    static const std::vector<std::string>& pictureList();
    // The percentage text after `loaded` of `total` completions: "%.1f".
    static std::string percentText(int loaded, int total);

    // Shown when the save was damaged or the store keeps nothing past this run.
    void addUnkeptNotice();
    static constexpr const char* kUnkeptNotice = "Saving is off: nothing new will be kept";
    static constexpr int kUnkeptNoticeTag = 20401;

    static constexpr int kSplashTag = 20400;
    static constexpr int kLabelZ = layers::kZFront;

  private:
    explicit LoadingScene(const ScreenContext& context);

    const ScreenContext context;

    int numOfRes = 0;
    int numOfLoadedRes = 0;
    engine::Ptr<engine::Label> caption;
    engine::Ptr<engine::Label> percentLabel;
};

}  // namespace game
