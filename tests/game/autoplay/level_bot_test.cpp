// The bot on the real level scene: it wins through taps alone, replays the same from the same
// clock, and the level report (also in the dump) tells how a level ended.
#include "game/autoplay/level_bot.h"

#include <functional>

#include "app/json_dump.h"
#include "game/autoplay/level_report.h"
#include "tests/game/snake/snake_fixture.h"

namespace game::testing {
namespace {

using autoplay::describeLevel;
using autoplay::LevelBot;
using autoplay::LevelReport;

class LevelBotTest : public SnakeLevelTest {
  protected:
    // Lets the bot play until the level ends or the time is up; the report at the end.
    LevelReport playOut(LevelBot& bot, double limitSeconds = 200) {
        for (int f = 0; f < int(limitSeconds * 60) && !layer->hasEnded(); ++f) {
            bot.update(*layer);
            frames(1);
        }
        return describeLevel(*layer);
    }
    // A tap one cell from the head as drawn, which is what the steering compares with.
    void steer(int dx, int dy) {
        engine::Vec2 at = head()->getPosition();
        tap(engine::Vec2(at.x + dx * layer->geometry().cellWidth,
                         at.y + dy * layer->geometry().cellWidth));
    }
};

TEST_F(LevelBotTest, WinsTheFirstLessonsThroughTapsAlone) {
    for (int level : {1, 3, 5}) {
        SetUp();
        start(1, level, false);
        LevelBot bot(*director);
        LevelReport r = playOut(bot);
        EXPECT_TRUE(r.ended) << level;
        EXPECT_TRUE(r.won) << level << " lost: " << r.cause;
        EXPECT_GT(bot.taps(), 0);
        // The win went the whole way: banked and marked finished.
        EXPECT_TRUE(store().isLevelFinished(1, 1, level));
        EXPECT_EQ(store().resource(1), r.gold);
        TearDown();
    }
}

TEST_F(LevelBotTest, TheSameStartClockPlaysTheSameGame) {
    std::vector<std::array<int, 4>> games;
    for (int run = 0; run < 2; ++run) {
        SetUp();
        start(1, 7, false);
        LevelBot bot(*director);
        LevelReport r = playOut(bot);
        games.push_back({r.won, r.gold, r.soldiers, bot.taps()});
        EXPECT_GT(bot.taps(), 0);
        TearDown();
    }
    EXPECT_EQ(games[0], games[1]);
}

TEST_F(LevelBotTest, ReportTellsHowALevelEnded) {
    struct Case {
        const char* cause;
        std::function<void()> play;
    };
    const Case cases[] = {
        {"time", [this] { seconds(101); }},
        {"edge",
         [this] {
             tapCell(0, head()->row());
             ticks(4);
         }},
        {"army",
         [this] {
             layer->layScripted({.soldiers = 5});
             put(51, 20, head()->column(), head()->row() + 1);
             tapCell(head()->column(), head()->row() + 1);
             ticks(2);
         }},
        {"body",
         [this] {
             // Two segments, then straight back into them.
             layer->layScripted({.soldiers = 20});
             steer(0, 1);
             ticks(1);
             steer(1, 0);
             ticks(1);
             ASSERT_EQ(segments().size(), 2u);
             steer(-1, 0);
             ticks(1);
         }},
    };
    for (const auto& c : cases) {
        SetUp();
        start(1, 5);
        LevelReport before = describeLevel(*layer);
        EXPECT_FALSE(before.ended);
        EXPECT_EQ(before.missions[1].target, 18);
        EXPECT_EQ(before.missions[2].target, 36);
        EXPECT_EQ(before.missions[3].target, 18);
        c.play();
        LevelReport r = describeLevel(*layer);
        EXPECT_TRUE(r.ended) << c.cause;
        EXPECT_FALSE(r.won) << c.cause;
        EXPECT_EQ(r.cause, c.cause);
        TearDown();
    }
}

TEST_F(LevelBotTest, DumpCarriesTheLevelBesideTheSceneTree) {
    start(1, 5);
    layer->layScripted({.gold = 7});
    std::string json = app::dumpState(0, director->getRunningScene(), director->getSettings());
    EXPECT_NE(json.find("\"level\":{\"topic\":1,\"level\":5,\"stage\":1,\"levelInStage\":5,"
                        "\"missions\":[{\"name\":\"enemies\",\"target\":18,\"current\":0,"
                        "\"done\":false},{\"name\":\"gold\",\"target\":36,\"current\":7,"),
              std::string::npos)
        << json.substr(json.find("\"level\":"), 300);
    EXPECT_NE(json.find("\"head\":{\"column\":2,\"row\":4},\"direction\":4"), std::string::npos);
    EXPECT_NE(json.find("\"ended\":false,\"result\":null}"), std::string::npos);

    seconds(101);
    json = app::dumpState(0, director->getRunningScene(), director->getSettings());
    EXPECT_NE(json.find("\"ended\":true,\"result\":{\"won\":false,\"cause\":\"time\"}}"),
              std::string::npos);
}

}  // namespace
}  // namespace game::testing
