// The help and about screen: rows, the maker's card, the link, the mascot and the way back.
#include "game/menus/game_help.h"

#include <cstdlib>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/assets/sprite_frame.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/transition.h"
#include "engine/nodes/label.h"
#include "engine/nodes/layer_color.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/log.h"
#include "engine/render/texture.h"
#include "game/kit/key_focus.h"
#include "game/kit/layout.h"
#include "game/kit/press.h"
#include "game/kit/torvin_func.h"
#include "game/menus/game_menu.h"
#include "game/menus/menu_rules.h"
#include "game/menus/title_row.h"
#include "game/shell/game_identity.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/player_options.h"
#include "game/shell/res_audio.h"
#include "game/shell/text_format.h"
#include "game/shell/text_tables.h"
#include "game/story/card_fanzhuan.h"

namespace game {

namespace {

// Builds the help screen, in which createScene wraps one layer that lays out its rows, card, link,
// mascot and title buttons in build(). Sizes flow from barHeight, which the constructor fixes, to
// the row metrics in addLevel and from there to each addItem. The pageTwo pointer is the page
// state: showPageTwo sets it and showPageOne clears it, and the tap, key and button handlers
// choose their action by it. The build order matters, because the focus targets need the link item
// and page two needs the kit. Every way out ends in backToMenu, which acts once.
constexpr const char* kHelpFile = "help.plist";
// Only the size at which row text is laid out and wrapped. addItem then scales the label to the
// row's height, so this is not the size seen on screen.
constexpr float kTextSize = 14;
constexpr float kBackFade = 1.0f;
constexpr float kCardFlipTime = 0.3f;
constexpr int kBrandFrames = 4;
constexpr float kBrandFrameTime = 0.25f;

}  // namespace

engine::Ptr<engine::Scene> GameHelp::createScene(const ScreenContext& context) {
    auto scene = engine::Scene::create();
    engine::Ptr<GameHelp> layer(new GameHelp(context));
    layer->build();
    scene->addChild(layer);
    return scene;
}

// The title bar takes 8% of the visible height, for example 64 of 800. The page, backdrop, rows
// and link button are all placed in multiples of it, so a change here moves the whole screen.
GameHelp::GameHelp(const ScreenContext& c)
    : context(c),
      helpColumns(kHelpColumns),
      helpRows(kHelpRows),
      barHeight(c.director.getVisibleSize().height * 0.08f) {}

// getenv gives null for an unset variable, and a std::string must not be built from null, so null
// becomes "". The environment is read at each call: once when the link is built and again when it
// is pressed.
std::string GameHelp::webPageAddress() {
    const char* value = std::getenv(kWebPageVariable);
    return value ? value : "";
}

void GameHelp::build() {
    addBackground();
    addHelpInfo();
    addAboutInfo();

    touchListener = engine::EventListenerTouchOneByOne::create();
    // Touches pass on to other listeners. onTouchBegan must return true, or onTouchEnded would not
    // be called for that touch.
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touchListener->onTouchEnded = [this](engine::Touch*, engine::Event*) { backToMenu(); };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener,
                                                                                  this);

    // addAboutInfo has already run by now, so linkItem has its final value when addPageButtons
    // hands it to the key focus. It is null when no address is set.
    addBrand();
    addPageButtons();
}

void GameHelp::addPageButtons() {
    const engine::Size visible = context.director.getVisibleSize();
    const bool english = context.store().isEng();
    auto more = engine::MenuItemImage::create(
        english ? "GameHelp/howto_eng.png" : "GameHelp/howto_chn.png",
        english ? "GameHelp/howto_eng_prs.png" : "GameHelp/howto_chn_prs.png",
        [this](engine::Ref*) { isOnPageTwo() ? showPageOne() : showPageTwo(); });
    // The button is a quarter of the width, so its centre lies an eighth plus 6 in from the right
    // edge. At a width of 400 it is 100 wide, centred on 344, and ends at 394.
    layout::scaleToWidth(more, visible.width / 4);
    // In the title bar, level with the way back: half a bar lower is row 1's band, and its text
    // runs under the button's right-hand place.
    more->setPosition(visible.width - visible.width / 8 - 6, visible.height - visible.width / 20);
    pageTwoItem = more;
    backItem = menus::addTitleRow(
                   *this, visible, [this] { backToMenu(); }, {more}, kLinkMenuZ, kLinkMenuTag + 1)
                   .back;

    // The layer's child list keeps the kit alive after the local Ptr goes; the member is a plain
    // pointer. The kit must exist before any page turn, since both page methods go through its key
    // focus.
    auto kitNode = engine::Ptr<TorvinFunc>(new TorvinFunc(context));
    kit = kitNode;
    addChild(kitNode, kCardZ + 2);
    kit->keyFocus().setTargets(
        {KeyFocus::item(backItem), KeyFocus::item(more), KeyFocus::item(linkItem)});

    keyListener = engine::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        onKeyReleased(key);
    };
    keyListener->onKeyPressed = [this](engine::KeyCode key, engine::Event*) { onKeyPressed(key); };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener,
                                                                                  this);
}

