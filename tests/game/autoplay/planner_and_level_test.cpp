// The bot's look-ahead and the real level play the same moves on the same scripted board and
// must end in the same place: snake, counters, missions, the objects used up and what stands.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "game/autoplay/bot_planner.h"
#include "game/snake/board_rules.h"
#include "game/snake/snake_rules.h"
#include "tests/game/snake/snake_fixture.h"

namespace game::testing {
namespace {

constexpr int U = snake::kUp, D = snake::kDown, L = snake::kLeft, R = snake::kRight;

struct Put {
    int kind, value, column, row;
};

// A 4 × 4 board (columns 1 … 4, rows 3 … 6), no draw on the way: no elf, no hidden box, no
// topic 2, no dark drain, at most one fight (a second would bring the kit's combo bonus).
struct Scripted {
    const char* name;
    int topic, level, attackSkill;
    int column, row;  // the head, still until the first move
    int soldiers, gold;
    std::vector<Put> objects;
    std::vector<int> moves;
};

using PlannerAndLevelTest = sltest::WithCases<SnakeLevelTest, Scripted>;

// What stands on each cell: kind and number, with a topic-3 foe's soldier pickup as the level
// makes it (a new object on the same cell).
using Standing = std::map<std::pair<int, int>, std::pair<int, int>>;

TEST_P(PlannerAndLevelTest, OneLookAheadEndsWhereTheLevelDoes) {
    const Scripted& c = GetParam();
    store().setInt(keys::skillLevel(1, c.topic, 4), c.attackSkill);
    start(c.topic, c.level);
    ASSERT_EQ(layer->geometry().cells, 5);
    layer->placeHead(c.column, c.row, snake::kStill);
    for (const Put& p : c.objects) put(p.kind, p.value, p.column, p.row);
    layer->layScripted({.soldiers = c.soldiers, .gold = c.gold});
    layer->start();

    autoplay::BoardView view;
    view.board = layer->board();
    view.seen.assign(view.board.objects.size(), autoplay::Sighting{});
    const autoplay::Foresight f = autoplay::foresee(view, c.moves);

    for (int move : c.moves) {
        if (layer->hasEnded()) break;
        layer->queueTurn(move);
        ticks(1);
    }
    const snake::Board after = layer->board();
    bool allDone = true;
    for (size_t i = 1; i <= 4; ++i) allDone = allDone && after.missions.done[i];
    const bool won = layer->hasEnded() && allDone;
    EXPECT_EQ(f.won, won);
    EXPECT_EQ(f.dead, layer->hasEnded() && !won);
    if (layer->hasEnded()) return;  // a lost level's counters are the results board's

    EXPECT_EQ(f.head.column, after.head.column);
    EXPECT_EQ(f.head.row, after.head.row);
    ASSERT_EQ(f.body.size(), after.body.size());
    for (size_t i = 0; i < f.body.size(); ++i) {
        EXPECT_EQ(f.body[i].column, after.body[i].column) << "segment " << i;
        EXPECT_EQ(f.body[i].row, after.body[i].row) << "segment " << i;
        EXPECT_EQ(f.body[i].heading, after.body[i].heading) << "segment " << i;
    }
    EXPECT_EQ(f.tally.soldiers, after.tally.soldiers);
    EXPECT_EQ(f.tally.gold, after.tally.gold);
    EXPECT_EQ(f.tally.enemyBeaten, after.tally.enemyBeaten);
    EXPECT_EQ(f.tally.bossBeaten, after.tally.bossBeaten);
    EXPECT_EQ(f.missions.done, after.missions.done);
    // The bar runs on the kit's own schedule beside the tick.
    EXPECT_NEAR(f.tally.timeLeft, after.tally.timeLeft, 0.5);

    // Let the fights' rocking end (the look-ahead sees a foe rise or turn at once).
    layer->unschedule("gameLogic");
    seconds(1.1);
    Standing expected, standing;
    for (size_t i = 0; i < view.board.objects.size(); ++i) {
        const snake::BoardObject& o = view.board.objects[i];
        if (!f.usedUp[i]) expected[{o.column, o.row}] = {f.kinds[i], f.values[i]};
    }
    for (const snake::BoardObject& o : layer->board().objects) {
        if (o.tag >= 0) standing[{o.column, o.row}] = {o.kind, o.value};
    }
    EXPECT_EQ(expected, standing);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PlannerAndLevelTest,
    ::testing::Values(
        // Gold, soldiers 30, a trap and gold 30 in a row; the body grows as the army does.
        Scripted{"PickupsAndGrowth",
                 1,
                 5,
                 0,
                 1,
                 3,
                 0,
                 0,
                 {{5, 0, 1, 4}, {4, 0, 1, 5}, {9, 0, 2, 5}, {6, 0, 3, 5}},
                 {U, U, R, R, D}},
        // A fight the army pays for, with the attack's refund; the body shrinks after it.
        Scripted{"AFightItPaysFor", 1, 5, 4, 2, 4, 30, 0, {{51, 12, 2, 5}}, {U, L, D, D}},
        Scripted{"AFightTooDear", 1, 5, 0, 2, 4, 5, 0, {{51, 20, 2, 5}}, {U, L}},
        // An undead hit hard enough rises with 30 % of the blow.
        Scripted{"TheUndeadRises", 1, 25, 4, 2, 4, 100, 0, {{53, 20, 2, 5}}, {U, R, D}},
        // Topic 3 turns the beaten foe into a soldier pickup on its cell.
        Scripted{"TopicThreeTurnsTheBeaten", 3, 5, 0, 2, 4, 100, 0, {{50, 33, 2, 5}}, {U, R, D}},
        // The level sees the drawn head leave, a tick after its cell has.
        Scripted{"OffTheEdge", 1, 5, 0, 1, 4, 0, 0, {}, {L, L}},
        // Two segments behind a head going up; turning back bites the second.
        Scripted{"IntoItsOwnBody", 1, 5, 0, 2, 3, 20, 0, {}, {U, U, D}},
        // Level 2 wants 30 gold: the third piece does it, and the next tick wins.
        Scripted{"TheLastMissionWins",
                 1,
                 2,
                 0,
                 2,
                 4,
                 0,
                 0,
                 {{5, 0, 2, 5}, {5, 0, 2, 6}, {5, 0, 3, 6}},
                 {U, U, R, D, D}},
        Scripted{"TimePickups", 1, 5, 0, 2, 4, 0, 0, {{18, 0, 2, 5}, {17, 0, 3, 5}}, {U, R, D}}),
    sltest::caseName);

}  // namespace
}  // namespace game::testing
