// Board objects: picture rule, scaling to the cell and number labels.
#include "game/snake/snake_node.h"

#include "engine/assets/sprite_frame.h"
#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/platform/rand48.h"
#include "engine/render/gl_program.h"
#include "engine/render/texture.h"
#include "game/kit/layout.h"
#include "game/shell/screen_context.h"
#include "game/shell/store_keys.h"
#include "game/shell/text_format.h"
#include "game/snake/snake_rules.h"

using engine::Ptr;
using engine::Vec2;

namespace game {

namespace {

constexpr int kTagCounter = 20055;

// A champion takes one of five looks and a strength by its kind and topic.
std::string drawChampion(int topic, int kind, engine::Random& rng, int& raceID, int& random) {
    // lrand48 gives no negative numbers, so d runs from 1 to 5. The look is drawn before the
    // strength; swapping the two draws would change the result for a given generator state.
    int d = rng.lrand48() % 5 + 1;
    std::string picture = d == 5 ? "eatSnakeImg/boss/boss_5002.png"
                                 : formatText("eatSnakeImg/boss/boss_%d001.png", d);
    // Look 1 has no race; looks 2 to 5 use their own number as race.
    raceID = d >= 2 ? d : 0;
    // The strength covers a band of 20 that moves with kind and topic: kind 18 in topic 2 gives 40
    // to 59.
    random = rng.lrand48() % 20 + (kind - 17) * 20 + topic * 10;
    return picture;
}

// Digit label scaled to a quarter of the picture's height, in its lower-right corner.
Ptr<engine::Label> cornerDigits(engine::Sprite* picture, const std::string& text) {
    auto label = layout::digitLabel();
    label->setString(text);
    float h = label->getContentSize().height > 0 ? label->getContentSize().height
                                                 : layout::kDigitCellHeight;
    // The sizes are unscaled because the label becomes a child of the picture and shrinks or grows
    // with it. The caller has to add it.
    label->setScale(picture->getContentSize().height * 0.25f / h);
    label->setAnchorPoint(Vec2(1, 0));
    label->setPosition(picture->getContentSize().width, 0);
    return label;
}

}  // namespace

Ptr<SnakeNode> SnakeNode::create(int topic, int kind, int value, const ScreenContext& context) {
    Ptr<SnakeNode> node(new SnakeNode());
    if (!node->init(topic, kind, value, context)) return nullptr;
    return node;
}

SnakeNode::~SnakeNode() = default;

bool SnakeNode::init(int topic, int kind, int value, const ScreenContext& context) {
    kindCode = kind;
    // This and raceID are set before drawChampion, which overwrites both; a champion therefore
    // ignores the value passed in.
    random = value;
    raceID = 0;
    hitPower = 0;
    const snake::BoardKind* row = snake::boardKind(kind);
    std::string file = row && row->look == snake::Look::Champion
                           ? drawChampion(topic, kind, context.random, raceID, random)
                           : snake::pictureOfKind(kind, topic);
    auto pic = engine::Sprite::create(file);
    if (!pic) return false;
    shownPicture = pic;

    int skill2 = context.store().getInt(keys::skillLevel(kGameSnake, topic, 2), 1);
    float winW = context.director.getWinSize().width;
    cellW = snake::cellWidthFor(winW, skill2);

    engine::Size ps = pic->getContentSize();
    if (ps.width > 0 && ps.height > 0) {
        pic->setScale(cellW * 0.9f / ps.width, cellW * 0.9f / ps.height);
    }

    // Only a body segment carries a counter: a boss whose kind ends in 02 would
    // get a "0" drawn over the last digit of its strength.
    if (kind == snake::kKindBody) {
        addChild(pic, 2);
        auto counter = cornerDigits(pic, "0");
        counter->setVisible(true);
        pic->addChild(counter, kZDigits, kTagCounter);
        counterDigits = counter;
    } else {
        addChild(pic, 1);
    }

    if (row && row->badge) {
        auto arrow = engine::Sprite::create(row->badge);
        arrow->setAnchorPoint(Vec2(1, 0));
        float ah = arrow->getContentSize().height;
        // In the picture's own units, as the badge is its child: a third of the picture's height
        // before scaling.
        if (ah > 0) arrow->setScale(ps.height / 3 / ah);
        arrow->setPosition(ps.width, 0);
        pic->addChild(arrow);
    }

    place.heading = snake::kStill;
    // Fades and blinks of the node reach its picture and numbers.
    setCascadeOpacityEnabled(true);

    // A node whose number starts at 0 gets no label, and a later setNumber does not create one, so
    // updateRandomDigits checks for null.
    if (random != 0) {
        auto digits = cornerDigits(pic, std::to_string(random));
        pic->addChild(digits, 1, random);
        randomDigits = digits;
    }

    // Runs after the champion draw; kinds outside both ranges keep the race set there, or 0.
    if (kind >= 50 && kind <= 55) raceID = snake::raceOfKind(kind);
    if (kind >= 1001) {
        // The thousands digit is the race: 3002 gives 3.
        raceID = kind / 1000;
        engine::log("boss raceID==%d", raceID);
    }
    return true;
}

// Columns and rows count from 0 at the lower left: with cells of 80, column 2 and row 0 give the
// point 200, 40. The heading stays as it was.
void SnakeNode::setPositionRC(int c, int r) {
    place.column = c;
    place.row = r;
    setPosition(c * cellW + cellW / 2, r * cellW + cellW / 2);
}

void SnakeNode::updateRandomDigits() {
    if (randomDigits) randomDigits->setString(std::to_string(random));
}

void SnakeNode::rise(int strength) {
    // The number must change first, since updateRandomDigits reads it.
    random = strength;
    updateRandomDigits();
    hitPower = 0;
}

void SnakeNode::showCounter(int amount) {
    if (!counterDigits) return;
    counterDigits->setString(std::to_string(amount));
    counterDigits->setVisible(true);
}

void SnakeNode::hideCounter() {
    if (counterDigits) counterDigits->setVisible(false);
}

}  // namespace game
