// Scene navigation: transitions, sounds and music, the do-nothing ids, pause push and pop.
#include "game/shell/game_scene_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/event_dispatcher.h"
#include "engine/core/transition.h"
#include "game/shell/res_audio.h"
#include "game/snake/eat_snake_scene.h"
#include "tests/game/shell/shell_fixture.h"

namespace game::testing {
namespace {

// The screen a scene shows: the class of its layer.
std::string screenOf(engine::Scene* scene) {
    if (!scene || scene->getChildren().empty()) return "";
    engine::Node* layer = scene->getChildren().front().get();
    return layer->getClassName();
}

class NavigationTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        setPortraitView();
        start = engine::Scene::create();
        director->runWithScene(start);
        frames(1);
        audio->playBackgroundMusic("ResAudio/bgm_fight.mp3", true);
        audio->clearCalls();
    }

    std::vector<std::string> effects() const { return calls("playEffect"); }

    // Position of the first stop of the music among the audio calls, or -1.
    int musicStopIndex() const {
        const auto& c = audio->getCalls();
        for (size_t i = 0; i < c.size(); ++i) {
            if (c[i].op == "stopMusic") return int(i);
        }
        return -1;
    }

    // Position of the first music call (start or stop) among the audio calls, or -1.
    int firstMusicCall() const {
        const auto& c = audio->getCalls();
        for (size_t i = 0; i < c.size(); ++i) {
            if (c[i].op == "stopMusic" || c[i].op == "playMusic") return int(i);
        }
        return -1;
    }

    engine::Ptr<engine::Scene> start;
};

struct Navigation {
    const char* name;
    std::function<void()> go;
    const char* effect;  // "" for none
    bool stopsMusic;
    const char* transition;
    float duration;
    const char* screen;
    bool depthTestOff;
};

const char* const kLevelSound = "ResAudio/eff_level.wav";
const char* const kStartSound = "ResAudio/eff_start.wav";

const Navigation kNavigations[] = {
    {"goGameMenuScene", GameSceneManager::goGameMenuScene, kLevelSound, true, "TransitionFade",
     2.0f, "GameMenu", false},
    {"goGameHelpScene", GameSceneManager::goGameHelpScene, "", false, "TransitionFade", 1.0f,
     "GameHelp", true},
    // Navigation plays nothing; the topic screen stops the music as it is built.
    {"goSelectTopicScene", GameSceneManager::goSelectTopicScene, "", true, "TransitionFade", 1.0f,
     "SelectTopic", true},
    {"goBonusLevelLoadingScene", GameSceneManager::goBonusLevelLoadingScene, "", false,
     "TransitionFade", 1.0f, "BonusLevelLoading", true},
    {"goGameEatSnakeScene", GameSceneManager::goGameEatSnakeScene, "", true, "TransitionFade", 1.0f,
     "EatSnakeScene", false},
    {"goLevelSelectScene", GameSceneManager::goLevelSelectScene, kStartSound, false,
     "TransitionCrossFade", 1.0f, "LevelSelect", false},
    {"goToSelfScene(1)", [] { GameSceneManager::goToSelfScene(kGameSnake); }, "", false,
     "TransitionJumpZoom", 1.0f, "EatSnakeScene", false},
    {"goToBackScene(1)", [] { GameSceneManager::goToBackScene(kGameSnake); }, "", false,
     "TransitionCrossFade", 1.0f, "LevelSelect", false},
    {"goToBackScene(2)", [] { GameSceneManager::goToBackScene(kGameTwo); }, kLevelSound, true,
     "TransitionFade", 2.0f, "GameMenu", false},
    {"goToBackScene(4)", [] { GameSceneManager::goToBackScene(kGameFour); }, kLevelSound, true,
     "TransitionFade", 2.0f, "GameMenu", false},
};

TEST_F(NavigationTest, EachFunctionPlaysItsSoundAndFadesToAFreshScreen) {
    for (const Navigation& n : kNavigations) {
        SCOPED_TRACE(n.name);
        director->setDepthTest(true);
        audio->playBackgroundMusic("ResAudio/bgm_fight.mp3", true);
        audio->clearCalls();
        engine::Scene* before = director->getRunningScene();

        n.go();
        // The sound comes first and the music stops before the fade starts.
        const std::vector<std::string> played = effects();
        if (*n.effect) {
            ASSERT_FALSE(played.empty());
            EXPECT_EQ(played.front(), n.effect);
        } else {
            EXPECT_TRUE(played.empty());
        }
        EXPECT_EQ(musicStopIndex() >= 0, n.stopsMusic);
        // The new screen may start its own music, but only after the stop.
        if (n.stopsMusic) {
            EXPECT_EQ(firstMusicCall(), musicStopIndex());
        }
        EXPECT_EQ(!director->getDepthTest(), n.depthTestOff);

        frames(1);
        auto* transition = dynamic_cast<engine::TransitionScene*>(director->getRunningScene());
        ASSERT_NE(transition, nullptr);
        EXPECT_STREQ(transition->getClassName(), n.transition);
        EXPECT_FLOAT_EQ(transition->getDuration(), n.duration);
        EXPECT_EQ(screenOf(transition->getInScene()), n.screen);
        EXPECT_NE(transition->getInScene(), before);

        seconds(n.duration + 0.1);
        EXPECT_EQ(screenOf(director->getRunningScene()), n.screen);
        EXPECT_EQ(director->getSceneStackSize(), 1u);
    }
}

