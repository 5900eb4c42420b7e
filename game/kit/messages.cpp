// Blinking messages, rising tips, the news ticker, the yes/no notice, in-game buttons and back
// keys.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/log.h"
#include "game/kit/key_focus.h"
#include "game/kit/kit_rules.h"
#include "game/kit/layout.h"
#include "game/kit/press.h"
#include "game/kit/torvin_func.h"
#include "game/shell/draw_layers.h"
#include "game/shell/game_identity.h"
#include "game/shell/navigation.h"
#include "game/shell/res_audio.h"
#include "game/shell/text_tables.h"

namespace game {

using engine::Vec2;

namespace {

constexpr const char* kTipTable = "showTip.plist";
constexpr const char* kTickerTable = "scrollingText.plist";
constexpr const char* kNoticeTable = "secondNotice.plist";
constexpr int kZTip = 333335;
constexpr int kZBlinkForever = layers::kZTop;
constexpr int kZTipImgNum = TorvinFunc::kZTipFront;

// Enter counts as a back key here, so a listener on a screen with focusable buttons has to tell it
// apart itself, as addMobilePopScene does.
bool isBackKey(engine::KeyCode key) {
    return key == engine::KeyCode::Back || key == engine::KeyCode::Escape ||
           key == engine::KeyCode::Backspace || key == engine::KeyCode::Enter;
}

// A picture tip's life: it fades in, rises 32 units, holds for `hold`
// seconds, fades out and then calls `done`.
engine::Ptr<engine::Sequence> riseAndFade(float hold, std::function<void()> done) {
    // The whole life is 1 s plus `hold`: a hold of 2 s gives 3 s on screen, 0.5 s gives 1.5 s.
    // FadeIn needs a node that starts invisible, so callers set opacity 0 first. `done` comes last
    // because it takes the node away.
    return engine::Sequence::create({engine::FadeIn::create(0.3f),
                                     engine::MoveBy::create(0.5f, Vec2(0, 32)),
                                     engine::DelayTime::create(hold), engine::FadeOut::create(0.2f),
                                     engine::CallFunc::create(std::move(done))});
}

std::string tickerKey(int n) {
    return "ScrollingText_" + std::to_string(n);
}

}  // namespace

std::string TorvinFunc::readPlist(const std::string& name) const {
    return TextTables::pathFor(context.store(), name);
}

// English text is drawn in the bitmap font, Chinese in the TrueType one.
engine::Ptr<engine::Label> TorvinFunc::makeTextLabel(const std::string& text, float ttfSize,
                                                     float lineWidth) {
    // The bitmap font has its own size, so `ttfSize` and `lineWidth` have no effect in English and
    // the text stays on one line. Callers therefore scale the label to the size they want
    // afterwards.
    if (context.store().isEng())
        return engine::Label::createWithBMFont(kEnglishFont, text, engine::TextHAlignment::Left);
    auto label = engine::Label::createWithTTF(text, kChineseFont, ttfSize);
    // Chinese text has no spaces to break at, so without the second setting a long text could not
    // wrap at this width.
    label->setMaxLineWidth(lineWidth);
    label->setLineBreakWithoutSpace(true);
    return label;
}

// `size` is the displayed width in both cases; for text it is also the font size the label is made
// with before it is scaled. Here `what` is the text itself, not a table key. The message blinks
// for 2 s, waits 1 s, grows and fades for 1 s, then removes itself, so no tag or callback is
// needed.
void TorvinFunc::showBlinkMessage(messageType type, const std::string& what, int size, Vec2 pos) {
    engine::Ptr<engine::Node> message;
    if (type == msgPicture) {
        message = engine::Sprite::create(what);
        scaleToWidth(message, float(size));
        message->setPosition(pos);
        addChild(message);
    } else if (type == msgText) {
        message = engine::Label::createWithSystemFont(what, "Arial", float(size));
        scaleToWidth(message, float(size));
        message->setPosition(pos);
        addChild(message, 1);
    } else {
        // Any other type must leave here, since `message` is still null and is used right below.
        return;
    }
    message->setGlobalZOrder(5);
    // ScaleTo takes an absolute scale, so the growth is worked out from the scale the width fit
    // has just set. A plain 1.5 would make a fitted message jump to an unrelated size.
    message->runAction(engine::Sequence::create(
        {engine::Blink::create(2.0f, 4), engine::DelayTime::create(1.0f),
         engine::Spawn::create({engine::ScaleTo::create(1.0f, message->getScale() * 1.5f),
                                engine::FadeOut::create(1.0f)}),
         engine::RemoveSelf::create()}));
}

// For a picture `what` is its path, but for text it is a key of the tip table, unlike in
// showBlinkMessage. One `period` holds a fade out and a fade in: 3 s means 1.5 s each way. Nothing
// here ends the blinking; it lasts as long as the node does.
void TorvinFunc::showBlinkMessageForever(messageType type, const std::string& what, float width,
                                         float period, Vec2 pos) {
    engine::Ptr<engine::Node> message;
    if (type == msgPicture) {
        message = engine::Sprite::create(what);
        scaleToWidth(message, width);
        message->setPosition(pos);
        message->setGlobalZOrder(5);
        addChild(message, kZBlinkForever);
    } else if (type == msgText) {
        message =
            makeTextLabel(context.texts.text(context.store(), kTipTable, what), 24, visibleWidth());
        scaleToWidth(message, width);
        message->setPosition(pos);
        addChild(message, 1);
    } else {
        return;
    }
    message->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeOut::create(period / 2), engine::FadeIn::create(period / 2)})));
}

