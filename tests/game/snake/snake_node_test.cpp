// Board objects: picture rule, races, number labels and the cell grid.
#include <set>

#include "tests/game/snake/snake_fixture.h"

namespace game::testing {
namespace {

// Creates board objects directly from a topic, a kind and a number, then reads back their picture,
// race, labels and place. The fixture stages an empty scene instead of a level, so no ticks or
// spawning touch the objects. Cell size follows the stored skill level, which is why a case that
// wants another grid writes the skill before it creates its object.
class SnakeNodeTest : public SnakeLevelTest {
  protected:
    void SetUp() override {
        SnakeLevelTest::SetUp();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frames(1);
    }
    static std::string pictureOf(const SnakeNode* n) { return n->picture()->getDumpPicture(); }
};

// Picture and race do not simply follow the kind's digits: 18 shares the file of 17, 22 uses file
// 3 and 23 file 7, while kind 54 is race 5 and kind 55 is race 4.
TEST_F(SnakeNodeTest, PictureAndRaceByKind) {
    struct Case {
        int topic, kind;
        const char* picture;
        int race;
    } cases[] = {
        {2, 1, "eatSnakeImg/spHead2_1.png", 0},
        {2, 2, "eatSnakeImg/spHead2_3.png", 0},
        {1, 3, "eatSnakeImg/res2.png", 0},
        {1, 4, "eatSnakeImg/snakeNodeFiles4.png", 0},
        {1, 17, "eatSnakeImg/snakeNodeFiles17.png", 0},
        {1, 18, "eatSnakeImg/snakeNodeFiles17.png", 0},
        {1, 22, "eatSnakeImg/snakeNodeFiles3.png", 0},
        {1, 23, "eatSnakeImg/snakeNodeFiles7.png", 0},
        {1, 50, "eatSnakeImg/snakeNodeFiles50.png", 0},
        {1, 52, "eatSnakeImg/snakeNodeFiles52.png", 2},
        {1, 53, "eatSnakeImg/snakeNodeFiles53.png", 3},
        {1, 54, "eatSnakeImg/snakeNodeFiles54.png", 5},
        {1, 55, "eatSnakeImg/snakeNodeFiles55.png", 4},
        {1, 1001, "eatSnakeImg/boss/boss_1001.png", 1},
        {4, 5002, "eatSnakeImg/boss/boss_5002.png", 5},
    };
    for (const auto& c : cases) {
        auto node = SnakeNode::create(c.topic, c.kind, 0, context());
        ASSERT_NE(node, nullptr) << c.kind;
        EXPECT_EQ(pictureOf(node), c.picture) << c.kind;
        EXPECT_FALSE(node->picture()->isPlaceholder()) << c.kind;
        EXPECT_EQ(node->race(), c.race) << c.kind;
        // Headings are 0 to 3, so a new object faces none of them.
        EXPECT_EQ(node->direction(), 4);
        // The picture fills 90 % of a cell of a fresh board (6 columns of 80).
        EXPECT_FLOAT_EQ(node->cellWidth(), 80);
        EXPECT_NEAR(node->picture()->getBoundingBox().size.width, 72, 0.01) << c.kind;
        // Only a body segment has a counter (a boss of kind 5002 shows just its strength).
        EXPECT_EQ(node->counterLabel() != nullptr, c.kind == 2) << c.kind;
    }
    auto boss = SnakeNode::create(2, 3002, 105, context());
    ASSERT_NE(boss->numberLabel(), nullptr);
    // Counts labels alone, since a picture can hold other children, such as a time pickup's arrow.
    // The one found is the strength.
    int labels = 0;
    for (const auto& child : boss->picture()->getChildren())
        labels += dynamic_cast<engine::Label*>(child.get()) ? 1 : 0;
    EXPECT_EQ(labels, 1);
    EXPECT_TRUE(logged("boss raceID==5"));
    // Time pickups carry an arrow; only the one for more time points up.
    auto more = SnakeNode::create(1, 17, 0, context());
    auto less = SnakeNode::create(1, 18, 0, context());
    EXPECT_EQ(more->picture()->getChildren().front()->getDumpPicture(), "eatSnakeImg/num_Up.png");
    EXPECT_EQ(less->picture()->getChildren().front()->getDumpPicture(), "eatSnakeImg/num_Down.png");
}

TEST_F(SnakeNodeTest, NumbersShowInTheLowerRightCorner) {
    auto plain = SnakeNode::create(1, 5, 0, context());
    // A number of 0 gets no label at all, so null is the expected answer here.
    EXPECT_EQ(plain->numberLabel(), nullptr);
    auto seven = SnakeNode::create(1, 51, 7, context());
    ASSERT_NE(seven->numberLabel(), nullptr);
    EXPECT_EQ(seven->numberLabel()->getString(), "7");
    EXPECT_EQ(seven->numberLabel()->getTag(), 7);
    // The label's lower right corner sits on the picture's, so a longer number grows leftwards
    // over the picture.
    EXPECT_EQ(seven->numberLabel()->getAnchorPoint(), engine::Vec2(1, 0));
    engine::Size ps = seven->picture()->getContentSize();
    EXPECT_EQ(seven->numberLabel()->getPosition(), engine::Vec2(ps.width, 0));
    EXPECT_NEAR(seven->numberLabel()->getBoundingBox().size.height, ps.height / 4, 0.01);
    seven->setNumber(12);
    // The label is read after both calls, so this does not tell which of them redraws it.
    seven->updateRandomDigits();
    EXPECT_EQ(seven->numberLabel()->getString(), "12");
}

TEST_F(SnakeNodeTest, ChampionsDrawTheirLooksAndStrength) {
    std::set<std::string> looks;
    for (int i = 0; i < 200; ++i) {
        int kind = 19 + i % 3;
        auto champion = SnakeNode::create(3, kind, 0, context());
        std::string p = pictureOf(champion);
        looks.insert(p);
        // Character 22 is the first digit after "boss_", so boss_3001 gives 3. That digit is also
        // the race, except that 1 means race 0.
        int d = p == "eatSnakeImg/boss/boss_5002.png" ? 5 : p[22] - '0';
        EXPECT_EQ(champion->race(), d == 1 ? 0 : d) << p;
        // Kind 19 in topic 3 starts at 2 * 20 + 30 = 70 and so draws 70 to 89; kind 21 draws 110
        // to 129.
        int base = (kind - 17) * 20 + 3 * 10;
        EXPECT_GE(champion->number(), base);
        EXPECT_LT(champion->number(), base + 20);
        EXPECT_EQ(champion->numberLabel()->getString(), std::to_string(champion->number()));
    }
    EXPECT_EQ(looks, (std::set<std::string>{
                         "eatSnakeImg/boss/boss_1001.png", "eatSnakeImg/boss/boss_2001.png",
                         "eatSnakeImg/boss/boss_3001.png", "eatSnakeImg/boss/boss_4001.png",
                         "eatSnakeImg/boss/boss_5002.png"}));
}

TEST_F(SnakeNodeTest, CellsAreAddressedColumnFirst) {
    store().setInt(keys::skillLevel(1, 1, 2), 5);  // 7 columns
    auto node = SnakeNode::create(1, 5, 0, context());
    float c = 480.0f / 7;
    node->setPositionRC(0, 0);
    EXPECT_EQ(node->getPosition(), engine::Vec2(c / 2, c / 2));
    // Column and row differ so that swapped arguments would show. With cells of about 68.57 the
    // centre lies at x = 240 and y = 377.14.
    node->setPositionRC(3, 5);
    EXPECT_EQ(node->column(), 3);
    EXPECT_EQ(node->row(), 5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 3 * c + c / 2);
    EXPECT_FLOAT_EQ(node->getPositionY(), 5 * c + c / 2);
}

}  // namespace
}  // namespace game::testing
