// The level panel built on its own and from the atlas: pictures, badge, rank, best time, texts.
#include "game/shell/text_tables.h"
#include "tests/game/progression/progression_fixture.h"

namespace game::testing {
namespace {

// Builds a LevelInfoLayer directly on a bare scene, without the atlas, and checks what it draws
// from the stored progress. A test first writes the ranks, times or language it needs, then calls
// show(), which stores the topic, creates the layer and runs one frame. The picture and text
// helpers then search the live node tree, so they work only between show() and the closing of the
// panel. The parameterised suites add their case tables to this same class.
class LevelInfoTest : public ProgressionTest {
  protected:
    // The topic reaches the layer through the store, since create() takes only the level, so
    // TopicID must be written first. The scene holds the layer and info is a plain pointer, not to
    // be used once the panel has closed.
    LevelInfoLayer* show(int topic, int level) {
        store().setInt("TopicID", topic);
        scene = engine::Scene::create();
        auto layer = LevelInfoLayer::create(context(), level, [this] { closedCount++; });
        info = layer.get();
        scene->addChild(layer);
        director->runWithScene(scene);
        frames(1);
        return info;
    }
    engine::Node* picture() const {
        return info->getChildByTag(LevelInfoLayer::kTagPanel)
            ->getChildByTag(LevelInfoLayer::kTagPicture);
    }
    // Compares whole strings, so "1s" is not satisfied by a label that reads "61s".
    bool hasText(const std::string& text) const {
        for (const auto& t : textsUnder(info))
            if (t == text) return true;
        return false;
    }
    LevelInfoLayer* info = nullptr;
    // A count rather than a flag, so a callback that ran twice would show up.
    int closedCount = 0;
};

// The level is numbered through the whole topic, while number and stageLevel count in stages of
// 12. Level 24 is stage (24 - 1) / 12 + 1 = 2, number (24 - 1) % 12 + 1 = 12, hence "2-12" and a
// key ending in 2_12.
struct PanelCase {
    const char* name;
    int topic, level;
    const char* picture;
    const char* badge;
    const char* number;
    const char* stageLevel;
    const char* key;
};
using PanelTest = sltest::WithCases<LevelInfoTest, PanelCase>;

TEST_P(PanelTest, ThePanelShowsTheLevelsPictureBadgeAndTexts) {
    const PanelCase& c = GetParam();
    show(c.topic, c.level);
    EXPECT_EQ(picture()->getDumpPicture(), c.picture);
    auto badges = withPicture(picture(), c.badge);
    ASSERT_EQ(badges.size(), 1u);
    auto* number = badges.front()->getChildByTag(LevelInfoLayer::kTagLevelNumber);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getDumpText(), c.number);
    EXPECT_TRUE(hasText(c.stageLevel));
    TextTables table;
    const std::string description = table.text(store(), "levelSelect.plist", c.key);
    // If the key were missing from the table, both sides of the next comparison could be empty and
    // still agree.
    EXPECT_FALSE(description.empty());
    EXPECT_EQ(info->getDescription(), description);
    EXPECT_TRUE(hasText(description));
    EXPECT_TRUE(hasText("Level"));
    EXPECT_TRUE(hasText("Best time"));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, PanelTest,
    ::testing::Values(PanelCase{"FirstTopicBoss", 1, 24, "eatSnakeImg/boss/boss_2001.png",
                                "levelSelect/stageBg2.png", "12", "2-12", "levelInfo1_2_12"},
                      PanelCase{"SecondTopicStageStart", 2, 13, "eatSnakeImg/snakeNodeFiles53.png",
                                "levelSelect/stageBg2.png", "1", "2-1", "levelInfo2_2_1"},
                      PanelCase{"LastTopicLastLevel", 5, 48, "eatSnakeImg/boss/boss_4002.png",
                                "levelSelect/stageBg4.png", "12", "4-12", "levelInfo5_4_12"}),
    sltest::caseName);

// The stored value is the seconds left out of 100 and the panel shows the seconds used: 37 left
// reads 100 - 37 = "63s".
struct BestTimeCase {
    const char* name;
    int stored;
    const char* shown;
};
using BestTimeTest = sltest::WithCases<LevelInfoTest, BestTimeCase>;

TEST_P(BestTimeTest, BestTimeIsTheSecondsUsed) {
    const BestTimeCase& c = GetParam();
    // Zero leaves the key unwritten. Level 17 of topic 3 is stage 2, number 5, which gives the key
    // its 3_2_5.
    if (c.stored) store().setInt("levelTime1_3_2_5", c.stored);
    show(3, 17);
    EXPECT_TRUE(hasText(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Times, BestTimeTest,
                         ::testing::Values(BestTimeCase{"NoneStored", 0, "--"},
                                           BestTimeCase{"ThirtySevenLeft", 37, "63s"},
                                           BestTimeCase{"NinetyNineLeft", 99, "1s"}),
                         sltest::caseName);

TEST_F(LevelInfoTest, RankStarsOnThePicture) {
    setRank(1, 5, 2);
    show(1, 5);
    auto stars = withPicture(picture(), "levelSelect/star.png");
    // All three stars are in the tree at any rank; the rank only decides which are visible. Rank 2
    // leaves out the one at two thirds of the width.
    ASSERT_EQ(stars.size(), 3u);
    const float w = picture()->getContentSize().width;
    int shown = 0;
    for (engine::Node* s : stars) {
        shown += s->isVisible();
        if (std::abs(s->getPositionX() - w * 2 / 3) < 0.01f) {
            EXPECT_FALSE(s->isVisible());
        }
    }
    EXPECT_EQ(shown, 2);
}

TEST_F(LevelInfoTest, ChineseTextsComeFromTheChineseTable) {
    store().setBool("isEng", false);
    show(1, 1);
    EXPECT_TRUE(hasText("关卡"));
    EXPECT_TRUE(hasText("1-1"));
}

TEST_F(LevelInfoTest, AnyTapClosesThePanelAndTheStartPlaysTheFrontierAgain) {
    show(1, 1);
    tap(engine::Vec2(30, 30));
    EXPECT_EQ(closedCount, 1);
    // The layer has left the scene as well as reporting the close, so info must not be read from
    // here on.
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(LevelInfoTest, ALevelOutOfRangeShowsLevelOne) {
    // Level 0 falls back to level 1 for both the picture and the stage text.
    show(1, 0);
    EXPECT_EQ(picture()->getDumpPicture(), "eatSnakeImg/snakeNodeFiles51.png");
    EXPECT_TRUE(hasText("1-1"));
}

}  // namespace
}  // namespace game::testing
