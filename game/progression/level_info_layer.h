// LevelInfoLayer: the panel over the level atlas with a level's picture, rank, best time and text.
#pragma once

#include <functional>
#include <string>

#include "engine/base/ref.h"
#include "engine/core/event.h"
#include "engine/nodes/layer_color.h"
#include "game/shell/screen_context.h"

namespace engine {
class Sprite;
}

namespace game {

class TorvinFunc;

// Opens over the atlas when an unlocked card is tapped and closes at the next
// tap anywhere on it. It swallows every touch, so the cards and page buttons
// below rest while it is up; the atlas's start button lies above it.
class LevelInfoLayer : public engine::LayerColor {
  public:
    static constexpr int kTagPanel = 6969;
    static constexpr int kTagPicture = 6767;
    static constexpr int kTagLevelNumber = 777;
    static constexpr int kZStarMiddle = 40406;
    static constexpr int kZStarSide = 40405;
    static constexpr int kZDescription = 99;

    // The panel of `level` (1 … 48; another shows the first) on the given
    // screen's context; `onClosed` runs when a tap closes it.
    static engine::Ptr<LevelInfoLayer> create(const ScreenContext& context, int level,
                                              std::function<void()> onClosed = {});
    // The level shown.
    int getID() const { return level; }
    const char* getClassName() const override { return "LevelInfoLayer"; }

    void addUI();
    void addLevelNum();
    void addRank();
    void addLabels();
    void addTouch();
    void onTouchEndedRestart();

    TorvinFunc* getKit() const { return kit; }
    // The level's text from the level table, as the panel shows it.
    const std::string& getDescription() const { return descriptionText; }

  protected:
    explicit LevelInfoLayer(const ScreenContext& c) : context(c) {}
    bool init();

  private:
    engine::Sprite* panel() const;
    engine::Sprite* picture() const;
    // A panel label of the panel's font, keeping its width and 1.4 × its height on screen.
    engine::Ptr<engine::Node> panelLabel(const std::string& text, engine::Color3B color);

    const ScreenContext context;
    TorvinFunc* kit = nullptr;
    engine::Ptr<engine::EventListenerTouchOneByOne> touchListener;
    std::string descriptionText;
    int level = 1;
    int topic = 1;
    bool closed = false;
    std::function<void()> onClosed;
};

}  // namespace game
