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

TEST_F(ResourceBarTest, NineDigitAmountsFitBetweenTheIconsWithoutJumping) {
    struct Case {
        const char* screen;
        int gold, soldiers;
    } cases[] = {{"level", 999999999, 123456789},  {"level", 1234567, 3},       {"level", 5, 7},
                 {"pause", 999999999, 999999999},  {"pause", 1234567, 1234567}, {"pause", 100, 0},
                 {"level", -999999999, 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(c.gold) + " " +
                     std::to_string(c.soldiers));
        SetUp();
        scales.clear();
        store().setInt(keys::res(1, kGameSnake), c.gold);
        store().setInt(keys::res(2, kGameSnake), c.soldiers);
        store().setInt(keys::kTopicID, 1);
        EatSnakeScene::setLevel(1, 1);
        director->runWithScene(EatSnakeScene::createScene(session));
        frames(1);
        if (std::string(c.screen) == "pause") {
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
        for (float s : scales) EXPECT_FLOAT_EQ(s, scales.front());
        TearDown();
    }
}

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