// Leaving works on key release, page turning on key press. Back or Escape closes page two first,
// so it takes a second one to reach the menu.
void GameHelp::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back || key == engine::KeyCode::Escape) {
        if (isOnPageTwo()) {
            showPageOne();
        } else {
            backToMenu();
        }
        return;
    }
}

// The bindings are loaded from the store at each press, so no copy of them is kept here. Each
// direction is checked against the current page, so Right on page two and Left on page one do
// nothing.
void GameHelp::onKeyPressed(engine::KeyCode key) {
    // Right and left turn the page; up and down move the focus.
    const auto action = KeyBindings::load(context.store()).actionFor(key);
    if (action == KeyAction::Right && !isOnPageTwo()) showPageTwo();
    if (action == KeyAction::Left && isOnPageTwo()) showPageOne();
}

// Does nothing if the page is already up, which keeps the single pushTargets below matched by the
// single popTargets in showPageOne.
void GameHelp::showPageTwo() {
    if (pageTwo) return;
    const engine::Size visible = context.director.getVisibleSize();
    // The page is two bars shorter than the screen and starts half a bar up, leaving one and a
    // half bars free at the top. With a height of 800 and a bar of 64 it runs from 32 to 704,
    // below the title bar that starts at 736.
    auto page = engine::LayerColor::create(engine::Color4B{10, 14, 34, 236}, visible.width,
                                           visible.height - 2 * barHeight);
    page->setPosition(0, barHeight * 0.5f);
    addChild(page, kLinkMenuZ - 1);
    pageTwo = page;
    // The page colour is slightly transparent (alpha 236), so the rows behind it would show
    // through if they stayed visible.
    showRows(false);
    auto art = engine::Sprite::create("GameHelp/controls.png");
    layout::scaleToWidth(art, 0.7f * visible.width);
    const float top = page->getContentSize().height;
    art->setPosition(visible.width / 2,
                     top - art->getContentSize().height * art->getScaleY() / 2 - 12);
    page->addChild(art);
    // y is the top of the next line, counted downwards from 16 below the picture. getContentSize
    // ignores scale, so the drawn height is the content height times the scale.
    float y = art->getPositionY() - art->getContentSize().height * art->getScaleY() / 2 - 16;
    for (int i = 1; i <= kPageTwoLines; ++i) {
        const std::string line =
            context.texts.text(context.store(), "options.plist", formatText("helpPage2_%d", i));
        // Heading lines (controls, missions, the time bar, stars) stand out.
        const bool heading = i == 1 || i == 6 || i == 9 || i == 11;
        // The heading numbers above follow the order of the helpPage2_ texts in options.plist.
        // Adding or moving a line there means changing them and kPageTwoLines together.
        auto label = engine::Label::createWithTTF(line, kChineseFont, heading ? 19 : 15);
        // The wrap width must be set before the height is read at the end of the loop, or a
        // wrapped line would be counted as one line and overlapped by the next.
        label->setMaxLineWidth(visible.width - 40);
        label->setTextColor(heading ? engine::Color4B{255, 214, 90, 255}
                                    : engine::Color4B{240, 240, 250, 255});
        label->setAnchorPoint({0, 1});
        if (heading) y -= 8;
        label->setPosition(heading ? 20 : 32, y);
        page->addChild(label);
        // A label 40 high placed at 300 puts the next line at 254, or at 246 if that one is a
        // heading.
        y -= label->getContentSize().height + 6;
    }
    // A tap on the page turns back to the first page, not to the menu.
    auto swallow = engine::EventListenerTouchOneByOne::create();
    // Swallowing keeps the tap from the layer's own listener, which would leave for the menu.
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    swallow->onTouchEnded = [this](engine::Touch*, engine::Event*) { showPageOne(); };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, page);
    kit->keyFocus().pushTargets({KeyFocus::item(backItem), KeyFocus::item(pageTwoItem)});
    ResAudio::getInstance()->effTouch();
}

