// Pickups, fights and the race and topic powers through the real scene's collision check.
#include "engine/core/director.h"
#include "tests/game/snake/snake_fixture.h"

namespace game::testing {
namespace {

// Drives fights and pickups by hand: begin() stores the skills and starts the level, eat() puts an
// object on the head's cell and runs the collision check at once instead of waiting for a game
// tick. What a hit does immediately is read straight afterwards. What follows through actions,
// such as a pickup leaving or an undead rising, needs seconds() first, usually after stepAside().
// Draws are scripted just before the checkHit() that consumes them.
class SnakeHitTest : public SnakeLevelTest {
  protected:
    // Starts a level and arms collisions without moving the head.
    void begin(int topic, int level = 5, int attackSkill = 0, int goldSkill = 0) {
        // Both skills go into the store before start() builds the scene, so the level finds them
        // whenever it reads them. By the cases below, attack level 4 gives a share of 0.1 and
        // level 14 gives 0.35.
        store().setInt(keys::skillLevel(1, topic, 4), attackSkill);
        store().setInt(keys::skillLevel(1, topic, 3), goldSkill);
        start(topic, level);
        layer->start();
    }
    void eat(int kind, int value = 0) {
        putOnHead(kind, value);
        layer->checkHit();
    }
    // Later ticks must not fight the same object again while the head stands on it: the
    // test runs no more ticks, only the actions.
    void stepAside() { layer->unschedule("gameLogic"); }
    // Counts over the whole recorded log, so the number grows through a test: three pickups give
    // 3, not 1 after each.
    int effects(const std::string& file) const {
        int n = 0;
        for (const auto& c : audio->getCalls()) n += c.op == "playEffect" && c.path == file;
        return n;
    }
};

// A value of 0 falls back to the kind's own worth: 12 from the explicit value, then 10 more for
// kind 3 makes 22, then 30 for kind 4 makes 52. The waits let each eaten pickup leave the board,
// so the next check meets the new one alone.
TEST_F(SnakeHitTest, SoldierPickupsAddTheirWorth) {
    begin(2);
    eat(3, 12);
    EXPECT_EQ(layer->soldiers(), 12);
    seconds(0.5);
    eat(3);
    EXPECT_EQ(layer->soldiers(), 22);
    seconds(0.5);
    eat(4);
    EXPECT_EQ(layer->soldiers(), 52);
    EXPECT_EQ(effects("ResAudio/eff_get.mp3"), 3);
}

struct GoldCase {
    int topic, kind, expected;
};
using GoldTest = sltest::WithCases<SnakeHitTest, GoldCase>;

// Fractions are dropped, and the topic 1 power adds 30 points to the skill's 9 instead of
// compounding. Kind 5 is worth 10, so topic 1 pays 10 * 1.39 = 13.9, giving 13; compounding would
// reach 14. Kind 6 in topic 3 pays 30 * 1.09 = 32.7, giving 32.
TEST_P(GoldTest, WithBonusAndTopicOnePower) {
    const GoldCase& c = GetParam();
    begin(c.topic, 5, 0, 3);  // bonus 9 %
    eat(c.kind);
    EXPECT_EQ(layer->gold(), c.expected) << c.topic << " kind " << c.kind;
}

INSTANTIATE_TEST_SUITE_P(Pickups, GoldTest,
                         ::testing::Values(GoldCase{2, 5, 10}, GoldCase{1, 5, 13},
                                           GoldCase{2, 23, 109}, GoldCase{1, 23, 139},
                                           GoldCase{3, 6, 32}));

// Odd amounts round down: 7 becomes 3 and 9 becomes 4.
TEST_F(SnakeHitTest, TrapHalvesArmyAndGold) {
    begin(2);
    layer->layScripted({.soldiers = 7, .gold = 9});
    eat(9);
    EXPECT_EQ(layer->soldiers(), 3);
    EXPECT_EQ(layer->gold(), 4);
    EXPECT_EQ(effects("ResAudio/eff_over.wav"), 1);
}

TEST_F(SnakeHitTest, EatenPickupRisesAndFreesItsCell) {
    begin(2);
    // Taken before the pickup is placed, so the gain of one below is the net effect of placing and
    // eating it.
    size_t freeBefore = layer->board().freeCells.size();
    eat(5);
    // The eaten object is still listed while it rises; its cell is given back once it has gone.
    ASSERT_EQ(objects().size(), 1u);
    seconds(0.3);
    EXPECT_TRUE(objects().empty());
    ASSERT_EQ(layer->board().freeCells.size(), freeBefore + 1);
    float c = layer->geometry().cellWidth;
    const snake::FreeCell cell = layer->board().freeCells.back();
    // A free cell holds its corner, column * c, without the half cell that tapCell() adds to reach
    // the centre. The head's cell is read after the wait, so the head must not have changed cells
    // in those 0.3 seconds.
    EXPECT_NEAR(cell.x, head()->column() * c, 0.01);
    EXPECT_NEAR(cell.y, head()->row() * c, 0.01);
}

TEST_F(SnakeHitTest, ConfusionTogglesAndTimePickupsClamp) {
    begin(2);
    eat(12);
    EXPECT_TRUE(layer->effects().confused);
    seconds(0.5);
    eat(12);
    EXPECT_FALSE(layer->effects().confused);
    // Close enough to the limit that the time pickup would pass it: the result stops at 100.
    layer->layScripted({.timeLeft = 95});
    seconds(0.5);
    eat(17);
    EXPECT_FLOAT_EQ(layer->timeLeft(), 100);
    seconds(0.5);
    // Read after the wait, because the level's clock may have run during it.
    float before = layer->timeLeft();
    eat(18);
    EXPECT_FLOAT_EQ(layer->timeLeft(), before - 10);
}

TEST_F(SnakeHitTest, TurnsAndSpeedUp) {
    begin(2);
    // A known heading makes the first turn predictable. The second turn starts from the heading
    // the first one left, so the order of the two pickups matters.
    steerTo(snake::kUp);
    eat(15);
    EXPECT_EQ(head()->direction(), 2);
    seconds(0.5);
    eat(16);
    EXPECT_EQ(head()->direction(), 0);
    seconds(0.5);
    eat(10);
    EXPECT_TRUE(layer->effects().speedUpPending);
}

using HiddenBoxTest = sltest::WithCases<SnakeHitTest, bool>;

// A single draw settles both amounts: 6 doubles them and 5 halves them, with 7 gold halved down to
// 3.
TEST_P(HiddenBoxTest, DoublesOrHalves) {
    const bool win = GetParam();
    begin(2);
    layer->layScripted({.soldiers = 10, .gold = 7});
    scriptDraws({win ? 6 : 5});
    eat(14);
    EXPECT_EQ(layer->soldiers(), win ? 20 : 5);
    EXPECT_EQ(layer->gold(), win ? 14 : 3);
}

INSTANTIATE_TEST_SUITE_P(WinOrLose, HiddenBoxTest, ::testing::Bool());

struct FightCase {
    int kind, strength, attackSkill, soldiersLeft;
};
using FightTest = sltest::WithCases<SnakeHitTest, FightCase>;

// A fight costs the enemy's strength less the attack share of it: 20 - 2 = 18 at a share of 0.1.
// Against kind 55 the same share is added to the price, 20 + 2 = 22. Gold and the tally follow the
// enemy's full strength, whatever the soldiers paid.
TEST_P(FightTest, CostsSoldiersAndPaysGold) {
    const FightCase& c = GetParam();
    begin(1, 5, c.attackSkill);
    layer->layScripted({.soldiers = 100});
    eat(c.kind, c.strength);
    EXPECT_EQ(layer->soldiers(), c.soldiersLeft) << c.kind;
    // The kit's combo bonus is paid on top of the strength, so it is read back here instead of
    // being fixed in the cases.
    EXPECT_EQ(layer->gold(), c.strength + layer->getKit()->combo().bonus) << c.kind;
    EXPECT_EQ(layer->tally().enemyBeaten, c.strength);
}

INSTANTIATE_TEST_SUITE_P(
    Enemies, FightTest,
    ::testing::Values(FightCase{51, 20, 4, 100 - 18}, FightCase{55, 20, 4, 100 - 22},
                      FightCase{51, 20, 0, 80},
                      // attack 0.35 refunds 7 of 20 (a float 0.35 widened to double gives 6.99…)
                      FightCase{51, 20, 14, 100 - 13}));

// A lost fight pays no gold and adds nothing to the tally. The test calls checkSoldier() itself,
// since it runs no tick after the hit.
TEST_F(SnakeHitTest, EnemyStrongerThanTheArmyEndsTheLevel) {
    begin(1);
    layer->layScripted({.soldiers = 5});
    eat(51, 20);
    EXPECT_EQ(layer->gold(), 0);
    EXPECT_EQ(layer->tally().enemyBeaten, 0);
    layer->checkSoldier();
    EXPECT_TRUE(layer->hasEnded());
}

TEST_F(SnakeHitTest, ElfDodgesAndThePlayerStillPays) {
    begin(1, 13);
    layer->layScripted({.soldiers = 50});
    // A draw of 1 makes the elf dodge. The 20 soldiers are spent all the same, and the dodge flag
    // is down again by the time checkHit() returns.
    scriptDraws({1});
    SnakeNode* elf = putOnHead(52, 20);
    layer->checkHit();
    EXPECT_EQ(layer->soldiers(), 30);
    EXPECT_EQ(layer->gold(), 0);
    EXPECT_FALSE(layer->effects().dodged);
    ASSERT_EQ(objects().size(), 1u);
    EXPECT_EQ(elf->getNumberOfRunningActions(), 0u);  // the elf stays
}

TEST_F(SnakeHitTest, UndeadRisesWithAThirdOfTheBlow) {
    begin(1, 25);
    layer->layScripted({.soldiers = 100});
    auto* undead = putOnHead(53, 20);
    layer->checkHit();
    stepAside();
    seconds(1.1);
    // The undead returns with three tenths of the blow, 20 * 0.3 = 6, and the stored blow is
    // cleared once it has risen.
    EXPECT_EQ(undead->number(), 6);
    EXPECT_EQ(undead->lastHitPower(), 0);
    EXPECT_EQ(undead->numberLabel()->getString(), "6");
}

// Attack 0.35: 20 soldiers strike 20 + 7; an undead of 20 takes a blow of 27 and rises with 8.
TEST_F(SnakeHitTest, AttackSharesAreWholeWhereTheSumIsWhole) {
    begin(2, 5, 14);
    layer->layScripted({.soldiers = 20});
    auto* enemy = putOnHead(51, 40);
    layer->elvesStrike(enemy);
    // 40 - 27 = 13. If the share of 7 came out as 6.99 and were cut to 6, the enemy would keep 14
    // and the gold would be 26. The strike pays for the damage done although the enemy still
    // stands.
    EXPECT_EQ(enemy->number(), 13);
    EXPECT_EQ(layer->gold(), 27);
}

TEST_F(SnakeHitTest, AnUndeadRisesWithAWholeShareOfTheBlow) {
    begin(1, 25, 14);
    layer->layScripted({.soldiers = 100});
    auto* undead = putOnHead(53, 20);
    layer->checkHit();
    // Read before the rise, which resets it. Three tenths of 27 is 8.1, so the undead returns with
    // 8.
    EXPECT_EQ(undead->lastHitPower(), 27);
    stepAside();
    seconds(1.1);
    EXPECT_EQ(undead->number(), 8);
}

TEST_F(SnakeHitTest, TopicThreeTurnsTheBeatenIntoSoldiers) {
    begin(3, 5);
    layer->layScripted({.soldiers = 100});
    // Kept from before the fight, to show that the soldiers appear on the beaten enemy's own cell.
    // They are worth three tenths of its strength: 33 * 0.3 = 9.9, giving 9.
    int column = head()->column(), row = head()->row();
    eat(50, 33);
    stepAside();
    seconds(1.1);
    ASSERT_EQ(objects().size(), 1u);
    const snake::BoardObject soldier = objects().front();
    EXPECT_EQ(soldier.tag, snake::tagOfKind(snake::kKindSoldier));
    EXPECT_EQ(soldier.value, 9);
    EXPECT_EQ(soldier.column, column);
    EXPECT_EQ(soldier.row, row);
}

TEST_F(SnakeHitTest, InTopicThreeADodgingBossIsNotTurned) {
    begin(3, 24);  // the elf boss 2002 of strength 200
    layer->layScripted({.soldiers = 500});
    // The pointer keeps the node alive even if the board drops it, so its serial can still be
    // compared below.
    engine::Ptr<SnakeNode> boss(putOnHead(2002, 200));
    scriptDraws({1});
    layer->checkHit();
    EXPECT_EQ(layer->soldiers(), 300);
    EXPECT_EQ(layer->tally().bossBeaten, 0);
    stepAside();
    seconds(1.1);
    ASSERT_EQ(objects().size(), 1u);
    EXPECT_EQ(objects().front().serial, boss->getSerial());
    // Beaten the next time, it turns into soldiers as any enemy of this topic.
    scriptDraws({5});
    layer->checkHit();
    EXPECT_EQ(layer->tally().bossBeaten, 200);
    stepAside();
    seconds(1.1);
    ASSERT_EQ(objects().size(), 1u);
    EXPECT_EQ(objects().front().tag, snake::tagOfKind(snake::kKindSoldier));
    // Three tenths of the boss's 200.
    EXPECT_EQ(objects().front().value, 60);
}

// The strike is worth 50 + 5 = 55, but gold and tally stop at the enemy's strength of 40. The army
// loses nobody.
TEST_F(SnakeHitTest, ElvesStrikeNumbers) {
    begin(2, 5, 4);  // attack 0.1
    layer->layScripted({.soldiers = 50});
    auto* enemy = putOnHead(51, 40);
    layer->elvesStrike(enemy);
    EXPECT_EQ(layer->gold(), 40);
    EXPECT_EQ(layer->soldiers(), 50);
    EXPECT_EQ(layer->tally().enemyBeaten, 40);
}

TEST_F(SnakeHitTest, ElvesStrikeOnABossThatSurvives) {
    begin(2, 12, 4);
    layer->layScripted({.soldiers = 50});
    auto* boss = putOnHead(1001, 120);
    layer->elvesStrike(boss);
    // 120 - 55 = 65; the gold and the boss tally count the 55 dealt, not the boss's full strength.
    EXPECT_EQ(boss->number(), 65);
    EXPECT_EQ(layer->gold(), 55);
    EXPECT_EQ(layer->tally().bossBeaten, 55);
}

// A draw that the "two in ten" chances (draw % 10 <= 1) take as a hit or a miss.
int32_t twoInTen(bool hit) {
    return hit ? 1 : 5;
}

// strengthAfter is compared just for enemies that stay, so its value in the other rows has no
// effect. The gold is given without the combo bonus.
struct TopicTwoCase {
    int kind, strength;
    bool dodge, strike;
    bool stays;
    int strengthAfter, gold;
};
using TopicTwoTest = sltest::WithCases<SnakeHitTest, TopicTwoCase>;

TEST_P(TopicTwoTest, WhoeverSurvivesOrDodgesStaysOnTheBoard) {
    const TopicTwoCase& c = GetParam();
    begin(2, 12, 4);  // attack 0.1
    layer->layScripted({.soldiers = 50});
    engine::Ptr<SnakeNode> enemy(putOnHead(c.kind, c.strength));
    // Only an elf draws for a dodge before the strike draw.
    if (c.kind == 52)
        scriptDraws({twoInTen(c.dodge), twoInTen(c.strike)});
    else
        scriptDraws({twoInTen(c.strike)});
    layer->checkHit();
    stepAside();
    seconds(1);
    bool onBoard = false;
    // Matching by serial tells this very enemy from any other object on the board.
    for (const auto& o : objects()) onBoard = onBoard || o.serial == enemy->getSerial();
    EXPECT_EQ(onBoard, c.stays);
    if (c.stays) {
        EXPECT_EQ(enemy->number(), c.strengthAfter);
        EXPECT_EQ(enemy->getParent(), layer);
    }
    EXPECT_EQ(layer->gold() - layer->getKit()->combo().bonus, c.gold);
    EXPECT_FALSE(layer->effects().dodged);
}

INSTANTIATE_TEST_SUITE_P(
    Fights, TopicTwoTest,
    ::testing::Values(
        // A strike leaves the boss at 65: it stays to be beaten (it used to vanish).
        TopicTwoCase{1001, 120, false, true, true, 65, 55},
        // A strike that beats the enemy removes it.
        TopicTwoCase{51, 40, false, true, false, 0, 40},
        // A dodging elf stays; the fight pays nothing.
        TopicTwoCase{52, 20, true, false, true, 20, 0},
        // An ordinary fight removes the enemy.
        TopicTwoCase{51, 20, false, false, false, 20, 20}));

TEST_F(SnakeHitTest, ARisenBossStaysUntilBeaten) {
    // Topic 2, level 24: the undead boss survives a strike of 50 and rises again.
    begin(2, 24);
    layer->layScripted({.soldiers = 50});
    engine::Ptr<SnakeNode> boss(putOnHead(3002, 160));
    scriptDraws({twoInTen(true)});
    layer->checkHit();
    EXPECT_EQ(layer->tally().bossBeaten, 50);
    stepAside();
    seconds(1.1);
    // 48 is three tenths of the boss's starting 160, not of the 50 struck or the 110 left.
    EXPECT_EQ(boss->number(), 48);
    // A long wait with the game tick stopped, to catch a removal that would come late.
    seconds(15);
    ASSERT_EQ(objects().size(), 1u);
    EXPECT_EQ(objects().front().serial, boss->getSerial());
    EXPECT_EQ(boss->getParent(), layer);
}

// Every three seconds an enemy loses one and the army gains one, until the enemy is down to 1. The
// extra 0.05 puts each check just past the period.
TEST_F(SnakeHitTest, DarkDrainInTopicFive) {
    begin(5);
    auto* enemy = put(51, 2, 1, 3);
    layer->layScripted({.soldiers = 10});
    seconds(3.05);
    EXPECT_EQ(enemy->number(), 1);
    EXPECT_EQ(layer->soldiers(), 11);
    seconds(3.0);
    EXPECT_EQ(enemy->number(), 1);
    EXPECT_EQ(layer->soldiers(), 11);
}

using DarkEnemyTest = sltest::WithCases<SnakeHitTest, int>;

// In topic 1 the drain runs the other way: soldiers go 3, 2, 1 and then hold, while the dark enemy
// grows from 10 to 11 in the first period. In topic 5 kind 54 neither takes soldiers nor loses
// strength, unlike the kind 51 enemy above.
TEST_P(DarkEnemyTest, DrainsOutsideTopicFive) {
    const int topic = GetParam();
    begin(topic);
    auto* dark = put(54, 10, 1, 3);
    layer->layScripted({.soldiers = 3});
    seconds(3.05);
    EXPECT_EQ(layer->soldiers(), topic == 1 ? 2 : 3) << topic;
    EXPECT_EQ(dark->number(), topic == 1 ? 11 : 10) << topic;
    seconds(3.0);
    EXPECT_EQ(layer->soldiers(), topic == 1 ? 1 : 3) << topic;
    seconds(3.0);
    EXPECT_EQ(layer->soldiers(), topic == 1 ? 1 : 3) << "never below 1";
}

INSTANTIATE_TEST_SUITE_P(Topics, DarkEnemyTest, ::testing::Values(1, 5));

TEST_F(SnakeHitTest, MutedSoundPlaysNothing) {
    // Set before the level starts, because the check below also covers the music played at the
    // start: this one switch silences both.
    store().setBool(keys::kSoundEffect, false);
    begin(2);
    eat(5);
    EXPECT_EQ(effects("ResAudio/eff_get.mp3"), 0);
    for (const auto& c : audio->getCalls()) EXPECT_NE(c.op, "playMusic");
}

}  // namespace
}  // namespace game::testing