void TorvinFunc::showTip(const std::string& key, float width, Vec2 pos) {
    auto tip =
        makeTextLabel(context.texts.text(context.store(), kTipTable, key), 20, visibleWidth());
    tip->setColor(engine::Color3B::YELLOW);
    tip->setPosition(pos);
    scaleToWidth(tip, width);
    tip->setGlobalZOrder(10);
    addChild(tip, kZTip, kTagTip);
    tip->runAction(engine::Sequence::create(
        {engine::MoveBy::create(0.5f, Vec2(0, 32)), engine::DelayTime::create(0.5f),
         engine::FadeOut::create(0.2f), engine::CallFunc::create([this] { onShowTipDone(); })}));
}

void TorvinFunc::showTipImg(int count, const char* picture1, const char* picture2,
                            const char* picture3, const char* picture4, float size, Vec2 pos) {
    // All four pointers are tested whatever `count` is, so a caller with fewer pictures passes ""
    // for the rest. A single null shows nothing.
    const char* pictures[4] = {picture1, picture2, picture3, picture4};
    for (const char* p : pictures)
        if (!p) return;
    // `count` decides how far the loop below reads into the array of four, so it must be in range
    // before any picture is made.
    if (count < 1 || count > 4) {
        engine::logWarning("showTipImg: count %d is not 1..4", count);
        return;
    }
    auto first = engine::Sprite::create(pictures[0]);
    engine::Size fs = first->getContentSize();
    // With the anchor at the lower left, the row starts half its total width left of `pos`. Two
    // pictures of size 100 at x 320 start at 220: the first covers 220 to 320, the second 320 to
    // 420.
    first->setAnchorPoint(Vec2(0, 0));
    // The other pictures are children of the first, so cascading lets one fade action on the first
    // carry the whole row.
    first->setCascadeOpacityEnabled(true);
    first->setOpacity(0);
    if (fs.width > 0) first->setScale(size / fs.width);
    first->setPosition(pos.x - size * count * 0.5f, pos.y);
    first->setGlobalZOrder(30405);
    addChild(first, 1, kTagTipImg);
    // Every further picture takes the first one's width, in one row.
    for (int k = 2; k <= count; ++k) {
        auto next = engine::Sprite::create(pictures[k - 1]);
        float w = next->getContentSize().width;
        // Children are measured in the first picture's unscaled units, so they are fitted to
        // fs.width and not to `size`; the first one's scale then brings them all to `size`.
        // Picture 3 starts at 2 × fs.width.
        if (w > 0) next->setScale(fs.width / w);
        next->setAnchorPoint(Vec2(0, 0.5f));
        next->setPosition((k - 1) * fs.width, fs.height * 0.5f);
        next->setGlobalZOrder(30405);
        first->addChild(next);
    }
    first->runAction(riseAndFade(2.0f, [this] { onShowTipImgDone(); }));
}