// Rows are found by draw order, not by tag, because the text labels have no tag. Any other direct
// child added at kRowZ would be hidden with them. The arrows are children of the pictures and
// follow those.
void GameHelp::showRows(bool on) {
    for (const auto& child : getChildren())
        if (child->getLocalZOrder() == kRowZ) child->setVisible(on);
}

void GameHelp::showPageOne() {
    // Without this check a call on page one would dereference null and pop focus targets that were
    // never pushed.
    if (!pageTwo) return;
    pageTwo->removeFromParent();
    pageTwo = nullptr;
    showRows(true);
    kit->keyFocus().popTargets();
    ResAudio::getInstance()->effTouch();
}

void GameHelp::addBackground() {
    const engine::Size win = context.director.getWinSize();
    const engine::Size visible = context.director.getVisibleSize();
    const engine::Vec2 origin = context.director.getVisibleOrigin();

    auto bar = engine::Sprite::create("GameHelp/title_bg_1.png");
    layout::stretchTo(bar, visible.width, barHeight);
    bar->setAnchorPoint({0.5f, 1});
    bar->setPosition(origin.x + visible.width / 2, origin.y + visible.height);
    addChild(bar);

    const engine::Size barSize = bar->getContentSize();
    auto heading = engine::Sprite::create("GameHelp/aboutA.png");
    const float headingHeight = heading->getContentSize().height;
    // The heading is a child of the stretched bar, so it is sized in the bar's unscaled units and
    // inherits its stretch. With a bar picture 100 high and a heading 200 high the scale is 0.25,
    // which fills the upper half of the bar.
    if (headingHeight > 0) heading->setScale(barSize.height / 2 / headingHeight);
    heading->setAnchorPoint({0.5f, 1});
    heading->setPosition(barSize.width / 2, barSize.height);
    bar->addChild(heading);

    auto backdrop = engine::Sprite::create("GameHelp/bottom_bank_pet.png");
    const engine::Size size = backdrop->getContentSize();
    // The backdrop covers the band between two bars from the bottom and one from the top, with 5%
    // of overlap at each end. With a height of 1000 and a bar of 80 the band is 160 to 920 and the
    // picture runs from 122 to 958.
    const float between = win.height - 3 * barHeight;
    if (size.width > 0 && size.height > 0)
        backdrop->setScale(win.width / size.width, between * 1.1f / size.height);
    backdrop->setAnchorPoint({0.5f, 0});
    backdrop->setPosition(win.width / 2, 2 * barHeight - 0.05f * between);
    backdrop->setOpacity(75);
    addChild(backdrop);
}

void GameHelp::addHelpInfo() {
    addLevel();
}

void GameHelp::addLevel() {
    const HelpRowMetrics m =
        helpRowMetrics(context.director.getWinSize().height, barHeight, helpRows, helpColumns);
    // Both values must be stored before the loop, since addItem reads them for sizes and
    // positions.
    rowHeight = m.rowHeight;
    rowGap = m.rowGap;
    for (int i = 1; i <= helpRows; ++i) addItem(i);
}

void GameHelp::addItem(int i) {
    const engine::Size win = context.director.getWinSize();
    const engine::Size visible = context.director.getVisibleSize();

    auto picture = engine::Sprite::create(helpRowPicture(i));
    layout::scaleToWidth(picture, rowHeight);
    const float x = win.width / 6;
    const float y = helpRowY(visible.height, barHeight, {rowHeight, rowGap}, i);
    picture->setPosition(x, y);
    addChild(picture, kRowZ, i + kRowTagBase);

    if (std::string arrowFile = helpRowArrow(i); !arrowFile.empty()) {
        auto arrow = engine::Sprite::create(arrowFile);
        const float arrowHeight = arrow->getContentSize().height;
        // The arrow is a child of the picture, so it is measured against the picture's unscaled
        // height. A picture 90 high and an arrow 60 high give 0.5, a third of the picture, set in
        // its lower right corner.
        if (arrowHeight > 0) arrow->setScale(picture->getContentSize().height / 3 / arrowHeight);
        arrow->setAnchorPoint({1, 0});
        arrow->setPosition(picture->getContentSize().width, 0);
        picture->addChild(arrow);
    }

    // A row the table lacks stays empty (logged once by the table).
    auto text = engine::Label::createWithTTF(
        context.texts.text(context.store(), kHelpFile, helpRowKey(i)), kChineseFont, kTextSize);
    text->setHorizontalAlignment(engine::TextHAlignment::Left);
    text->setMaxLineWidth(win.width / 2);
    text->setTextColor(engine::Color4B{255, 255, 255, 255});
    const float textHeight = text->getContentSize().height;
    // Scaling comes after wrapping, so text with more lines gets smaller letters: in a row 40
    // high, a block 20 high is doubled and one 80 high is halved. The check avoids dividing by
    // zero when the label has no height.
    if (textHeight > 0) text->setScale(rowHeight / textHeight);
    text->setAnchorPoint({0, 0.5f});
    // The picture is rowHeight wide and centred on x, so the text starts half a rowHeight to the
    // right of its edge.
    text->setPosition(x + rowHeight, y);
    addChild(text, kRowZ);
}

