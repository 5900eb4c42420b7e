// The script driver: the command grammar, bad lines, and a run on the real director.
#include "app/script_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/store/settings.h"
#include "game/shell/game_scene_manager.h"
#include "game/snake/eat_snake_scene.h"
#include "tests/support/headless_test.h"

namespace game::app {
namespace {

using Kind = Command::Kind;

// Checks that each line gives a command of the right kind; the values it carries are tested
// separately. The last entry has leading blanks and a trailing comment, both of which have to be
// dropped.
TEST(ScriptGrammar, ReadsEveryCommand) {
    struct Case {
        const char* line;
        Kind kind;
    } cases[] = {
        {"wait 2.5", Kind::Wait},
        {"tap 240 400", Kind::Tap},
        {"touch down 1 2", Kind::Touch},
        {"touch move 1.5 -2", Kind::Touch},
        {"touch up 1 2", Kind::Touch},
        {"key back", Kind::Key},
        {"key backspace", Kind::Key},
        {"key enter", Kind::Key},
        {"set isEng bool false", Kind::Set},
        {"set Res1_Game1 int -40", Kind::Set},
        {"clock 1772668800", Kind::Clock},
        {"scene menu", Kind::Scene},
        {"scene level 2 12", Kind::Scene},
        {"shot out/a.png", Kind::Shot},
        {"dump -", Kind::Dump},
        {"dump out/a.json", Kind::Dump},
        {"quit", Kind::Quit},
        {"  wait 1   # a comment", Kind::Wait},
    };
    for (const auto& c : cases) {
        ParsedLine p = parseLine(c.line);
        ASSERT_TRUE(p.error.empty()) << c.line << ": " << p.error;
        // This has to be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(p.command.has_value()) << c.line;
        EXPECT_EQ(p.command->kind, c.kind) << c.line;
    }
}

// Waiting is counted in frames, 60 to the second, and rounded to the nearest: 2.5 s gives 150,
// 0.01 s is 0.6 and becomes 1, and 0.001 s is 0.06 and becomes 0. A very short wait is therefore
// valid but runs no frame.
TEST(ScriptGrammar, WaitRoundsToWholeFramesAndValuesAreKept) {
    EXPECT_EQ(parseLine("wait 2.5").command->frames, 150);
    EXPECT_EQ(parseLine("wait 0.01").command->frames, 1);
    EXPECT_EQ(parseLine("wait 0.001").command->frames, 0);
    Command set = *parseLine("set Res1_Game1 int -40").command;
    EXPECT_EQ(set.name, "Res1_Game1");
    EXPECT_FALSE(set.isBool);
    EXPECT_EQ(set.value, -40);
    // A bool may be written as 1 as well as by word, and it is kept as an integer.
    EXPECT_EQ(parseLine("set soundEffect bool 1").command->value, 1);
    Command touch = *parseLine("touch move 1.5 -2").command;
    EXPECT_EQ(touch.phase, 1);
    EXPECT_FLOAT_EQ(touch.x, 1.5f);
    EXPECT_FLOAT_EQ(touch.y, -2.0f);
    EXPECT_EQ(parseLine("scene level 2 12").command->args,
              (std::vector<std::string>{"level", "2", "12"}));
}

// A parsed line has three outcomes: a command, an error, or neither. Blank lines and comments are
// the third, so a caller has to look at both fields before it uses the command.
TEST(ScriptGrammar, BlankAndCommentLinesAreNothing) {
    for (const char* line : {"", "   ", "# just a note", "\t# indented note"}) {
        ParsedLine p = parseLine(line);
        EXPECT_TRUE(p.error.empty()) << line;
        EXPECT_FALSE(p.command.has_value()) << line;
    }
}

// Each line breaks one rule and must give an error and no command. Words like "nan" and "inf" are
// listed because ordinary number parsing accepts them. "wait -0.001" is refused although it would
// round to no frames, so the sign is judged before the rounding. Numbers just past a limit, such
// as 86400.1 or 10001, have their accepted partner in the test after this one. Command words are
// lower case only.
TEST(ScriptGrammar, MalformedLinesSayWhatIsWrong) {
    for (const char* line : {"jump 1 2",
                             "wait",
                             "wait -1",
                             "wait abc",
                             "wait 1e9",
                             "wait nan",
                             "tap 10",
                             "tap 10 20 30",
                             "tap x 20",
                             "touch sideways 1 2",
                             "touch down 1",
                             "key f5",
                             "key up down",
                             "focus",
                             "focus away",
                             "pad",
                             "pad press",
                             "pad axis leftx 2",
                             "pad shake",
                             "set isEng bool maybe",
                             "set Res1 int 1.5",
                             "set Res1 int 99999999999",
                             "set Res1 float 1",
                             "set Res1",
                             "clock",
                             "clock -5",
                             "clock soon",
                             "clock 253402300800",
                             "clock 9223372036854775807",
                             "wait inf",
                             "wait -0.001",
                             "wait 86400.1",
                             "tap nan 10",
                             "tap 10 inf",
                             "tap -inf 0",
                             "tap 10001 0",
                             "tap 0 -1e30",
                             "touch move 1e39 0",
                             "touch up 0 nan",
                             "scene",
                             "scene nowhere",
                             "scene menu 3",
                             "scene level 1",
                             "scene level 6 1",
                             "scene level 1 49",
                             "scene level a b",
                             "shot",
                             "shot picture.jpg",
                             "dump",
                             "dump a b",
                             "dump state.txt",
                             "quit now",
                             "WAIT 1"}) {
        ParsedLine p = parseLine(line);
        EXPECT_FALSE(p.error.empty()) << line;
        EXPECT_FALSE(p.command.has_value()) << line;
    }
}

// The other side of the limits above: 253402300799 is the last second of the year 9999 in UTC, and
// 86400 seconds are one day. Taps may lie outside the design area, up to 10000 in either
// direction.
TEST(ScriptParseTest, BoundsAreAcceptedUpToTheirEdge) {
    EXPECT_TRUE(parseLine("clock 253402300799").command.has_value());
    EXPECT_TRUE(parseLine("clock 0").command.has_value());
    EXPECT_TRUE(parseLine("wait 86400").command.has_value());
    EXPECT_TRUE(parseLine("tap -10000 10000").command.has_value());
    EXPECT_TRUE(parseLine("touch down 480 -853").command.has_value());
    // Echo takes the rest of the line as it stands. Blanks at the ends go, the double space inside
    // stays, and the word "set" in it is not read as a command.
    ParsedLine echo = parseLine("  echo  set  k 5 ");
    ASSERT_TRUE(echo.command.has_value());
    EXPECT_EQ(echo.command->kind, Command::Kind::Echo);
    EXPECT_EQ(echo.command->name, "set  k 5");
}

class ScriptRunTest : public sltest::HeadlessTest {
  protected:
    // The base set-up comes first because it provides the director. The empty scene only waits
    // here; it goes on stage with the first frame, so getRunningScene() is still null when a test
    // begins.
    void SetUp() override {
        HeadlessTest::SetUp();
        setPortraitView();
        director->runWithScene(engine::Scene::create());
    }