void TorvinFunc::showTipImgNum(const std::string& picture, int number, Vec2 pos, float size) {
    auto sprite = engine::Sprite::create(picture);
    engine::Size ps = sprite->getContentSize();
    // The picture's right edge stands at `pos` and the digits begin at that same edge, so `pos`
    // marks the seam between the two and not the centre of the pair.
    sprite->setAnchorPoint(Vec2(1, 0));
    sprite->setCascadeOpacityEnabled(true);
    sprite->setOpacity(0);
    scaleToWidth(sprite, size);
    sprite->setPosition(pos);
    sprite->setGlobalZOrder(5);
    addChild(sprite, kZTipImgNum, kTagTipImgNum);

    auto digits = layout::digitLabel();
    digits->setString(std::to_string(number));
    float lw = digits->getContentSize().width;
    // The number is made as wide as the picture however many digits it has, so longer numbers are
    // drawn lower. For a picture 130 units wide, one 26-unit digit is scaled by 5 and five digits
    // by 1.
    if (lw > 0) digits->setScale(ps.width / lw);
    digits->setAnchorPoint(Vec2(0, 0.5f));
    digits->setPosition(ps.width, ps.height * 0.5f);
    digits->setGlobalZOrder(5);
    sprite->addChild(digits);

    sprite->runAction(riseAndFade(0.5f, [this] { onShowTipImgNumDone(); }));
}

// The three removal callbacks each use their own tag, so a text tip that ends does not take a
// picture tip with it. The same tags let settleLevelUnderBoard clear tips early.
void TorvinFunc::onShowTipDone() {
    removeFirstChildWithTag(kTagTip);
}
void TorvinFunc::onShowTipImgDone() {
    removeFirstChildWithTag(kTagTipImg);
}
void TorvinFunc::onShowTipImgNumDone() {
    removeFirstChildWithTag(kTagTipImgNum);
}

// Sets up the bar and the line at the same height, then lets ScrollingText move the line. The bar
// starts hidden because the line starts off screen, and the tick shows it once the line comes in.
void TorvinFunc::addScrollingText(float y) {
    float W = visibleWidth(), H = visibleHeight();
    auto bar = engine::Sprite::create("serverbarbg.png");
    bar->setPosition(W / 2, y);
    stretchTo(bar, W * 1.2f, H / 30);
    bar->setGlobalZOrder(9);
    bar->setVisible(false);
    addChild(bar);
    tickerBar = bar;

    tickerTexts = context.texts.table(context.store(), kTickerTable);
    // For a non-negative draw this picks text 1 to 28; a draw of 30 gives 30 % 28 + 1 = 3. Later
    // rounds choose from a smaller set in ScrollingText.
    std::string text = tickerText(randomDraw() % 28 + 1);
    bool english = context.store().isEng();
    auto line = makeTextLabel(text, 24, 5 * W);
    if (english) {
        scaleToHeight(line, H / 30 * 0.6f);
    } else {
        scaleToHeight(line, H / 30 * 0.8f);
        line->setColor(engine::Color3B::RED);
    }
    // The position is the line's centre, so adding half the displayed width puts its left edge
    // exactly on the screen's right edge. The scale must be set before this, as tickerHalfWidth
    // uses it.
    line->setPosition(W + tickerHalfWidth(line), y);
    line->setGlobalZOrder(9);
    addChild(line);
    tickerLine = line;

    schedule([this](float dt) { ScrollingText(dt); }, 0.02f, "ScrollingText");
}

// A text the dictionary lacks shows empty; the table logs the missing key once.
std::string TorvinFunc::tickerText(int n) {
    auto it = tickerTexts.find(tickerKey(n));
    if (it != tickerTexts.end()) return it->second.asString();
    return context.texts.text(context.store(), kTickerTable, tickerKey(n));
}

// Half the text's displayed width: the text is off screen beyond it.
float TorvinFunc::tickerHalfWidth(engine::Node* line) const {
    return line->getContentSize().width * line->getScaleX() / 2;
}

// Moves the line one unit per call and ignores the elapsed time, so the speed hangs on the 0.02 s
// interval: about 50 units a second at best. Changing that interval changes the speed.
void TorvinFunc::ScrollingText(float) {
    if (!tickerLine) return;
    float W = visibleWidth();
    float half = tickerHalfWidth(tickerLine);
    float x = float(int(tickerLine->getPositionX() - 1));
    if (-half < x && x <= W + half) tickerBar->setVisible(true);
    if (x <= -half) {
        // Only the first ten texts come round again. The restart point is measured
        // with the new text, so that it starts wholly off the right edge.
        tickerLine->setString(tickerText(randomDraw() % 10 + 1));
        tickerBar->setVisible(false);
        // The pause between texts is a random 1 to 10 screen widths of travel. With W 640, 3
        // screens and a new half width of 150, x restarts at 2070 and the bar returns at 790,
        // which is 1280 ticks or about 26 s later.
        int screens = randomDraw() % 10 + 1;
        x = float(int(float(screens) * W + tickerHalfWidth(tickerLine)));
    }
    tickerLine->setPositionX(x);
}

