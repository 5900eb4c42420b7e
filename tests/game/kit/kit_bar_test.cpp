// The resource bar in the screens that show it: amounts up to nine digits stay between their
// icons, and the 0.5 s redraw and the 5.5 s refresh give the same scale.
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/nodes/label.h"
#include "game/kit/kit_rules.h"
#include "game/kit/torvin_func.h"
#include "game/progression/pause_and_level.h"
#include "game/shell/res_img.h"
#include "game/shell/store_keys.h"
#include "game/snake/eat_snake_scene.h"
#include "tests/support/headless_test.h"

namespace game::testing {
namespace {

class ResourceBarTest : public sltest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setPortraitView();
        ResImg::getInstance()->prepare();
    }

    // The kit of the running screen's layer that built a bar.
    TorvinFunc* barKit() const {
        std::vector<engine::Node*> stack{director->getRunningScene()};
        while (!stack.empty()) {
            engine::Node* n = stack.back();
            stack.pop_back();
            if (auto* k = dynamic_cast<TorvinFunc*>(n); k && k->resCount > 0) return k;
            for (const auto& c : n->getChildren()) stack.push_back(c.get());
        }
        return nullptr;
    }

    // Every amount lies inside the gap after its icon (icon edges as drawn).
    void expectAmountsBetweenIcons(TorvinFunc* kit, const char* when) {
        SCOPED_TRACE(when);
        for (int k = 1; k <= kit->resCount; ++k) {
            int i = kit->resStart + k - 1;
            auto* label =
                dynamic_cast<engine::Label*>(kit->getChildByTag(TorvinFunc::kTagResLabelBase + i));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), std::to_string(kit->Res[i]));
            engine::Rect box = label->getBoundingBox();
            float iconRight = kit->tableCells[k].x + kit->cellW / 2;
            float nextIconLeft = iconRight + kit->cellGap;
            EXPECT_GE(box.origin.x, iconRight) << "amount " << i << " runs over its icon";
            EXPECT_LE(box.origin.x + box.size.width, nextIconLeft)
                << "amount " << i << " runs over the next icon";
            EXPECT_GT(box.size.height, 0);
            scales.push_back(label->getScale());
        }
    }

    Store store() { return Store::current(); }
    std::vector<float> scales;
};

struct BarCase {
    const char* name;
    bool paused;  // the bar of the pause screen over the level, else the level's own
    int gold, soldiers;
};
using BarAmountTest = sltest::WithCases<ResourceBarTest, BarCase>;

TEST_P(BarAmountTest, NineDigitAmountsFitBetweenTheIconsWithoutJumping) {
    const BarCase& c = GetParam();
    store().setInt(keys::res(1, kGameSnake), c.gold);
    store().setInt(keys::res(2, kGameSnake), c.soldiers);
    store().setInt(keys::kTopicID, 1);
    EatSnakeScene::setLevel(1, 1);
    director->runWithScene(EatSnakeScene::createScene(session));
    frames(1);
    if (c.paused) {
        director->pushScene(PauseAndLevel::createScene());
        frames(1);
    }
    TorvinFunc* kit = barKit();
    ASSERT_NE(kit, nullptr);
    expectAmountsBetweenIcons(kit, "built");
    seconds(0.6);
    expectAmountsBetweenIcons(kit, "after the redraw");
    seconds(5.2);
    expectAmountsBetweenIcons(kit, "after the refresh");
    seconds(0.3);
    expectAmountsBetweenIcons(kit, "after the next redraw");
    ASSERT_FALSE(scales.empty());
    for (float s : scales) EXPECT_FLOAT_EQ(s, scales.front());
}

INSTANTIATE_TEST_SUITE_P(Amounts, BarAmountTest,
                         ::testing::Values(BarCase{"LevelNineDigits", false, 999999999, 123456789},
                                           BarCase{"LevelSevenDigits", false, 1234567, 3},
                                           BarCase{"LevelOneDigit", false, 5, 7},
                                           BarCase{"PauseNineDigits", true, 999999999, 999999999},
                                           BarCase{"PauseSevenDigits", true, 1234567, 1234567},
                                           BarCase{"PauseThreeDigits", true, 100, 0},
                                           BarCase{"LevelNegativeAndLargest", false, -999999999,
                                                   2147483647}),
                         sltest::caseName);

TEST(BarRules, TheScaleFitsTheGapAndKeepsHalfTheBarWhileItFits) {
    // 3 digits of 23 × 28 in a 78-unit gap on a 42-unit bar: half the bar's height wins.
    EXPECT_FLOAT_EQ(kit::barDigitScale(0.2f, 69, 28, 78, 42, true), 0.75f);
    // Nine digits: the gap wins over the height.
    EXPECT_FLOAT_EQ(kit::barDigitScale(0.2f, 207, 28, 78, 42, true), 78 * 0.9f / 207);
    // Small amounts keep the base scale.
    EXPECT_FLOAT_EQ(kit::barDigitScale(0.6f, 23, 28, 78, 42, false), 0.6f);
    EXPECT_FLOAT_EQ(kit::barAmountX(100, 20, 60), 140);
}

}  // namespace
}  // namespace game::testing
