// The bot's look-ahead on hand-made boards: the edge, its own body, traps, fights it would
// lose, the missions it goes for, and the taps that undo a confusion.
#include "game/autoplay/bot_planner.h"

#include <gtest/gtest.h>

#include "game/snake/board_rules.h"
#include "game/snake/snake_rules.h"

namespace game::autoplay {
namespace {

constexpr int kUp = 0, kDown = 1, kLeft = 2, kRight = 3;

// A piece on the cell x, y of the playable board (0 … size − 1 from its lower left).
snake::Piece at(int x, int y, int heading) {
    return {x + snake::kFirstColumn, y + snake::kFirstRow, heading};
}

// A 4 × 4 board of topic 1, level 5 (enemies 18, gold 36, army 18), time to spare.
BoardView board(int headX, int headY, int heading) {
    BoardView v;
    v.board.grid.cells = 5;
    v.board.topic = 1;
    v.board.level = 5;
    v.board.head = at(headX, headY, heading);
    v.board.missions.target = {0, 18, 36, 18, 0};
    v.board.missions.done = {false, false, false, false, true};
    v.board.started = true;
    return v;
}

snake::BoardObject object(int kind, int x, int y, int value = 0) {
    snake::BoardObject o;
    o.kind = kind;
    o.tag = snake::tagOfKind(kind);
    o.column = x + snake::kFirstColumn;
    o.row = y + snake::kFirstRow;
    o.value = value;
    o.race = snake::raceOfKind(kind);
    return o;
}

// Lays the objects on the view's board, each just seen.
void lay(BoardView& v, std::vector<snake::BoardObject> objects) {
    v.board.objects = std::move(objects);
    v.seen.assign(v.board.objects.size(), Sighting{});
    for (size_t i = 0; i < v.seen.size(); ++i)
        v.seen[i].mortal = !snake::isBossTag(v.board.objects[i].tag);
}

bool staysOnBoard(const BoardView& v, int move) {
    snake::Piece head = v.board.head;
    snake::stepPiece(head, move);
    return snake::isPlayableCell(v.board.grid.cells, head.column, head.row);
}

TEST(BotPlanner, NeverStepsOffTheBoardWhenAnotherMoveIsOpen) {
    struct Case {
        int x, y, heading;
    } cases[] = {{0, 0, kDown}, {3, 3, kUp}, {0, 3, kLeft}, {3, 0, kRight}, {0, 1, kLeft}};
    for (const auto& c : cases) {
        BoardView v = board(c.x, c.y, c.heading);
        Plan p = planMove(v);
        EXPECT_TRUE(staysOnBoard(v, p.move)) << c.x << "," << c.y << " moved " << p.move;
        for (int m = 0; m < 4; ++m) {
            if (!staysOnBoard(v, m)) {
                EXPECT_LT(p.scores[size_t(m)], -1e5) << m;
            }
        }
    }
}

TEST(BotPlanner, TurnsAwayFromItsOwnBodyAndFollowsItsTail) {
    // Head at (1,1) going left with the body curled round it: up is the body, left and
    // down lead on. Four segments of 10 soldiers each.
    BoardView v = board(1, 1, kLeft);
    v.board.tally.soldiers = 40;
    v.board.body = {at(2, 1, kLeft), at(2, 2, kDown), at(1, 2, kRight), at(0, 2, kRight)};
    Plan p = planMove(v);
    EXPECT_NE(p.move, kRight);  // back into the first segment
    EXPECT_NE(p.move, kUp);     // into the third
    EXPECT_LT(p.scores[kRight], -1e5);
    EXPECT_LT(p.scores[kUp], -1e5);
}

TEST(BotPlanner, GoesForTheGoldTheMissionWants) {
    BoardView v = board(1, 1, kUp);
    lay(v, {object(5, 3, 1)});  // gold 10, two cells to the right
    EXPECT_EQ(planMove(v).move, kRight);
    lay(v, {object(5, 1, 0)});  // right below
    EXPECT_EQ(planMove(v).move, kDown);
}

TEST(BotPlanner, StepsRoundATrapOnTheWayToAPickup) {
    // Gold two cells up, a trap on the straight way; the army and gold would be halved.
    BoardView v = board(1, 0, kUp);
    v.board.tally.soldiers = 8;
    v.board.tally.gold = 20;
    lay(v, {object(9, 1, 1), object(5, 1, 2)});
    Plan p = planMove(v);
    EXPECT_NE(p.move, kUp);
    EXPECT_GT(p.scores[size_t(p.move)], p.scores[kUp]);
}

TEST(BotPlanner, FightsOnlyWhatTheArmyCanPayFor) {
    // An enemy of strength 12 beside the head: with 5 soldiers the fight ends the level,
    // with 30 it pays the enemy mission.
    BoardView v = board(1, 1, kUp);
    lay(v, {object(51, 1, 2, 12)});
    v.board.tally.soldiers = 5;
    v.board.body = {at(1, 0, kUp)};
    Plan weak = planMove(v);
    EXPECT_NE(weak.move, kUp);
    EXPECT_LT(weak.scores[kUp], -1e5);

    v.board.tally.soldiers = 30;
    v.board.missions.done[3] = true;  // the army mission is behind it
    Plan strong = planMove(v);
    EXPECT_EQ(strong.move, kUp);
}

TEST(BotPlanner, LastMissionDoneIsWorthMoreThanAnything) {
    // Two gold left to win; a soldier pickup on the other side is no match for it.
    BoardView v = board(1, 1, kUp);
    v.board.level = 1;
    v.board.missions.target = {0, 0, 20, 0, 0};
    v.board.missions.done = {false, true, false, true, true};
    v.board.tally.gold = 18;
    lay(v, {object(5, 0, 1), object(3, 2, 1)});
    EXPECT_EQ(planMove(v).move, kLeft);
}

TEST(BotPlanner, TapsAgainstAConfusionSoTheMoveComesOutRight) {
    for (int mode = 1; mode <= 2; ++mode) {
        for (int move = 0; move < 4; ++move) {
            int tap = tapForMove(move, true, mode);
            EXPECT_EQ(snake::confusedHeading(tap, mode), move) << "mode " << mode;
            EXPECT_EQ(tapForMove(move, false, mode), move);
        }
    }
}

TEST(BotPlanner, ObjectsAgeOutAsTheirLifeSpanSays) {
    Sighting o;
    o.ageSeconds = 0;
    EXPECT_FLOAT_EQ(o.lifeAfter(0), 1.0f);  // at least 6 s on the board
    o.ageSeconds = 9.5f;                    // a wait of 7 … 10 s leaves it standing
    EXPECT_FLOAT_EQ(o.lifeAfter(0), 0.5f);
    EXPECT_FLOAT_EQ(o.lifeAfter(8), 0.0f);  // 13.5 s: gone whatever its wait
    o.mortal = false;
    EXPECT_FLOAT_EQ(o.lifeAfter(1000), 1.0f);
}

}  // namespace
}  // namespace game::autoplay