void GameHelp::addAboutInfo() {
    const engine::Size win = context.director.getWinSize();
    const engine::Size visible = context.director.getVisibleSize();

    auto cardNode = CardFanzhuan::createCardFanzhuan(context, win.width / 8 + 20, 20, kCardFlipTime,
                                                     "GameHelp/myInfo1.png", "GameHelp/myInfo2.png",
                                                     win.width / 4, win.width / 16, true);
    // The card may be null, and then getCard() returns null too. It is added before the address
    // check, so it shows with or without a link.
    if (cardNode) {
        card = cardNode;
        addChild(cardNode, kCardZ);
    }

    // With no address set (the default) there is nothing to open: no button, no label.
    const std::string address = webPageAddress();
    if (address.empty()) return;
    auto link = engine::MenuItemImage::create("GameHelp/table_0.png", "GameHelp/table_1.png",
                                              [this](engine::Ref* s) { _webRef(s); });
    layout::stretchTo(link, 0.8f * visible.width, 1.2f * barHeight);
    link->setOpacity(200);
    // At 1.2 bars high and centred one bar up, the button spans 0.4 to 1.6 bars from the bottom.
    // The menu sits at 0, 0, so this is also its position in the layer.
    link->setPosition(visible.width / 2, barHeight);
    linkItem = link;
    auto menu = engine::Menu::create({link.get()});
    menu->setPosition(0, 0);
    addChild(menu, kLinkMenuZ, kLinkMenuTag);

    // The address label is a child of the layer, not of the button, so the button's opacity and
    // uneven stretch do not affect it.
    auto shown = engine::Label::createWithBMFont(kEnglishFont, address);
    layout::scaleToWidth(shown, 0.6f * visible.width);
    shown->setPosition(visible.width / 2, barHeight);
    addChild(shown, kOverLinkZ);
}

void GameHelp::addBrand() {
    const engine::Size visible = context.director.getVisibleSize();
    std::vector<engine::Ptr<engine::SpriteFrame>> frames;
    engine::TextureCache* cache = context.director.getTextureCache();
    for (int i = 1; i <= kBrandFrames; ++i) {
        const std::string file = formatText("GameHelp/%d.png", i);
        engine::Texture2D* texture = cache->addImage(file);
        auto frame = engine::SpriteFrame::createWithTexture(
            texture,
            engine::Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
        frame->setName(file);
        frames.push_back(frame);
    }
    auto mascot = engine::Sprite::create("GameHelp/1.png");
    layout::scaleToWidth(mascot, visible.width / 8);
    mascot->setPosition(visible.width - visible.width / 16 - 10, visible.width / 16 + 10);
    addChild(mascot, kOverLinkZ);
    // Four frames of 0.25 seconds make a loop of one second that runs as long as the mascot does.
    mascot->runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::create(frames, kBrandFrameTime))));
}

void GameHelp::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    context.director.setDepthTest(false);
}

void GameHelp::_webRef(engine::Ref*) {
    if (!linkItem) return;
    // The address is opened from an action on the link item rather than directly inside the menu
    // callback.
    linkItem->runAction(
        engine::Sequence::create({engine::CallFunc::create([this] { _webRefGo(); })}));
}

void GameHelp::_webRefGo() {
    const std::string address = webPageAddress();
    if (address.empty()) {
        engine::log("GameHelp: no web page address is set (%s)", kWebPageVariable);
        return;
    }
    engine::openURL(address);
}

void GameHelp::backToMenu() {
    // Two fingers lifted in one frame must not build two menus.
    if (leaving) return;
    // Never reset, so this layer can leave only once. That also covers a tap or key that arrives
    // while the fade is running.
    leaving = true;
    ResAudio::getInstance()->effTouch();
    // Set before createGameMenuScene builds the new menu; keep this order.
    GameMenu::setComeInTime(1);
    context.director.replaceScene(
        engine::TransitionFade::create(kBackFade, screens::createGameMenuScene()));
}

}  // namespace game