TEST_F(NavigationTest, MenuStopsTheMusicButLevelSelectKeepsIt) {
    GameSceneManager::goLevelSelectScene();
    EXPECT_EQ(musicStopIndex(), -1);
    seconds(1.2);
    audio->playBackgroundMusic("ResAudio/bgm_Elves.mp3", true);
    audio->clearCalls();
    GameSceneManager::goGameMenuScene();
    EXPECT_EQ(calls("stopMusic").size(), 1u);
    // The topic music is gone; what plays now is the new menu's own.
    EXPECT_EQ(audio->getCurrentMusic(), "ResAudio/bgm_fight.mp3");
}

TEST_F(NavigationTest, IdsWithoutAScreenChangeNothingAndPlayNothing) {
    struct Call {
        const char* name;
        void (*fn)(GameID);
        std::vector<int> ids;
    } cases[] = {
        {"goToSelfScene", GameSceneManager::goToSelfScene, {0, 2, 3, 4, 5, -1}},
        {"goToBackScene", GameSceneManager::goToBackScene, {0, 3, 5, 7, -1}},
        {"goToPauseScene", GameSceneManager::goToPauseScene, {0, 2, 3, 4, 5, -1}},
    };
    for (const auto& c : cases) {
        for (int id : c.ids) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(id));
            c.fn(static_cast<GameID>(id));
            frames(2);
            EXPECT_EQ(director->getRunningScene(), start.get());
            EXPECT_EQ(director->getSceneStackSize(), 1u);
            EXPECT_TRUE(audio->getCalls().empty());
        }
    }
}

TEST_F(NavigationTest, OldSceneLivesUntilTheTransitionEnds) {
    auto marker = engine::Node::create();
    start->addChild(marker);
    GameSceneManager::goGameHelpScene();
    // The caller may keep touching its scene for the rest of the callback.
    marker->setPosition(10, 20);
    seconds(0.5);
    EXPECT_TRUE(start->isRunning());
    seconds(0.6);
    EXPECT_FALSE(start->isRunning());
}

// A stand-in level: counts ticks, so that a pause shows whether its state holds.
struct CountingLevel {
    engine::Ptr<engine::Scene> scene = engine::Scene::create();
    engine::Ptr<engine::Node> body = engine::Node::create();
    int ticks = 0;
    CountingLevel() {
        scene->addChild(body);
        body->schedule([this](float) { ++ticks; }, 0.1f, "tick");
    }
};

TEST_F(NavigationTest, PauseIsPushedOverTheLevelAndPoppingItResumesTheLevel) {
    CountingLevel level;
    director->replaceScene(level.scene);
    seconds(1.0);
    ASSERT_GT(level.ticks, 0);
    level.body->setPosition(123, 45);

    GameSceneManager::goToPauseScene(kGameSnake);
    frames(1);
    auto* transition = dynamic_cast<engine::TransitionCrossFade*>(director->getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_FLOAT_EQ(transition->getDuration(), 1.0f);
    seconds(1.1);
    ASSERT_EQ(screenOf(director->getRunningScene()), "PauseAndLevel");
    EXPECT_EQ(director->getSceneStackSize(), 2u);

    const int ticksWhilePaused = level.ticks;
    seconds(2.0);
    EXPECT_EQ(level.ticks, ticksWhilePaused);

    // The pause screen's continue button pops it.
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 resume(visible.width / 2, visible.height / 12);
    director->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Began, 0, resume);
    director->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Ended, 0, resume);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), level.scene.get());
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_EQ(level.body->getPosition(), engine::Vec2(123, 45));
    seconds(1.0);
    EXPECT_GT(level.ticks, ticksWhilePaused);
}

// Two taps on the pause button within one frame (two fingers) pause once: one pop resumes.
TEST_F(NavigationTest, PausingAPausedLevelPushesNoSecondPauseScreen) {
    CountingLevel level;
    director->replaceScene(level.scene);
    frames(1);
    GameSceneManager::goToPauseScene(kGameSnake);
    GameSceneManager::goToPauseScene(kGameSnake);
    seconds(1.1);
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    GameSceneManager::goToPauseScene(kGameSnake);
    frames(1);
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    director->popScene();
    frames(1);
    EXPECT_EQ(director->getRunningScene(), level.scene.get());
}

// The level behind the navigation is the real one, and it plays what it was handed.
TEST_F(NavigationTest, LevelSelectStartPlaysTheTopicsFrontierLevel) {
    store().setInt(keys::kTopicID, 2);
    store().setInt(keys::levelStart(kGameSnake, 2), 5);
    director->replaceScene(screens::createLevelSelectScene());
    frames(2);
    // The atlas's start with no card chosen.
    releaseKey(engine::KeyCode::Enter);
    seconds(1.6);
    engine::Scene* running = director->getRunningScene();
    ASSERT_EQ(screenOf(running), "EatSnakeScene");
    EXPECT_NE(dynamic_cast<EatSnakeScene*>(running->getChildren().front().get()), nullptr);
    EXPECT_EQ(EatSnakeScene::getCurrentTopic(), 2);
    EXPECT_EQ(EatSnakeScene::getGameLevelNum(), 5);
    EXPECT_EQ(store().getInt(keys::kPlayLevelNum, 0), 5);
    // The hand-over flag is read and cleared by the level.
    EXPECT_FALSE(store().getBool(keys::kIsFromLastLevel, true));
}

TEST_F(NavigationTest, ChosenLevelIsTheOneTheNewLevelScenePlays) {
    screens::chooseLevel(4, 30);
    EXPECT_EQ(store().topicID(), 4);
    GameSceneManager::goGameEatSnakeScene();
    seconds(1.1);
    ASSERT_EQ(screenOf(director->getRunningScene()), "EatSnakeScene");
    EXPECT_EQ(EatSnakeScene::getCurrentTopic(), 4);
    EXPECT_EQ(EatSnakeScene::getGameLevelNum(), 30);
    EXPECT_FALSE(store().getBool(keys::kIsFromLevelSel, true));
}

}  // namespace
}  // namespace game::testing