    // Plays a script through a driver of its own and returns the exit status. Output and errors
    // are cleared first, so they show the latest run only, while the director, its store and its
    // frame count carry over from one run to the next.
    int run(const std::string& script, ScriptHost host = {}) {
        std::istringstream in(script);
        out.str("");
        err.str("");
        return ScriptDriver(in, out, err, std::move(host)).run();
    }

    std::ostringstream out, err;
};

TEST_F(ScriptRunTest, RunsCommandsInOrderAndStopsAtQuit) {
    const int status =
        run("set isEng bool false\n"
            "set Res1_Game1 int 120\n"
            "wait 0.5\n"
            "dump -\n"
            "quit\n"
            "set Res2_Game1 int 7\n");
    EXPECT_EQ(status, ScriptDriver::kExitOk);
    EXPECT_TRUE(err.str().empty()) << err.str();
    const std::string json = out.str();
    // rfind with position 0 is a test for a prefix. The dump's time is the half second of the
    // wait, so it follows the frames that were run and not the real clock.
    EXPECT_EQ(json.rfind("{\"time\":0.5,", 0), 0u) << json;
    // A dump is a single line of JSON, so a reader can take it in with one line read.
    EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 1);
    // The keys come out sorted by name and not in the order they were set: the script sets isEng
    // first.
    EXPECT_NE(json.find("\"store\":{\"Res1_Game1\":120,\"isEng\":false}"), std::string::npos);
    // This set stands after the quit and must never have run.
    EXPECT_FALSE(director->getSettings()->hasKey("Res2_Game1"));
}

TEST_F(ScriptRunTest, ClockSetsTheVirtualWallClock) {
    // The script has no quit: reaching the end of the input is a normal end with status 0.
    EXPECT_EQ(run("clock 1772668800\n"), 0);
    EXPECT_EQ(director->getClock()->nowSeconds(), 1772668800);
}

TEST_F(ScriptRunTest, AMalformedLineStopsTheRunWithStatusTwoNamingIt) {
    const int status = run("wait 0.1\n# fine\nbogus 1 2\nset Res1_Game1 int 5\n");
    EXPECT_EQ(status, ScriptDriver::kExitBadLine);
    // Comment lines count too, so the number in the message matches the one an editor shows.
    EXPECT_NE(err.str().find("line 3"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("bogus 1 2"), std::string::npos) << err.str();
    // The line after the bad one must not have run.
    EXPECT_FALSE(director->getSettings()->hasKey("Res1_Game1"));
}

TEST_F(ScriptRunTest, AFailedShotStopsTheRunWithStatusOne) {
    ScriptHost host;
    // Stands in for the real picture writer and always fails, so the test covers how the driver
    // passes the host's text on to the error stream.
    host.shot = [](const std::string&, std::string& error) {
        error = "disk full";
        return false;
    };
    EXPECT_EQ(run("shot a.png\nwait 1\n", host), ScriptDriver::kExitFailed);
    EXPECT_NE(err.str().find("disk full"), std::string::npos);
    // Neither the shot nor the wait after it has run a frame.
    EXPECT_EQ(director->getTotalFrames(), 0u);
}

// An echo answers only once the commands before it have returned.
TEST_F(ScriptRunTest, EchoFollowsTheCommandsBeforeIt) {
    EXPECT_EQ(run("set Res1_Game1 int 3\necho stored 1\necho\n"), 0);
    // An echo without text still answers, with an empty line.
    EXPECT_EQ(out.str(), "stored 1\n\n");
    EXPECT_EQ(director->getSettings()->getIntegerForKey("Res1_Game1", 0), 3);
}

// A store whose writes fail from some moment on, as on a full disk.
class RefusingSettings : public engine::MemorySettings {
  public:
    // The value still reaches the memory store. The refusal shows only in report(), so the driver
    // has to ask for the report after a set. Once the failure is noted it stays, whatever key
    // comes next.
    void setIntegerForKey(const std::string& key, int32_t value) override {
        MemorySettings::setIntegerForKey(key, value);
        if (key != "before") said.failing = "database or disk is full";
    }
    engine::SaveReport report() const override { return said; }
    engine::SaveReport said;
};

// The acknowledgement once followed sets the disk had refused.
TEST_F(ScriptRunTest, ASetTheDiskRefusesStopsTheRunBeforeItsEcho) {
    director->setSettings(std::make_unique<RefusingSettings>());
    EXPECT_EQ(run("set before int 1\necho ack 1\nset after int 2\necho ack 2\n"),
              ScriptDriver::kExitFailed);
    EXPECT_EQ(out.str(), "ack 1\n");
    EXPECT_NE(err.str().find("line 3: set after: not stored: database or disk is full"),
              std::string::npos)
        << err.str();
}

// An endless line (a script of /dev/zero) once grew without bound.
TEST_F(ScriptRunTest, ALineOverTheLimitStopsTheRunNamingIt) {
    // With "echo " in front, this line is five characters over the limit.
    const std::string longEcho = "echo " + std::string(kMaxScriptLine, 'x');
    // The limit holds for comment lines as well, although their text is thrown away. The third
    // script has no newline at all, so the driver has to give up while reading instead of waiting
    // for the line to end.
    const struct {
        std::string script;
        int line;
    } cases[] = {
        {"wait 0.1\n" + longEcho + "\n", 2},
        {"# " + std::string(kMaxScriptLine, 'c') + "\nquit\n", 1},
        {std::string(3 * kMaxScriptLine, '\0'), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.script), ScriptDriver::kExitBadLine);
        EXPECT_NE(err.str().find("script line " + std::to_string(c.line) + ": longer than 65536"),
                  std::string::npos)
            << err.str();
        // An overlong echo is not answered in part.
        EXPECT_TRUE(out.str().empty());
    }
    // At the limit a line is still read.
    EXPECT_EQ(run("echo " + std::string(kMaxScriptLine - 5, 'x') + "\n"), 0);
    EXPECT_EQ(out.str().size(), kMaxScriptLine - 5 + 1);
}

TEST_F(ScriptRunTest, ADumpThatCannotBeWrittenSaysWhy) {
    struct Case {
        const char* path;
        const char* reason;
    };
    // The first folder does not exist. /dev/full is a device and not a folder, so a path below it
    // fails for another reason. Both texts are the system's own.
    for (const Case& c : {Case{"/nonexistent-folder/state.json", "No such file or directory"},
                          Case{"/dev/full/x.json", "Not a directory"}}) {
        const int status = run(std::string("dump ") + c.path + "\nwait 1\n");
        EXPECT_EQ(status, ScriptDriver::kExitFailed) << c.path;
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
    }
    // Neither run got as far as its wait.
    EXPECT_EQ(director->getTotalFrames(), 0u);
}

TEST_F(ScriptRunTest, SceneJumpsPutTheScreenOnStage) {
    EXPECT_EQ(run("scene help\n"), 0);
    engine::Scene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    // The jump itself runs one frame, so the new scene is already on stage when the next command
    // is read.
    EXPECT_EQ(director->getTotalFrames(), 1u);
    EXPECT_EQ(run("scene level 3 7\n"), 0);
    EXPECT_EQ(director->getSettings()->getIntegerForKey("TopicID", 0), 3);
    // The real level, playing what was asked; it took and cleared the hand-over flag.
    running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    // The scene on stage is only a container; the level is its first child.
    EXPECT_NE(dynamic_cast<EatSnakeScene*>(running->getChildren().front().get()), nullptr);
    EXPECT_EQ(EatSnakeScene::getCurrentTopic(), 3);
    EXPECT_EQ(EatSnakeScene::getGameLevelNum(), 7);
    EXPECT_EQ(director->getSettings()->getIntegerForKey("play_level_num", 0), 7);
    // The fallback is true, so a missing key would fail as well: the flag has to have been written
    // as false.
    EXPECT_FALSE(director->getSettings()->getBoolForKey("isFromLevelSel", true));
}

// The launch's first scene is waiting for the first frame: a jump replaces it quietly.
TEST_F(ScriptRunTest, AJumpBeforeTheFirstFrameReplacesTheWaitingScene) {
    // Makes sure the situation is the intended one, with the first scene set but not yet on stage.
    ASSERT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(run("scene help\n"), 0);
    for (const std::string& line : logs)
        EXPECT_EQ(line.find("already runs"), std::string::npos) << line;
    // The waiting scene was replaced. Had the new one been put on top of it, the stack would hold
    // two.
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_FALSE(director->getRunningScene()->getChildren().empty());
}

TEST_F(ScriptRunTest, DumpDuringATransitionShowsWhereItLeads) {
    EXPECT_EQ(run("scene help\n"), 0);
    GameSceneManager::goGameMenuScene();
    // Half a second lies within the fade, so the scene being dumped is still the transition.
    EXPECT_EQ(run("wait 0.5\ndump -\n"), 0);
    const std::string json = out.str();
    // The transition has to be the root of the tree: its text must start right after "scene":,
    // which is 8 characters long. If neither text were found the two sides would still differ, so
    // this cannot pass by accident.
    EXPECT_EQ(json.find("{\"class\":\"TransitionFade\""), json.find("\"scene\":") + 8) << json;
    // The menu the fade leads to has to show up inside the transition.
    EXPECT_NE(json.find("\"class\":\"GameMenu\""), std::string::npos);
}

TEST_F(ScriptRunTest, CommandsAfterTheInputEndsOrTheGameEndsAreNotRead) {
    std::istringstream in("wait 0.1\n");
    EXPECT_EQ(ScriptDriver(in, out, err, {}).run(), ScriptDriver::kExitOk);
    // 0.1 s at 60 frames a second.
    EXPECT_EQ(director->getTotalFrames(), 6u);
    director->end();
    // Once the director has ended, the driver reads nothing more. The run still counts as a normal
    // end, and both the frame count and the store stay as they were.
    EXPECT_EQ(run("wait 1\nset Res1_Game1 int 3\n"), ScriptDriver::kExitOk);
    EXPECT_EQ(director->getTotalFrames(), 6u);
    EXPECT_FALSE(director->getSettings()->hasKey("Res1_Game1"));
}

// Asks for a picture as it enters, with the loaders held: as slow as a loader
// can be, it has decoded nothing by the time the frame takes completions.
class SlowPictureScene : public engine::Scene {
  public:
    void onEnter() override {
        Scene::onEnter();
        engine::Director* d = engine::Director::getInstance();
        enteredAt = d->getTotalFrames();
        // From here the loaders do nothing on their own, so the picture can arrive only if the
        // frame itself waits for it.
        d->getTextureCache()->holdLoaders(true);
        // The callback holds a counted reference, so the scene still exists when the picture
        // comes, even if it has left the stage by then.
        engine::Ptr<SlowPictureScene> self(this);
        d->getTextureCache()->addImageAsync("eatSnakeImg/res1.png", [self, d](engine::Texture2D*) {
            // Only the first arrival is noted; 0 means that nothing has come yet.
            if (!self->arrivedAt) self->arrivedAt = d->getTotalFrames();
        });
    }
    unsigned enteredAt = 0, arrivedAt = 0;
};

// The loading screen counts what arrived in each frame: once, that depended on
// how far the loaders had come, so a script's frames changed with real time.
TEST_F(ScriptRunTest, APictureAskedForOnEntryArrivesInThatFrameHoweverSlowTheLoaders) {
    // 0.05 s is three frames, so the scene that replaces the current one enters in the fourth.
    EXPECT_EQ(run("wait 0.05\n"), 0);
    engine::Ptr<SlowPictureScene> scene(new SlowPictureScene);
    director->replaceScene(scene);
    // Runs three more frames, which gives a late picture time to arrive. It would then be noted
    // with frame 5 or 6 and fail the comparison below.
    EXPECT_EQ(run("wait 0.05\n"), 0);
    EXPECT_EQ(scene->enteredAt, 4u);
    EXPECT_EQ(scene->arrivedAt, scene->enteredAt);
}

}  // namespace
}  // namespace game::app