// The answer comes later through a button, so key, cost, game and resource are kept in members for
// yesItem. An index outside Res is logged and leaves those members and any open notice as they
// were.
void TorvinFunc::secondNotice(const std::string& key, int cost, GameID game, int resIndex) {
    if (!decltype(Res)::inRange(resIndex)) {
        logIndexOutOfRange("Res", resIndex, decltype(Res)::first(), decltype(Res)::last());
        return;
    }
    noticeKey = key;
    noticeCost = cost;
    noticeGame = game;
    noticeRes = resIndex;
    if (noticeBoard) noticeBoard->removeFromParent();

    float W = visibleWidth(), H = visibleHeight();
    auto board = engine::Sprite::create("secondNotice/msg_bg2.png");
    engine::Size bs = board->getContentSize();
    // The scale is also a divisor for the text below, so a picture without width falls back to 1
    // and not to 0.
    float s = bs.width > 0 ? 0.8f * W / bs.width : 1;
    board->setScale(s);
    board->setPosition(W / 2, H / 2);
    addChild(board);
    noticeBoard = board;
    engine::log("scaleRate===%f", s);

    // The text is laid out at its on-screen size and then scaled by 1 / s, which cancels the
    // board's scale and keeps the letters at 24 points. With W 640 and a board 400 wide, s is 1.28
    // and the text box is 409.6 wide on screen, or 320 in board units.
    auto text = engine::Label::createWithSystemFont(
        context.texts.text(context.store(), kNoticeTable, key), "Arial", 24,
        engine::Size(0.8f * bs.width * s, 0.6f * bs.height * s), engine::TextHAlignment::Left);
    text->setAnchorPoint(Vec2(0.5f, 0.5f));
    text->setPosition(bs.width / 2, bs.height / 2);
    text->setScale(1 / s);
    board->addChild(text);

    auto makeButton = [&](const char* picture, Vec2 at, void (TorvinFunc::*press)(engine::Ref*)) {
        auto item = engine::MenuItemImage::create(
            picture, picture, [this, press](engine::Ref* sender) { (this->*press)(sender); });
        float iw = item->getContentSize().width;
        // Sizes and places are in the board's own units, since the menu is its child; the board's
        // scale applies on top.
        if (iw > 0) item->setScale(0.1f * bs.width / iw);
        item->setPosition(at);
        return item;
    };
    auto yes = makeButton("secondNotice/yesImg.png", Vec2(0.8f * bs.width, 0.1f * bs.height),
                          &TorvinFunc::yesItemCallBack);
    auto no = makeButton("secondNotice/noImg.png", Vec2(0.2f * bs.width, 0.1f * bs.height),
                         &TorvinFunc::noItemCallBack);
    auto menu = engine::Menu::create({yes.get(), no.get()});
    menu->setPosition(0, 0);
    board->addChild(menu);
    noticeMenu = menu;
    // The keys answer the notice while it is up, no first.
    keyFocus().pushTargets({KeyFocus::item(no), KeyFocus::item(yes)});
    // A focus already on screen moves to "no" at once, so the answer first at hand is the one that
    // costs nothing.
    if (keyFocus().isShown()) keyFocus().focusOn(no);
}

// A button swells and settles before its answer counts; one answer per notice.
void TorvinFunc::pressNoticeButton(engine::Ref* sender, void (TorvinFunc::*answer)()) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    // The answer runs only after the 0.2 s swell, and the menu is disabled for that time so that a
    // second press cannot queue another answer. The scale is read before the swell so that the
    // button returns to its fitted size.
    if (noticeMenu) noticeMenu->setEnabled(false);
    float normal = item->getScale();
    press::swellThen(item, normal, [this, answer] { (this->*answer)(); });
}

void TorvinFunc::yesItemCallBack(engine::Ref* sender) {
    pressNoticeButton(sender, &TorvinFunc::yesItem);
}
void TorvinFunc::noItemCallBack(engine::Ref* sender) {
    pressNoticeButton(sender, &TorvinFunc::noItem);
}

