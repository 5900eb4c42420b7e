// Spawning through the real scene: counts per pass, lesson levels, the single boss, life spans.
#include <set>
#include <utility>

#include "game/snake/snake_rules.h"
#include "tests/game/snake/board_tags.h"
#include "tests/game/snake/snake_fixture.h"

namespace game::testing {
namespace {

// A pass draws how many it places first: low + draw % (high − low + 1).
struct PassCase {
    // present is the number of objects already on the board, and low and high bound what one pass
    // may add.
    int present, low, high;
};
using SpawnPassTest = sltest::WithCases<SnakeLevelTest, PassCase>;

TEST_P(SpawnPassTest, PlacesByHowFullTheBoardIs) {
    const PassCase& c = GetParam();
    start(1, 20);  // n = 5
    auto pass = [&](int32_t draw) {
        clearBoard();
        for (int i = 0; i < c.present; ++i) put(5, 0, 1, 3);
        scriptDraws({draw});
        layer->newObj();
        int added = int(objects().size()) - c.present;
        EXPECT_EQ(int(layer->board().freeCells.size()), 16 - added);
        return added;
    };
    if (c.high == 0 && c.low == 0) {
        // A full board draws nothing at all.
        EXPECT_EQ(pass(3), 0);
        EXPECT_EQ(random->pending(), 1u);
        return;
    }
    for (int count = c.low; count <= c.high; ++count) {
        EXPECT_EQ(pass(count - c.low), count) << c.present;
        EXPECT_EQ(random->pending(), 0u);
    }
    EXPECT_EQ(pass(c.high - c.low + 1), c.low) << "the draw wraps, " << c.present;
}

INSTANTIATE_TEST_SUITE_P(Bands, SpawnPassTest,
                         ::testing::Values(PassCase{0, 1, 4}, PassCase{1, 1, 4}, PassCase{2, 0, 2},
                                           PassCase{3, 0, 1}, PassCase{5, 0, 1},
                                           PassCase{6, 0, 0}));

struct LessonCase {
    int level, tag;
};
using LessonTest = sltest::WithCases<SnakeLevelTest, LessonCase>;

TEST_P(LessonTest, TopicOneLessonsSpawnOneKind) {
    const LessonCase& c = GetParam();
    start(1, c.level);
    for (int pass = 0; pass < 10; ++pass) {
        clearBoard();
        clock->advance(1);
        layer->newObj();
        for (const auto& o : objects()) EXPECT_EQ(o.tag, c.tag) << c.level;
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, LessonTest,
                         ::testing::Values(LessonCase{1, kGoldPickupTag},
                                           LessonCase{2, kGoldPickupTag},
                                           LessonCase{3, kSoldierPickupTag},
                                           LessonCase{4, kSoldierPickupTag}));

TEST_F(SnakeLevelTest, BossLevelPlacesOneBossOnly) {
    start(2, 24, false);
    auto bosses = [this] {
        int n = 0;
        for (const auto& o : objects()) n += snake::isBossTag(o.tag) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(bosses(), 1);
    EXPECT_TRUE(layer->board().bossSpawned);
    const snake::BoardObject* boss = nullptr;
    const auto onBoard = objects();
    for (const auto& o : onBoard)
        if (snake::isBossTag(o.tag)) boss = &o;
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->kind, 3002);
    EXPECT_EQ(boss->value, 160);
    EXPECT_EQ(boss->race, 3);
    for (int pass = 0; pass < 20; ++pass) {
        clock->advance(1);
        layer->newObj();
    }
    EXPECT_EQ(bosses(), 1);
}

TEST_F(SnakeLevelTest, PickupsLeaveAfterTheirLifeSpan) {
    start(1, 1);
    clock->advance(3);
    layer->newObj();
    ASSERT_FALSE(objects().empty());
    seconds(5.9);
    EXPECT_FALSE(objects().empty());  // at least 3 + 2 + 1 seconds
    seconds(7.3);
    EXPECT_TRUE(objects().empty());  // at most 10 + 2 + 1 seconds
    EXPECT_EQ(layer->board().freeCells.size(), 16u);
    // Every cell came back once: no duplicates.
    std::set<std::pair<int, int>> cells;
    for (auto p : layer->board().freeCells) cells.insert({int(p.x), int(p.y)});
    EXPECT_EQ(cells.size(), 16u);
}

// Each pass reseeds with the clock's second, after which the low bits of every
// draw follow that second's last two bits. A pass that places one object must
// still offer soldiers and enemies alike, whatever the second.
TEST_F(SnakeLevelTest, SingleObjectPassesOfferBothKindsOnEverySecond) {
    start(2, 20);  // n = 5; d < 75 in 55 of 80 draws
    const int soldierTag = snake::tagOfKind(3);
    const int enemyTag = snake::tagOfKind(layer->levelTerms().enemyID);
    const int64_t first = clock->nowSeconds() + 1;
    for (int64_t residue = 0; residue < 4; ++residue) {
        std::set<int> offered;
        // Twelve seconds of this residue: 48 s of clock, under half a level.
        for (int64_t k = 0; k < 12; ++k) {
            clock->set(first + (residue - first % 4 + 4) % 4 + 4 * k);
            // Every band of the count draw: 0 … 5 objects already on the board.
            for (int present = 0; present <= 5; ++present) {
                clearBoard();
                for (int i = 0; i < present; ++i) put(5, 0, 1, 3);
                layer->newObj();
                if (int(objects().size()) <= present) continue;
                if (int(objects().size()) == present + 1) offered.insert(objects().back().tag);
            }
        }
        EXPECT_TRUE(offered.count(soldierTag)) << "second % 4 == " << residue;
        EXPECT_TRUE(offered.count(enemyTag)) << "second % 4 == " << residue;
    }
}

// The kind's halves and the stage's list take the high bits of their draw: a
// draw of 1 is the first choice, not the second.
TEST_F(SnakeLevelTest, KindChoicesTakeTheDrawsHighBits) {
    start(2, 10);  // d = 10 + x % 90; stage 1's list of ten kinds
    constexpr int32_t kTop = 0x7FFFFFFF;
    struct Case {
        int32_t difficulty, choice;
        int kind;
    } cases[] = {
        {0, 1, 3},          {0, (1 << 30) - 1, 3}, {0, 1 << 30, layer->levelTerms().enemyID},
        {65, 1, 4},         {65, kTop, 18},        {87, 1, 23},
        {87, (1 << 30), 12}};
    for (const Case& c : cases) {
        clearBoard();
        scriptDraws({0, c.difficulty, c.choice});  // one object
        layer->newObj();
        ASSERT_EQ(objects().size(), 1u);
        EXPECT_EQ(objects()[0].tag, snake::tagOfKind(c.kind)) << c.difficulty << " " << c.choice;
    }
}

// With three objects on the 4 x 4 board a pass places at most one. Over a
// level's passes, two seconds apart, both kinds come on either parity of the
// start second.
TEST_F(SnakeLevelTest, CrowdedBoardOffersBothKindsOnEitherStartParity) {
    start(2, 20);
    const int soldierTag = snake::tagOfKind(3);
    const int enemyTag = snake::tagOfKind(layer->levelTerms().enemyID);
    for (int64_t parity = 0; parity < 2; ++parity) {
        int64_t second = clock->nowSeconds() + 1;
        if (second % 2 != parity) ++second;
        std::set<int> offered;
        for (int pass = 0; pass < 25; ++pass, second += 2) {
            clock->set(second);
            clearBoard();
            for (int i = 0; i < 3; ++i) put(5, 0, 1, 3);
            layer->newObj();
            if (objects().size() == 4u) offered.insert(objects().back().tag);
        }
        EXPECT_TRUE(offered.count(soldierTag)) << "start parity " << parity;
        EXPECT_TRUE(offered.count(enemyTag)) << "start parity " << parity;
    }
}

TEST_F(SnakeLevelTest, PassesInOneSecondDrawAlike) {
    start(1, 30);
    layer->newObj();
    std::vector<int> first;
    for (const auto& o : objects()) first.push_back(o.tag);
    clearBoard();
    layer->newObj();
    std::vector<int> second;
    for (const auto& o : objects()) second.push_back(o.tag);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace game::testing
