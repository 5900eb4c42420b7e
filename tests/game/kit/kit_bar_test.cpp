// The resource bar on every screen that shows it (level, pause, topic selection): amounts keep
// half the bar's height, never run into each other, and the redraw and the refresh agree.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/director.h"
#include "engine/nodes/label.h"
#include "game/kit/kit_rules.h"
#include "game/kit/torvin_func.h"
#include "game/progression/pause_and_level.h"
#include "game/progression/select_topic.h"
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
        return dynamic_cast<TorvinFunc*>(findNode(director->getRunningScene(), [](engine::Node* n) {
            auto* k = dynamic_cast<TorvinFunc*>(n);
            return k && !amounts(k).empty();
        }));
    }

    // The bar's amount labels, by resource index.
    static std::vector<std::pair<int, engine::Label*>> amounts(TorvinFunc* kit) {
        std::vector<std::pair<int, engine::Label*>> out;
        for (int i = 0; i < 10; ++i)
            if (auto* label = dynamic_cast<engine::Label*>(
                    kit->getChildByTag(TorvinFunc::kTagResLabelBase + i)))
                out.emplace_back(i, label);
        return out;
    }

    // The bar's icons: gold and soldiers, or gems and gold on topic selection.
    static std::vector<engine::Rect> barIcons(TorvinFunc* kit) {
        std::vector<engine::Rect> icons;
        for (const auto& c : kit->getChildren()) {
            const std::string picture = c->getDumpPicture();
            if (picture.rfind("eatSnakeImg/res", 0) == 0 ||
                picture.rfind("ChargeMoney/money_base", 0) == 0)
                icons.push_back(c->getBoundingBox());
        }
        EXPECT_EQ(icons.size(), amounts(kit).size());
        return icons;
    }

    // The amounts show the stored values, never run into each other or an icon, and, when
    // `readable`, are at least half the bar's height (H / 20) tall.
    void expectAmounts(TorvinFunc* kit, bool readable, const char* when) {
        SCOPED_TRACE(when);
        const float minHeight = director->getVisibleSize().height / 20 * 0.5f;
        float lastRight = -1e9f;
        const auto shown = amounts(kit);
        ASSERT_EQ(shown.size(), 2u);
        for (const auto& [i, label] : shown) {
            EXPECT_EQ(label->getString(),
                      std::to_string(store().getInt(keys::res(i, kGameSnake), 0)));
            engine::Rect box = label->getBoundingBox();
            EXPECT_GE(box.origin.x, lastRight) << "amount " << i << " runs into the one before";
            for (const engine::Rect& icon : barIcons(kit))
                EXPECT_FALSE(icon.intersectsRect(box))
                    << "amount " << label->getString() << " touches an icon";
            lastRight = box.origin.x + box.size.width;
            EXPECT_GT(box.size.height, 0);
            if (readable) {
                EXPECT_GE(box.size.height, minHeight * 0.999f) << "amount " << i << " is too small";
            }
            scales.push_back(label->getScale());
        }
    }

    std::vector<float> scales;
};

enum class BarScreen { Level, Pause, Topics };
struct BarCase {
    const char* name;
    BarScreen screen;
    int first, second;  // the bar's two amounts (gold and soldiers; gems and gold on topics)
    bool readable;      // short enough to keep half the bar's height
};
using BarAmountTest = sltest::WithCases<ResourceBarTest, BarCase>;

