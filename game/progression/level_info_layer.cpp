// LevelInfoLayer: builds the level panel from the stored rank and time and the level text table.
#include "game/progression/level_info_layer.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "game/kit/layout.h"
#include "game/kit/torvin_func.h"
#include "game/progression/level_select.h"
#include "game/progression/progression_rules.h"
#include "game/shell/game_identity.h"
#include "game/shell/store_keys.h"
#include "game/shell/text_format.h"
#include "game/shell/text_tables.h"

using engine::Vec2;

namespace game {

namespace {
// Builds a panel for one level and closes it on a tap. create fixes the level before init, which
// reads the topic and then lays out the board, the picture and what hangs on them. Later steps
// find the board and picture by tag, so those two must be added first. Everything on the board is
// placed in the board's own unscaled units, and labels undo its stretch. The touch listener leads
// to onTouchEndedRestart, which reports the closing once and removes the layer.
constexpr const char* kTable = "levelSelect.plist";
constexpr float kFontSize = 18;
}  // namespace

engine::Ptr<LevelInfoLayer> LevelInfoLayer::create(const ScreenContext& context, int level,
                                                   std::function<void()> onClosed) {
    engine::Ptr<LevelInfoLayer> layer(new LevelInfoLayer(context));
    // A level outside 1 … 48 shows the first one rather than reading past the tables.
    layer->level = (level >= 1 && level <= progression::kLevelsPerTopic) ? level : 1;
    layer->onClosed = std::move(onClosed);
    if (!layer->init()) return nullptr;
    return layer;
}

bool LevelInfoLayer::init() {
    auto kitNode = engine::Ptr<TorvinFunc>(new TorvinFunc(context));
    // A plain pointer: the child list is what keeps the kit alive.
    kit = kitNode;
    addChild(kitNode);
    setColor({162, 162, 162});
    setOpacity(128);
    setContentSize(context.director.getWinSize());
    // Must precede addUI, because the picture, the rank, the time and the description are all
    // chosen by topic.
    topic = progression::topicInRange(context.store().topicID());
    addUI();
    addTouch();
    return true;
}

// Null until addUI has added the board. The cast relies on this tag being used for a sprite only.
engine::Sprite* LevelInfoLayer::panel() const {
    return static_cast<engine::Sprite*>(getChildByTag(kTagPanel));
}

engine::Sprite* LevelInfoLayer::picture() const {
    engine::Sprite* p = panel();
    return p ? static_cast<engine::Sprite*>(p->getChildByTag(kTagPicture)) : nullptr;
}

void LevelInfoLayer::addUI() {
    const engine::Size win = context.director.getWinSize();
    const engine::Size vis = context.director.getVisibleSize();

    auto board = engine::Sprite::create("levelSelect/SkillBackground.png");
    board->setPosition(win.width * 0.5f, win.height * 0.5f);
    // The height is 1.4 times the width: a visible width of 640 gives a board drawn 620 × 868.
    layout::stretchTo(board, vis.width - 20, (vis.width - 20) * 1.4f);
    addChild(board, 1, kTagPanel);
    const engine::Size ps = board->getContentSize();

    // The inset is a twentieth of the width on both axes. The card back and the picture share this
    // corner and size, so they cover the same box.
    const Vec2 corner(ps.width / 20, ps.height - ps.width / 20);
    auto cardBack =
        engine::Sprite::create(formatText("levelSelect/card_bg_%d.png", stageOfLevel(level)));
    cardBack->setAnchorPoint(Vec2(0, 1));
    cardBack->setPosition(corner);
    layout::stretchTo(cardBack, ps.width / 2.5f, ps.height / 2.5f);
    board->addChild(cardBack, 1);

    auto pic = engine::Sprite::create(progression::cardPicture(topic, level));
    pic->setAnchorPoint(Vec2(0, 1));
    pic->setPosition(corner);
    layout::stretchTo(pic, ps.width / 2.5f, ps.height / 2.5f);
    board->addChild(pic, 1, kTagPicture);

    // These three come last, since they look up the picture and the board by tag.
    addLevelNum();
    addRank();
    addLabels();
}

void LevelInfoLayer::addLevelNum() {
    engine::Sprite* pic = picture();
    if (!pic) return;
    const engine::Size cs = pic->getContentSize();
    auto badge =
        engine::Sprite::create(formatText("levelSelect/stageBg%d.png", stageOfLevel(level)));
    badge->setAnchorPoint(Vec2(0, 1));
    // The badge is a child of the picture, so this is the picture's top-left corner in the
    // picture's own units, whatever its stretch.
    badge->setPosition(0, cs.height);
    layout::stretchTo(badge, cs.width / 4, cs.height / 4);
    pic->addChild(badge);

    const engine::Size bs = badge->getContentSize();
    auto number = layout::digitLabel();
    number->setString(std::to_string(levelInStage(level)));
    number->setAnchorPoint(Vec2(0.5f, 0.5f));
    number->setPosition(bs.width / 2, bs.height / 2);
    // The digits are stretched to a fixed box, so one digit and two digits both fill 0.8 of the
    // badge.
    layout::stretchTo(number, bs.width * 0.8f, bs.height * 0.8f);
    badge->addChild(number, 0, kTagLevelNumber);
}

void LevelInfoLayer::addRank() {
    engine::Sprite* pic = picture();
    if (!pic) return;
    const float w = pic->getContentSize().width;
    // A level with no stored rank reads as 0. The key takes the stage and the level within it, not
    // the running level number.
    const int rank = context.store().getInt(
        keys::levelRank(kGameSnake, topic, stageOfLevel(level), levelInStage(level)), 0);
    const progression::StarsShown shown = progression::starsForRank(rank);
    const struct {
        float x;
        int z;
        bool visible;
    } stars[] = {{w * 0.5f, kZStarMiddle, shown.middle},
                 {w / 3, kZStarSide, shown.left},
                 {w * 2 / 3, kZStarSide, shown.right}};
    // All three stars are created and the unearned ones hidden. Each is a quarter of the picture
    // wide but their centres are a sixth apart, so neighbours overlap: at width 240 they are 60
    // wide at 80, 120 and 160. The higher z keeps the middle one in front.
    for (const auto& s : stars) {
        auto star = engine::Sprite::create("levelSelect/star.png");
        layout::scaleToWidth(star, w / 4);
        star->setAnchorPoint(Vec2(0.5f, 0));
        star->setPosition(s.x, 0);
        star->setVisible(s.visible);
        pic->addChild(star, s.z);
    }
}

engine::Ptr<engine::Node> LevelInfoLayer::panelLabel(const std::string& text,
                                                     engine::Color3B color) {
    const float visW = context.director.getVisibleSize().width;
    // The board must already exist here; addLabels checks that before it makes any label.
    const engine::Size ps = panel()->getContentSize();
    auto label = engine::Label::createWithTTF(text, kChineseFont, kFontSize);
    label->setColor(color);
    label->setAnchorPoint(Vec2(0, 1));
    // Cancels the board's stretch horizontally and leaves its 1.4 vertically. With a visible width
    // of 640 and a 310 × 434 board, the board's scale is 2 and the label's is 0.5 by 0.7, so text
    // is drawn at 1 by 1.4.
    label->setScale(ps.width / (visW - 20), ps.height / (visW - 20));
    return label;
}

void LevelInfoLayer::addLabels() {
    engine::Sprite* board = panel();
    if (!board) return;
    const engine::Size win = context.director.getWinSize();
    const float visW = context.director.getVisibleSize().width;
    const engine::Size ps = board->getContentSize();
    // Ten units on screen, expressed in board units: 310 * 10 / 620 = 5, which the board's scale
    // of 2 draws as 10.
    const float margin = ps.width * 10 / (visW - 20);
    const engine::Color3B yellow = engine::Color3B::YELLOW;

    // Caption and value side by side, the value one margin right of the caption.
    auto row = [&](const std::string& caption, const std::string& value, float y, float lineWidth) {
        auto left = panelLabel(caption, yellow);
        // A width of 0 means no limit. It has to be set before the caption is measured for placing
        // the value.
        if (lineWidth > 0) static_cast<engine::Label*>(left.get())->setMaxLineWidth(lineWidth);
        left->setPosition(ps.width * 0.5f, y);
        board->addChild(left, 1);
        auto right = panelLabel(value, yellow);
        // The caption is anchored at its left edge, so its x plus its drawn width is where it
        // ends.
        right->setPosition(left->getPositionX() + layout::drawnSize(left).width + margin, y);
        board->addChild(right, 1);
    };

    const std::string labelText = context.texts.text(context.store(), kTable, "levelLabel");
    row(labelText, progression::stageLevelText(level), ps.height * 0.9f, 0);

    const int stored = context.store().levelTime(topic, stageOfLevel(level), levelInStage(level));
    row(context.texts.text(context.store(), kTable, "timeLabel"), progression::bestTimeText(stored),
        ps.height * 0.8f, win.width);

    descriptionText =
        context.texts.text(context.store(), kTable, progression::levelInfoKey(topic, level));
    // The fixed width makes long text wrap. At a visible width of 640 it is drawn 600 wide, which
    // leaves 10 on each side of the 620 board.
    auto text = engine::Label::createWithTTF(descriptionText, kChineseFont, kFontSize,
                                             engine::Size(visW - 40, 320));
    text->setColor(engine::Color3B::WHITE);
    text->setAnchorPoint(Vec2(0, 1));
    text->setPosition(margin, ps.height * 0.5f);
    text->setScale(ps.width / (visW - 20), ps.height / (visW - 20));
    board->addChild(text, kZDescription);
}

void LevelInfoLayer::addTouch() {
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    // Returning true claims the touch; without it neither the swallowing nor onTouchEnded would
    // take effect.
    touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touchListener->onTouchEnded = [this](engine::Touch*, engine::Event*) { onTouchEndedRestart(); };
    context.director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener,
                                                                                  this);
}

void LevelInfoLayer::onTouchEndedRestart() {
    // Lets the closing run once, even if a second touch ends or the callback comes back here.
    if (closed) return;
    closed = true;
    // The listener's callback holds this layer's plain pointer, so it is taken out before the
    // layer can go.
    context.director.getEventDispatcher()->removeEventListener(touchListener);
    // The callback is optional, and calling an empty std::function would throw.
    if (onClosed) onClosed();
    // Last: the layer may go with its parent's reference.
    removeFromParentAndCleanup(true);
}

}  // namespace game