// Holding exactly the cost is not enough: "yes" pays only with more than it.
void TorvinFunc::yesItem() {
    // The amount is read from the store again, as it may have changed while the notice was up.
    // With a cost of 50, holding 50 is refused and holding 51 leaves 1. The notice's key needs two
    // more entries in the tip table, ending in "_yes" and "_yes_noMoney".
    float W = visibleWidth();
    Store store = context.store();
    std::string key = keys::res(noticeRes, noticeGame);
    Res[noticeRes] = store.getInt(key, 0);
    if (noticeCost < Res[noticeRes]) {
        noticeAccepted = true;
        showTip(noticeKey + "_yes", 0.8f * 0.8f * W, Vec2(W / 2, 30));
        removeNoticeBoard();
        Res[noticeRes] = kit::saturatingSub(store.getInt(key, 0), noticeCost);
        store.setInt(key, Res[noticeRes]);
    } else {
        showTip(noticeKey + "_yes_noMoney", 0.8f * 0.8f * W, Vec2(W / 2, 30));
        removeNoticeBoard();
    }
}

void TorvinFunc::noItem() {
    removeNoticeBoard();
}

void TorvinFunc::removeNoticeBoard() {
    // Undoes the pushTargets of secondNotice. It is tied to the board being up, so a further call
    // without a notice does not pop targets that belong to something else.
    if (noticeBoard && focus) focus->popTargets();
    if (noticeBoard) noticeBoard->removeFromParent();
    noticeBoard = nullptr;
    noticeMenu = nullptr;
}

// The callbacks read menuGameID when pressed, not the `game` passed here. The results board also
// navigates by it when it replays or goes on, so it has to hold the right game by the time a level
// ends.
void TorvinFunc::inGameMenu(GameID game) {
    menuGameID = game;
    float W = visibleWidth(), H = visibleHeight();
    auto pause = engine::MenuItemImage::create(
        "menuButton/pause_button_n.png", "menuButton/pause_button_p.png", [this](engine::Ref*) {
            ResAudio::getInstance()->effPause();
            context.navigation.goToPauseScene(menuGameID);
        });
    stretchTo(pause, W / 10, W / 10);
    pause->setPosition(W - W / 20, H - W / 20);
    pause->setCascadeOpacityEnabled(true);
    pause->setOpacity(128);
    auto back = press::makeReturnButton(engine::Size(W, H), [this] {
        ResAudio::getInstance()->effAtlas();
        context.navigation.goToBackScene(menuGameID);
    });
    auto menu = engine::Menu::create({pause.get(), back.get()});
    menu->setPosition(0, 0);
    addChild(menu, kTagInGameMenu, kTagInGameMenu);
}

// Once the exit tip has shown, a back press within 3 s of it quits.
void TorvinFunc::addMobileExit() {
    if (exitListener) return;
    exitListener = engine::EventListenerKeyboard::create();
    exitListener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        // Ignored keys leave before anything else, so they neither quit nor bring up the tip.
        if (std::find(exitIgnoredKeys.begin(), exitIgnoredKeys.end(), key) != exitIgnoredKeys.end())
            return;
        if (isBackKey(key) && exitArmed) {
            exitPressTime = now();
            // Only the sec fields are compared. With the tip at second 10, a back press at 11 or
            // 12 quits, while one at 13 shows the tip again and starts a new window from there.
            if (exitPressTime.sec - exitTipTime.sec < 3) {
                context.director.end();
            } else {
                exitTipTime = now();
                showExitTip();
            }
        }
        // This follows the quit test so that the press that first arms the exit cannot also quit.
        if (!exitArmed) {
            exitArmed = true;
            exitTipTime = now();
            showExitTip();
        }
    };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(exitListener,
                                                                                  this);
}

void TorvinFunc::showExitTip() {
    float W = visibleWidth();
    const char* picture = context.store().isEng() ? "exitImg/exit_eng.png" : "exitImg/exit_chn.png";
    // The unused pictures are "" because showTipImg gives up on a null. With its hold of 2 s the
    // tip is on screen for 3 s, as long as the exit window.
    showTipImg(1, picture, "", "", "", W * 0.5f, Vec2(W * 0.5f, 30));
}

// The pause screen goes back to the level under it; one pop per screen.
void TorvinFunc::addMobilePopScene() {
    if (popListener) return;
    popListener = engine::EventListenerKeyboard::create();
    popListener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        engine::Director* director = &context.director;
        // popRequested stops a second key release from popping another scene before this one is
        // gone. With fewer than two scenes on the stack there is no level underneath to go back
        // to.
        if (!isBackKey(key) || popRequested || director->getSceneStackSize() < 2) return;
        // Enter presses the focused button while the key focus is up.
        if (key == engine::KeyCode::Enter && focus && focus->isShown()) return;
        popRequested = true;
        director->popScene();
    };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(popListener,
                                                                                  this);
}

}  // namespace game
