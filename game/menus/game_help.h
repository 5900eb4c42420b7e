// GameHelp: the help and about screen: pickup rows, the maker's card, the web page button.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "game/shell/draw_layers.h"
#include "game/shell/screen_context.h"

namespace engine {
class MenuItemImage;
}

namespace game {

class CardFanzhuan;
class TorvinFunc;

// The layer of the help screen: fourteen rows (a picture and a line of text
// each) that explain the pickups, the maker's card that turns over, a button
// that opens the maker's web page (when one is set) and a mascot. Any tap that the link button
// does not take returns to a new main menu without restarting its music.
class GameHelp : public engine::Layer {
  public:
    static engine::Ptr<engine::Scene> createScene(const ScreenContext& context);
    const char* getClassName() const override { return "GameHelp"; }

    void onEnterTransitionDidFinish() override;

    void addBackground();
    void addHelpInfo();
    void addLevel();
    void addItem(int i);
    void addAboutInfo();
    void addBrand();
    void _webRef(engine::Ref* sender);
    void _webRefGo();

    // The maker's web page: the environment variable SL_MAKER_WEB_PAGE, set by
    // the deployment ("" when unset: then neither the button nor its label shows).
    static std::string webPageAddress();

    // The second page: how to play (controls, missions, the time bar, stars).
    void showPageTwo();
    void showPageOne();
    bool isOnPageTwo() const { return pageTwo != nullptr; }
    engine::MenuItemImage* getPageTwoItem() const { return pageTwoItem; }
    engine::MenuItemImage* getBackItem() const { return backItem; }
    TorvinFunc* getKit() const { return kit; }
    static constexpr int kPageTwoLines = 12;

    float getBarHeight() const { return barHeight; }
    float getRowHeight() const { return rowHeight; }
    float getRowGap() const { return rowGap; }
    CardFanzhuan* getCard() const { return card; }
    engine::MenuItemImage* getLinkItem() const { return linkItem; }

    static constexpr int kRowTagBase = 765;  // row i has tag i + 765
    static constexpr int kRowZ = 1;
    static constexpr int kCardZ = layers::kZFront;
    static constexpr int kLinkMenuTag = layers::kTagButtonMenu;
    static constexpr int kLinkMenuZ = layers::kZButtonMenu;
    static constexpr int kOverLinkZ = kLinkMenuZ + 1;
    static constexpr const char* kWebPageVariable = "SL_MAKER_WEB_PAGE";

  private:
    explicit GameHelp(const ScreenContext& context);
    void build();
    void backToMenu();
    void addPageButtons();
    void showRows(bool on);
    void onKeyReleased(engine::KeyCode key);
    void onKeyPressed(engine::KeyCode key);

    const ScreenContext context;
    int helpColumns = 0;
    int helpRows = 0;
    float barHeight = 0;
    float rowHeight = 0;
    float rowGap = 0;
    bool leaving = false;
    CardFanzhuan* card = nullptr;
    engine::MenuItemImage* linkItem = nullptr;
    engine::MenuItemImage* pageTwoItem = nullptr;
    engine::MenuItemImage* backItem = nullptr;
    engine::Node* pageTwo = nullptr;
    TorvinFunc* kit = nullptr;
    engine::Ptr<engine::EventListenerKeyboard> keyListener;
    engine::Ptr<engine::EventListenerTouchOneByOne> touchListener;
};

}  // namespace game
