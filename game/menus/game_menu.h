// GameMenu: the title screen with start, sound, help, the daily reward and the language switch.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "game/shell/draw_layers.h"
#include "game/shell/game_session.h"
#include "game/shell/screen_context.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemImage;
class MenuItemToggle;
class Sprite;
}  // namespace engine

namespace game {

class TorvinFunc;

// The layer of the title screen. It owns the two options the whole game reads
// (`soundEffect`, `isEng`) and the once-a-day reward. The button row comes in
// at 0.8 scale with its items disabled and is usable once it has grown to full
// size (menuEnter). Enter or Space presses start; the back key asks to exit.
class GameMenu : public engine::Layer {
  public:
    static engine::Ptr<engine::Scene> createScene(const ScreenContext& context);
    const char* getClassName() const override { return "GameMenu"; }

    // 1 from the help screen while the menu music still plays: the next menu
    // starts no music and sets it to 2. Kept in the running game's session.
    static void setComeInTime(int value);
    static int getComeInTime();

    void onEnterTransitionDidFinish() override;

    // Building steps
    void logoAction();
    void addBackground();
    void addMainItems();
    void addMainItemWithOutStart(int count, int y);
    void showMainItemWithOutStart(int i, int y);
    void addMainImg();
    void addVer();
    void addLanSupport();

    // Entry and handlers
    void menuEnter();
    void _2048Callback(engine::Ref* sender);
    void gameStart();
    void soundCallback(engine::Ref* sender);
    void _gameHelp(engine::Ref* sender);
    void _rewardDayItem(engine::Ref* sender);
    void lan_Callback(engine::Ref* sender);
    // The desktop's own: the options screen, and leaving the game with the store made durable.
    void optionsCallback(engine::Ref* sender);
    void quitCallback(engine::Ref* sender);
    void onEnter() override;

    // The "ver" text of "ChineseWords.xml", read once per run ("" when missing).
    static const std::string& versionText();

    engine::Menu* getItemMenu() const { return itemMenu; }
    engine::MenuItemImage* getStartItem() const { return startItem; }
    engine::MenuItemToggle* getSoundToggle() const { return soundToggle; }
    engine::MenuItemImage* getHelpItem() const { return helpItem; }
    engine::MenuItemImage* getRewardItem() const { return rewardItem; }
    engine::MenuItemToggle* getLanToggle() const { return lanToggle; }
    engine::MenuItemImage* getOptionsItem() const { return optionsItem; }
    engine::MenuItemImage* getQuitItem() const { return quitItem; }
    engine::Sprite* getTitle() const { return title; }
    TorvinFunc* getKit() const { return kit; }
    float getItemSide() const { return itemSide; }
    float getItemGap() const { return itemGap; }

    // Tags and draw orders.
    static constexpr int kMenuTag = layers::kTagButtonMenu;
    static constexpr int kMenuZ = layers::kZButtonMenu;
    static constexpr int kKitZ = layers::kZFront;
    static constexpr int kDecorationZ = 555;
    static constexpr int kStartTag = 1;
    static constexpr int kHelpTag = 2;
    static constexpr int kSoundTag = 3;
    static constexpr int kRewardTag = 4;
    // The daily reward's turning light: a child of the item with this tag.
    static constexpr int kLightTag = kRewardTag * 101;
    static constexpr int kDailyRewardGold = 1000;
    // The new total shown under the rising reward.
    static constexpr int kTagDailyTotal = 4040;
    static constexpr float kEntryScale = 0.8f;
    static constexpr float kEntrySeconds = 0.5f;

  private:
    explicit GameMenu(const ScreenContext& context);
    void build();
    float startScale() const;
    float smallScale(engine::Node* item) const;
    void placeInSlot(engine::MenuItem* item, int slot);
    void addCardBacks(engine::MenuItem* item);
    void showRewardLight();
    void closeDailyReward();
    void showDailyTotal(int total, engine::Vec2 at);
    void onKeyReleased(engine::KeyCode key);
    void addDesktopItems();
    void listFocusTargets();

    const ScreenContext context;
    GameSession& session;
    bool soundOn = true;
    bool isEng = true;
    TorvinFunc* kit = nullptr;
    float itemSide = 0;
    float itemGap = 0;
    int itemCount = 0;
    bool started = false;  // start pressed: a second press changes nothing

    engine::Sprite* title = nullptr;
    engine::Menu* itemMenu = nullptr;
    engine::MenuItemImage* startItem = nullptr;
    engine::MenuItemToggle* soundToggle = nullptr;
    engine::MenuItemImage* helpItem = nullptr;
    engine::MenuItemImage* rewardItem = nullptr;
    engine::MenuItemToggle* lanToggle = nullptr;
    engine::MenuItemImage* optionsItem = nullptr;
    engine::MenuItemImage* quitItem = nullptr;
    engine::Ptr<engine::EventListenerKeyboard> keyListener;
};

}  // namespace game
