// How a level ends on the results board: the reason line of a loss, the head where it won, and
// nothing of the level drawn over the board.
#include <string>
#include <vector>

#include "engine/nodes/label.h"
#include "engine/nodes/layer_color.h"
#include "engine/nodes/sprite.h"
#include "game/snake/snake_rules.h"
#include "tests/game/snake/snake_fixture.h"

namespace game::testing {
namespace {

class SnakeEndTest : public SnakeLevelTest {
  protected:
    // The results board's overlay layer under the kit.
    engine::Node* overlay() const {
        for (const auto& c : layer->getKit()->getChildren())
            if (dynamic_cast<engine::LayerColor*>(c.get())) return c.get();
        return nullptr;
    }
    engine::Label* reasonLine() const {
        engine::Node* o = overlay();
        return o ? dynamic_cast<engine::Label*>(o->getChildByTag(TorvinFunc::kTagLossReason))
                 : nullptr;
    }
    engine::Node* board() const {
        std::vector<engine::Node*> found;
        collect(scene, "OverLayer/board.png", found);
        return found.empty() ? nullptr : found.front();
    }
    void runUntilOver(int maxTicks = 30) {
        for (int i = 0; i < maxTicks && !layer->hasEnded(); ++i) ticks(1);
        ASSERT_TRUE(layer->hasEnded());
    }
};

// Each way of losing says why, in both languages, just under the board.
enum class LossHow { Edge, Body, Army, Time };
struct LossCase {
    const char* name;
    LossHow how;
    bool english;
    const char* line;
};
using LossReasonTest = sltest::WithCases<SnakeEndTest, LossCase>;

TEST_P(LossReasonTest, ALostLevelSaysWhyUnderTheBoard) {
    const LossCase& c = GetParam();
    store().setBool(keys::kIsEng, c.english);
    start(1, 2);
    layer->start();
    switch (c.how) {
        case LossHow::Edge:
            steerTo(snake::kLeft);
            break;
        case LossHow::Body: {
            // Two segments behind a head going up; turning straight back bites the second.
            const int column = head()->column(), row = head()->row();
            tapCell(column, row + 1);
            layer->layScripted({.soldiers = 20});
            ticks(2);
            ASSERT_EQ(segments().size(), 2u);
            tapCell(column, row);
            break;
        }
        case LossHow::Army:
            layer->layScripted({.soldiers = -1});
            break;
        case LossHow::Time:
            layer->layScripted({.timeLeft = 0});
            break;
    }
    runUntilOver();
    frames(1);
    engine::Label* line = reasonLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getString(), c.line);
    // Between the board's lower edge and the tap-to-retry prompt, on screen.
    engine::Node* b = board();
    ASSERT_NE(b, nullptr);
    float boardBottom = b->getBoundingBox().origin.y;
    engine::Rect box = line->getBoundingBox();
    EXPECT_LE(box.origin.y + box.size.height, boardBottom + 1);
    EXPECT_GT(box.origin.y, b->getPositionY() - b->getBoundingBox().size.height);
    EXPECT_GE(box.origin.x, b->getBoundingBox().origin.x);
    EXPECT_LE(box.origin.x + box.size.width,
              b->getBoundingBox().origin.x + b->getBoundingBox().size.width);
    EXPECT_GE(line->getGlobalZOrder(), b->getGlobalZOrder());
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, LossReasonTest,
    ::testing::Values(LossCase{"EdgeEnglish", LossHow::Edge, true, "You ran off the board!"},
                      LossCase{"BodyEnglish", LossHow::Body, true, "You bit your own tail!"},
                      LossCase{"ArmyEnglish", LossHow::Army, true, "Your army is gone!"},
                      LossCase{"TimeEnglish", LossHow::Time, true, "Time is up!"},
                      LossCase{"EdgeChinese", LossHow::Edge, false, "你冲出了棋盘！"},
                      LossCase{"BodyChinese", LossHow::Body, false, "你咬到了自己的尾巴！"},
                      LossCase{"ArmyChinese", LossHow::Army, false, "你的军队全军覆没！"},
                      LossCase{"TimeChinese", LossHow::Time, false, "时间到了！"}),
    sltest::caseName);

// On the winning tick the head stays on its cell (here the top row, heading up)
// and collects nothing more; a tip still rising goes with the board's arrival,
// and nothing of the level draws above the overlay.
TEST_F(SnakeEndTest, AWinLeavesTheHeadOnTheBoardAndNothingOverTheResults) {
    start(1, 1);
    readPlot();
    layer->start();
    const int top = layer->geometry().cells + 1;  // the top row of cells
    layer->placeHead(head()->column(), top, snake::kUp);
    // One gold on the head now: its tip is rising when the level is won.
    putOnHead(5, 10);
    layer->checkHit();
    ASSERT_EQ(layer->getKit()->getChildByTag(TorvinFunc::kTagTipImg) != nullptr, true);
    layer->layScripted({.gold = 1000});
    const engine::Vec2 at = head()->getPosition();
    const int column = head()->column();
    ticks(1);
    ASSERT_TRUE(layer->hasEnded());
    seconds(1);
    EXPECT_EQ(head()->row(), top);
    EXPECT_EQ(head()->column(), column);
    EXPECT_EQ(head()->getPosition(), at);
    EXPECT_EQ(reasonLine(), nullptr);  // a win needs no reason
    EXPECT_EQ(layer->getKit()->getChildByTag(TorvinFunc::kTagTipImg), nullptr);
    engine::Node* o = overlay();
    ASSERT_NE(o, nullptr);
    // Whatever the level drew before the board now lies under the overlay.
    std::vector<engine::Node*> stack{layer};
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        if (n == o) continue;  // the board and its banner
        if (n != layer && n->getParent() == layer->getKit() &&
            n->getOrderOfArrival() > o->getOrderOfArrival())
            continue;  // the results' own table, rank and stars come after the overlay
        EXPECT_LE(n->getGlobalZOrder(), o->getGlobalZOrder())
            << n->getClassName() << " " << n->getDumpPicture();
        for (const auto& c : n->getChildren()) stack.push_back(c.get());
    }
}

}  // namespace
}  // namespace game::testing
