// Card stars, the stage's star bar and its reward boxes on the real atlas.
#include <climits>

#include "engine/nodes/progress_timer.h"
#include "game/kit/torvin_func.h"
#include "game/progression/level_card.h"
#include "tests/game/progression/progression_fixture.h"

namespace game::testing {
namespace {

// Checks how stored ranks become stars on the cards, a total and bar for the stage, and reward
// boxes that pay out once. Each test seeds the store first, mostly through wonWithRanks(), and
// then opens the atlas, which builds its page from those values. Taps on the boxes then change the
// resource balance and the stored box flag, and the helpers look the nodes up again on each call,
// so they stay valid after a page change.
class LevelRewardsTest : public ProgressionTest {
  protected:
    // Levels first … first + ranks.size() − 1 won with these ranks; the next is the frontier.
    void wonWithRanks(int first, std::vector<int> ranks) {
        // For example, first 25 with four ranks wins levels 25 to 28 of topic 1 and puts the
        // frontier at 29, so the atlas opens on page 3.
        int level = first;
        for (int r : ranks) {
            finish(1, level);
            setRank(1, level, r);
            ++level;
        }
        // A topic ends at level 48, so winning the last one keeps the frontier there instead of
        // moving it to 49.
        store().setInt("LevelStart_1_1", level > 48 ? 48 : level);
    }
    // The boxes lie one level below the cards layer's own children, so the search goes through
    // each child. The cast relies on these tags being used for menu items alone.
    engine::MenuItem* box(int i) const {
        for (const auto& child : atlas->getCardsLayer()->getChildren()) {
            if (auto* item = child->getChildByTag(LevelSelect::kTagBoxBase + i))
                return static_cast<engine::MenuItem*>(item);
        }
        return nullptr;
    }
    // A null result means the box is not lit. The box itself must exist, because it is used
    // without a check.
    engine::Node* glow(int i) const {
        return box(i)->getChildByTag((LevelSelect::kTagBoxBase + i) * LevelSelect::kBoxGlowFactor);
    }
    // A failed ASSERT cannot return from a function that yields a value, so a missing bar is
    // reported by EXPECT and answered with -1, which matches no expected percentage.
    float barPercent() const {
        auto bars = ofClass(atlas->getCardsLayer(), "ProgressTimer");
        EXPECT_EQ(bars.size(), 1u);
        return bars.empty() ? -1
                            : static_cast<engine::ProgressTimer*>(bars.front())->getPercentage();
    }
    std::string starTotal() const {
        return atlas->getCardsLayer()->getChildByTag(LevelSelect::kTagStarTotal)->getDumpText();
    }
    engine::Node* tip() const { return atlas->getChildByTag(LevelSelect::kTagTip); }
};

TEST_F(LevelRewardsTest, ElevenStarsAreNotEnoughForTheFirstBox) {
    store().setInt("Res1_Game1", 500);
    // 3 + 3 + 3 + 2 = 11 stars, one short of the first box. The bar shows whole percents: 11 * 100
    // / 36 is 30.
    wonWithRanks(1, {3, 3, 3, 2});
    openAtlas();
    EXPECT_EQ(starTotal(), "11/36");
    EXPECT_FLOAT_EQ(barPercent(), 30);
    EXPECT_EQ(glow(1), nullptr);
    tapNode(box(1));
    ASSERT_NE(tip(), nullptr);
    EXPECT_EQ(tip()->getDumpText(), "not enough stars");
    EXPECT_EQ(store().resource(1), 500);
    EXPECT_TRUE(box(1)->isEnabled());
    // An unclaimed box reads as true, so the refused tap must not have stored false.
    EXPECT_TRUE(store().getBool("rewardBox_1_1_1", true));
    seconds(1.5);
    EXPECT_EQ(tip(), nullptr);
}

struct FirstBoxCase {
    const char* name;
    int firstLevel;
    int stage;
};
using FirstBoxTest = sltest::WithCases<LevelRewardsTest, FirstBoxCase>;

TEST_P(FirstBoxTest, TwelveStarsPayTheFirstBoxOnce) {
    const FirstBoxCase& c = GetParam();
    store().setInt("Res1_Game1", 250);
    // Four ranks of 3 make exactly the 12 stars needed, and 12 * 100 / 36 gives 33 on the bar.
    wonWithRanks(c.firstLevel, {3, 3, 3, 3});
    openAtlas();
    ASSERT_EQ(atlas->getCurrentPage(), c.stage);
    EXPECT_FLOAT_EQ(barPercent(), 33);
    ASSERT_NE(glow(1), nullptr);
    EXPECT_EQ(glow(2), nullptr);
    EXPECT_EQ(glow(1)->getLocalZOrder(), -1);

    tapNode(box(1));
    // The first box pays 1000 times the stage number, so stage 3 takes the balance from 250 to
    // 3250.
    EXPECT_EQ(store().resource(1), 250 + 1000 * c.stage);
    EXPECT_FALSE(box(1)->isEnabled());
    EXPECT_EQ(glow(1), nullptr);
    const std::string key = keys::rewardBox(1, c.stage, 1);
    // With true as the default, only a false that was really written passes.
    EXPECT_FALSE(store().getBool(key, true));
    EXPECT_NE(atlas->getKit()->getChildByTag(TorvinFunc::kTagTipImgNum), nullptr);

    // A claimed box ignores taps, and stays claimed over a page change.
    seconds(1.0);
    tapNode(box(1));
    EXPECT_EQ(store().resource(1), 250 + 1000 * c.stage);
    // Going forward and back shows the same stage again, so the claimed state has to come from the
    // store.
    atlas->menuNextCallback();
    atlas->menuLastCallback();
    EXPECT_FALSE(box(1)->isEnabled());
    EXPECT_EQ(glow(1), nullptr);
    tapNode(box(1));
    EXPECT_EQ(store().resource(1), 250 + 1000 * c.stage);
    // Box 2 still says there are not enough stars.
    tapNode(box(2));
    ASSERT_NE(tip(), nullptr);
    EXPECT_EQ(store().resource(1), 250 + 1000 * c.stage);
}

INSTANTIATE_TEST_SUITE_P(Stages, FirstBoxTest,
                         ::testing::Values(FirstBoxCase{"StageOne", 1, 1},
                                           FirstBoxCase{"StageThree", 25, 3}),
                         sltest::caseName);

TEST_F(LevelRewardsTest, AllThirtySixStarsFillTheBarAndLightEveryBox) {
    wonWithRanks(1, std::vector<int>(12, 3));
    store().setInt("LevelStart_1_1", 12);  // a replay keeps page 1 on show
    openAtlas();
    EXPECT_EQ(starTotal(), "36/36");
    EXPECT_FLOAT_EQ(barPercent(), 100);
    for (int i = 1; i <= 3; ++i) EXPECT_NE(glow(i), nullptr) << i;
    tapNode(box(3));
    // Box 3 can be claimed before box 1: it pays 3000, loses its own glow and leaves box 1 lit.
    EXPECT_EQ(store().resource(1), 3000);
    EXPECT_NE(glow(1), nullptr);
    EXPECT_EQ(glow(3), nullptr);
}

TEST_F(LevelRewardsTest, AClaimSaturatesAtTheTopOfTheRange) {
    // Only 400 below the limit, so adding 1000 would overflow an int. The balance stops at INT_MAX
    // and the box still counts as claimed.
    store().setInt("Res1_Game1", INT_MAX - 400);
    wonWithRanks(1, {3, 3, 3, 3});
    openAtlas();
    tapNode(box(1));
    EXPECT_EQ(store().resource(1), INT_MAX);
    EXPECT_FALSE(store().getBool("rewardBox_1_1_1", true));
}

TEST_F(LevelRewardsTest, DamagedRanksCountAsThreeStarsAtMost) {
    // Each 50 counts as 3 and the -7 as 0, which gives 12. Subtracting the -7 would give 5.
    wonWithRanks(1, {50, 50, 50, 50, -7});
    openAtlas();
    EXPECT_EQ(starTotal(), "12/36");
    EXPECT_NE(glow(1), nullptr);
    EXPECT_EQ(glow(2), nullptr);
}

TEST_F(LevelRewardsTest, ACardShowsItsRankAsStars) {
    wonWithRanks(1, {2, 0, 3});
    openAtlas();
    // Stars sit at a third, a half and two thirds of the card's width. Rank 2 lights the middle
    // and left ones, and the right one joins at rank 3.
    struct Case {
        int level;
        bool middle, left, right;
    } cases[] = {{1, true, true, false}, {2, false, false, false}, {3, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelCard* card = nullptr;
        for (const auto& k : atlas->getTouchableCards())
            if (k->getTag() == c.level) card = k.get();
        ASSERT_NE(card, nullptr);
        auto stars = withPicture(card, "levelSelect/star.png");
        ASSERT_EQ(stars.size(), 3u);
        const float w = card->getContentSize().width;
        for (engine::Node* star : stars) {
            EXPECT_EQ(star->getTag(), LevelSelect::kTagCardStar);
            const bool middle = std::abs(star->getPositionX() - w / 2) < 0.01f;
            const bool left = std::abs(star->getPositionX() - w / 3) < 0.01f;
            EXPECT_EQ(star->getLocalZOrder(),
                      middle ? LevelInfoLayer::kZStarMiddle : LevelInfoLayer::kZStarSide);
            // A star that is neither in the middle nor on the left is taken to be the right one.
            EXPECT_EQ(star->isVisible(), middle ? c.middle : (left ? c.left : c.right));
        }
    }
}

}  // namespace
}  // namespace game::testing