TEST_P(BarAmountTest, AmountsStayReadableAndApartWithoutJumping) {
    const BarCase& c = GetParam();
    const int firstIndex = c.screen == BarScreen::Topics ? 0 : 1;
    store().setInt(keys::res(firstIndex, kGameSnake), c.first);
    store().setInt(keys::res(firstIndex + 1, kGameSnake), c.second);
    store().setInt(keys::kTopicID, 1);
    if (c.screen == BarScreen::Topics) {
        director->runWithScene(SelectTopic::createScene(context()));
    } else {
        EatSnakeScene::setLevel(1, 1);
        director->runWithScene(EatSnakeScene::createScene(context()));
    }
    frames(1);
    if (c.screen == BarScreen::Pause) {
        director->pushScene(PauseAndLevel::createScene(context()));
        frames(1);
    }
    TorvinFunc* kit = barKit();
    ASSERT_NE(kit, nullptr);
    expectAmounts(kit, c.readable, "built");
    seconds(0.6);
    expectAmounts(kit, c.readable, "after the first redraw");
    seconds(5.2);
    expectAmounts(kit, c.readable, "after the refresh");
    seconds(0.3);
    expectAmounts(kit, c.readable, "after the next redraw");
    ASSERT_FALSE(scales.empty());
    for (float s : scales) EXPECT_FLOAT_EQ(s, scales.front());
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, BarAmountTest,
    // Five digits at half the bar's height are wider than the gap between two icons: the
    // first amount shrinks to the gap, the last one moves right into the bar's free end.
    ::testing::Values(BarCase{"LevelFiveDigits", BarScreen::Level, 54321, 777, false},
                      BarCase{"LevelFiveDigitsLast", BarScreen::Level, 777, 54321, true},
                      BarCase{"LevelFourDigits", BarScreen::Level, 9999, 8888, true},
                      BarCase{"LevelThreeDigits", BarScreen::Level, 100, 3, true},
                      BarCase{"LevelOneDigit", BarScreen::Level, 5, 7, false},
                      BarCase{"LevelNineDigits", BarScreen::Level, 999999999, 123456789, false},
                      BarCase{"LevelNegativeAndLargest", BarScreen::Level, -999999999, 2147483647,
                              false},
                      BarCase{"PauseFiveDigits", BarScreen::Pause, 50000, 12345, false},
                      BarCase{"PauseThreeDigits", BarScreen::Pause, 100, 0, true},
                      BarCase{"PauseNineDigits", BarScreen::Pause, 999999999, 999999999, false},
                      // Topic selection lays its row of topic pictures with the kit's table too.
                      BarCase{"TopicsFiveDigits", BarScreen::Topics, 123, 54321, true},
                      BarCase{"TopicsFourDigits", BarScreen::Topics, 9999, 1000, true},
                      BarCase{"TopicsNineDigits", BarScreen::Topics, 999999999, 999999999, false}),
    sltest::caseName);

TEST(BarRules, LargeAmountsKeepHalfTheBarUnlessTheyWouldReachTheNext) {
    // 5 digits of 23 × 28 in a 78-unit gap, slot 104, on a 42-unit bar: fitting
    // the gap would give 0.61, half the bar's height wins.
    EXPECT_FLOAT_EQ(kit::barDigitScale(0.6f, 115, 28, 78, 104, 42, true), 0.75f);
    // The base scale is already large enough: the gap shrinks it, still not below half the bar.
    EXPECT_FLOAT_EQ(kit::barDigitScale(2.0f, 69, 28, 78, 104, 42, true), 78 * 0.9f / 69);
    // Nine digits at half the bar would reach the next amount: the slot wins.
    EXPECT_FLOAT_EQ(kit::barDigitScale(0.2f, 207, 28, 78, 104, 42, true), 104.0f / 207);
    // Small amounts keep the base scale.
    EXPECT_FLOAT_EQ(kit::barDigitScale(0.6f, 23, 28, 78, 104, 42, false), 0.6f);
    EXPECT_FLOAT_EQ(kit::barAmountX(100, 20, 60), 140);
}

TEST(BarRules, AnAmountKeepsClearOfTheIcons) {
    // Icons 20 wide centred at 100 and 180, a gap of 60: the first amount's span is 110 + 3 to
    // 170 - 3; the last one may also take one icon's width beyond its gap.
    const kit::BarSpan first = kit::barAmountSpan(100, 20, 60, false);
    EXPECT_FLOAT_EQ(first.left, 113);
    EXPECT_FLOAT_EQ(first.right, 167);
    const kit::BarSpan last = kit::barAmountSpan(180, 20, 60, true);
    EXPECT_FLOAT_EQ(last.left, 193);
    EXPECT_FLOAT_EQ(last.right, 267);
    struct Case {
        const char* name;
        kit::BarSpan span;
        float cellX, width, x;
    } cases[] = {
        {"fits: the middle of the gap", first, 100, 54, 140},
        {"wider than 0.9 of the gap: clear of its icon", last, 180, 60, 223},
        {"as wide as the span", last, 180, 74, 230},
        {"wider than the span: centred on it", first, 100, 80, 140},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(kit::barAmountPlaceX(c.cellX, 20, 60, c.span, c.width), c.x) << c.name;
}

}  // namespace
}  // namespace game::testing
