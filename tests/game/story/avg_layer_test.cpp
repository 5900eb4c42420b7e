// The story layer through real scenes: staging, the click gate, the ends, names, language and
// music.
#include "game/story/avg_layer.h"

#include "engine/assets/plist.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/render_queue.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/store_keys.h"
#include "game/story/plot_staging.h"
#include "tests/support/headless_test.h"

namespace game::testing {
namespace {

// Names of the two plain scenes, compared with the running scene's name to tell where a plot has
// led.
constexpr const char* kTopicsMarker = "topic selection";
constexpr const char* kAtlasMarker = "level select";

class AvgLayerTest : public sltest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setPortraitView();
        // The screens a plot leaves for, as plain scenes that say what they are.
        ScreenTable table = gameScreens();
        table.selectTopic = [](const ScreenContext&) { return marker(kTopicsMarker); };
        table.levelSelect = [](const ScreenContext&) { return marker(kAtlasMarker); };
        GameSceneManager::install(*director, *random, session, table);
    }

    static engine::Ptr<engine::Scene> marker(const char* name) {
        auto scene = engine::Scene::create();
        scene->setName(name);
        return scene;
    }

    // A plot of topic `topic` over a plain running scene.
    AvgLayer* lay(int topic, const AvgLayer::PlotSteps& steps,
                  std::function<void()> onInGameEnd = {}) {
        store().setInt(keys::kTopicID, topic);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frames(1);
        auto layer = AvgLayer::create(context(), steps, std::move(onInGameEnd));
        scene->addChild(layer, AvgLayer::kPlotZOrder);
        plot = layer;
        return plot.get();
    }
    // Its stage, as the player sees it.
    AvgLayer::StageView stage() const { return plot->stage(); }

    // A plot that has ended still exists through the plot member, so its parent tells whether it
    // is on screen, not the pointer.
    bool plotUp() const { return plot && plot->getParent() == scene.get(); }

    // Waits out the click gate, then taps.
    void next() {
        // The gate lasts half a second but opens on a tick, so the wait is a little longer.
        seconds(0.7);
        tap(engine::Vec2(240, 300));
    }

    // Reads the expected text from the same list as the layer, so a reworded story does not break
    // the tests. A missing key makes at() throw, which fails the test.
    std::string storyText(int step, bool english = true) {
        auto texts = engine::getValueMapFromFile(story::plotTextFile(english));
        return texts.at(story::plotTextKey(step)).asString();
    }
    // Names come from the English list whatever language is stored, so use this only in tests that
    // run in English.
    std::string speaker(int code) {
        auto texts = engine::getValueMapFromFile(story::plotTextFile(true));
        return texts.at(story::speakerNameKey(code)).asString();
    }

    // Gives an empty name when no scene is running, so a comparison fails cleanly instead of
    // following a null pointer.
    std::string runningSceneName() const {
        auto* running = director->getRunningScene();
        return running ? running->getName() : std::string();
    }

    engine::Ptr<engine::Scene> scene;
    engine::Ptr<AvgLayer> plot;  // kept to look at after it has left
};

TEST_F(AvgLayerTest, TheSecondTopicsIntroductionStagesItsSpeakersAndLeavesForTheAtlas) {
    AvgLayer* layer = lay(2, {.first = 20001, .levelSelectEndStep = 20004});
    seconds(0.25);
    EXPECT_EQ(stage().right.head->getDumpPicture(), "eatSnakeImg/spHead2_3.png");
    EXPECT_TRUE(stage().right.head->isFlippedX());
    EXPECT_EQ(stage().right.name->getString(), speaker(203));
    EXPECT_EQ(stage().background->getDumpPicture(), "background/atGround/stage_bg_9.png");
    EXPECT_EQ(stage().story->getString(), storyText(20001));
    EXPECT_EQ(audio->getCurrentMusic(), "ResAudio/bgm_Elves.mp3");
    seconds(0.5);
    EXPECT_EQ(stage().background->getOpacity(), 255);
    EXPECT_EQ(stage().right.head->getOpacity(), 255);
    EXPECT_EQ(stage().dialogBox->getOpacity(), 255);
    EXPECT_EQ(stage().story->getOpacity(), 255);
    EXPECT_EQ(stage().left.head->getOpacity(), 0);  // nobody on the left yet

    next();
    seconds(0.25);
    EXPECT_EQ(layer->step(), 20002);
    EXPECT_EQ(stage().middle.head->getDumpPicture(), "eatSnakeImg/spHead2_2.png");
    EXPECT_TRUE(stage().middle.head->isFlippedX());
    EXPECT_EQ(stage().story->getString(), storyText(20002));

    next();
    seconds(0.25);
    EXPECT_EQ(stage().left.head->getDumpPicture(), "eatSnakeImg/spHead2_1.png");
    EXPECT_FALSE(stage().left.head->isFlippedX());
    EXPECT_EQ(stage().story->getString(), storyText(20003));
    // The speakers before stay on stage.
    EXPECT_EQ(stage().right.head->getDumpPicture(), "eatSnakeImg/spHead2_3.png");
    EXPECT_EQ(stage().middle.head->getOpacity(), 255);

    next();
    seconds(0.25);
    EXPECT_FALSE(plotUp());
    EXPECT_FALSE(logged("gameStepNum==20004"));  // the end step's own text never shows
    EXPECT_TRUE(logged("gameStep==20004"));
    seconds(1.5);
    EXPECT_EQ(runningSceneName(), kAtlasMarker);
    // The music started once, on the introduction's first step.
    int starts = 0;
    for (const auto& c : audio->getCalls()) starts += c.op == "playMusic";
    EXPECT_EQ(starts, 1);
}

TEST_F(AvgLayerTest, TapsAndKeysWithinTheFirstHalfSecondOfAStepAreIgnored) {
    AvgLayer* layer = lay(1, {.first = 10001, .levelSelectEndStep = 10011});
    // Before the first tick nothing is shown and a tap is not yet "next".
    tap(engine::Vec2(240, 300));
    for (double at : {0.25, 0.45}) {
        seconds(at - (at == 0.25 ? 0 : 0.25));
        tap(engine::Vec2(240, 300));
        releaseKey(engine::KeyCode::Enter);
        EXPECT_EQ(layer->step(), 10001) << "tap at " << at << " s";
    }
    seconds(0.2);  // the tick after 0.6 s opens the gate
    tap(engine::Vec2(240, 300));
    EXPECT_EQ(layer->step(), 10002);
    // A second tap at once falls in the new step's gate.
    tap(engine::Vec2(240, 300));
    seconds(0.45);
    releaseKey(engine::KeyCode::Space);
    EXPECT_EQ(layer->step(), 10002);
    // Enter and Space advance like a tap once the gate is open.
    seconds(0.25);
    releaseKey(engine::KeyCode::Space);
    EXPECT_EQ(layer->step(), 10003);
    seconds(0.7);
    releaseKey(engine::KeyCode::Enter);
    EXPECT_EQ(layer->step(), 10004);
    // Other keys do not.
    seconds(0.7);
    releaseKey(engine::KeyCode::Escape);
    EXPECT_EQ(layer->step(), 10004);
}

TEST_F(AvgLayerTest, TheThirdTopicsFourthStepReplacesTheRightSpeakerAtOnce) {
    AvgLayer* layer = lay(3, {.first = 30001, .levelSelectEndStep = 30005});
    next();
    next();
    seconds(0.7);
    ASSERT_EQ(layer->step(), 30003);
    EXPECT_EQ(stage().right.head->getDumpPicture(), "eatSnakeImg/spHead3_2.png");
    EXPECT_EQ(stage().right.head->getOpacity(), 255);
    tap(engine::Vec2(240, 300));
    // From the step's first tick on, the slot shows 303 and never goes dark.
    const auto showsTheNewSpeaker = [&] {
        return stage().right.head->getDumpPicture() == "eatSnakeImg/spHead3_3.png";
    };
    int lowest = 255, staged = 0;
    for (int f = 0; f < 60; ++f) {
        frames(1);
        if (!showsTheNewSpeaker()) continue;
        ++staged;
        lowest = std::min<int>(lowest, stage().right.head->getOpacity());
    }
    EXPECT_GE(staged, 45);  // staged by the first tick of the step
    EXPECT_TRUE(stage().right.head->isFlippedX());
    EXPECT_EQ(lowest, 255);
    EXPECT_EQ(stage().right.name->getString(), speaker(303));
    EXPECT_EQ(stage().right.name->getOpacity(), 255);
    // The name is yellow over a dark ring, so it reads over a bright sky.
    engine::Node* name =
        findNode(plot.get(), [&](engine::Node* n) { return n == stage().right.name; });
    ASSERT_NE(name, nullptr);
    engine::RenderQueue drawn;
    name->draw(drawn, engine::AffineTransform());
    ASSERT_GT(drawn.getCommands().size(), 1u);
    EXPECT_EQ(drawn.getCommands().back().color, (engine::Color4B{255, 255, 0, 255}));
    for (size_t i = 0; i + 1 < drawn.getCommands().size(); ++i) {
        const engine::Color4B& ring = drawn.getCommands()[i].color;
        EXPECT_LT(int(ring.r) + ring.g + ring.b, 150) << i;
        EXPECT_EQ(ring.a, 255) << i;
    }
    // The left speaker is untouched.
    EXPECT_EQ(stage().left.head->getDumpPicture(), "eatSnakeImg/spHead3_1.png");
}

TEST_F(AvgLayerTest, APlotWhoseTopicEndIsItsEndLeavesForTopicSelection) {
    bool stayed = false;
    lay(1, {.first = 14851, .inGameEndStep = 14855, .topicEndStep = 14855}, [&] { stayed = true; });
    for (int step = 14851; step <= 14854; ++step) {
        seconds(0.25);
        EXPECT_EQ(stage().story->getString(), storyText(step));
        next();
    }
    seconds(0.25);
    EXPECT_FALSE(plotUp());
    EXPECT_FALSE(stayed);
    EXPECT_FALSE(logged("plot in game"));
    seconds(1.5);
    EXPECT_EQ(runningSceneName(), kTopicsMarker);
}

TEST_F(AvgLayerTest, APlotOverAScreenEndsThereAndTellsIt) {
    int told = 0;
    lay(1, {.first = 10101, .inGameEndStep = 10104}, [&] { ++told; });
    // The layer takes every touch while it is up.
    bool below = false;
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return below = true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    for (int i = 0; i < 3; ++i) next();
    seconds(0.25);
    EXPECT_FALSE(plotUp());
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(logged("plot in game"));
    EXPECT_FALSE(below);
    seconds(1.5);
    EXPECT_EQ(director->getRunningScene(), scene.get());
    tap(engine::Vec2(240, 300));
    EXPECT_TRUE(below);
}

TEST_F(AvgLayerTest, AllNamesShareTheScaleOfTheWidestNameSoFar) {
    lay(1, {.first = 10001, .levelSelectEndStep = 10011});
    // One eighth of the screen, and the first scale fits the middle name's placeholder in it.
    const float slot = director->getVisibleSize().width / 8;
    ASSERT_EQ(stage().middle.name->getString(), "MName");
    const float first = slot / stage().middle.name->getContentSize().width;
    seconds(0.25);
    // The king's long name shrinks all three labels.
    float widest = stage().left.name->getContentSize().width;
    ASSERT_GT(widest, 0);
    float expected = std::min(first, slot / widest);
    EXPECT_LT(expected, first);
    for (const engine::Label* l : {stage().left.name, stage().middle.name, stage().right.name})
        EXPECT_FLOAT_EQ(l->getScaleX(), expected);
    EXPECT_LE(stage().left.name->getContentSize().width * expected, slot + 0.01f);
    // A shorter name later keeps the smaller scale.
    next();
    seconds(0.25);
    EXPECT_EQ(stage().right.name->getString(), speaker(101));
    EXPECT_LT(stage().right.name->getContentSize().width, widest);
    for (const engine::Label* l : {stage().left.name, stage().middle.name, stage().right.name})
        EXPECT_FLOAT_EQ(l->getScaleX(), expected);
}

TEST_F(AvgLayerTest, TheLanguageIsTheOneStoredWhenTheLayerWasBuilt) {
    store().setBool(keys::kIsEng, false);
    lay(2, {.first = 20001, .levelSelectEndStep = 20008});
    seconds(0.25);
    EXPECT_EQ(stage().story->getString(), storyText(20001, false));
    EXPECT_EQ(stage().story->getClassName(), std::string("Label"));
    // Switching the language while a plot is shown changes nothing in it.
    store().setBool(keys::kIsEng, true);
    next();
    seconds(0.25);
    EXPECT_EQ(stage().story->getString(), storyText(20002, false));
    EXPECT_NE(storyText(20002, false), storyText(20002, true));
    // The next layer built reads English.
    lay(2, {.first = 20001, .levelSelectEndStep = 20008});
    seconds(0.25);
    EXPECT_EQ(stage().story->getString(), storyText(20001, true));
}

TEST_F(AvgLayerTest, AMissingTextOrNameShowsEmptyLogsOnceAndThePlotGoesOn) {
    AvgLayer* layer = lay(1, {.first = 60001, .inGameEndStep = 60003});
    seconds(1);
    EXPECT_EQ(stage().story->getString(), "");
    EXPECT_EQ(countLogged("text key \"plotStep_60001\" is missing from plist/eng/plotStep.plist"),
              1);
    layer->showHead(999, psMiddle);
    EXPECT_EQ(stage().middle.name->getString(), "");
    EXPECT_TRUE(logged("text key \"spHeadName9_99\" is missing from plist/eng/plotStep.plist"));
    tap(engine::Vec2(240, 300));
    next();
    seconds(0.25);
    EXPECT_FALSE(plotUp());
}

struct MusicCase {
    const char* name;
    int topic, first;
    // The track expected to be playing, or an empty string when the plot must not start one.
    const char* music;
};
using PlotMusicTest = sltest::WithCases<AvgLayerTest, MusicCase>;

TEST_P(PlotMusicTest, OnlyATopicsIntroductionStartsItsMusic) {
    const MusicCase& c = GetParam();
    lay(c.topic, {.first = c.first, .levelSelectEndStep = c.first + 3});
    seconds(1);
    EXPECT_EQ(audio->getCurrentMusic(), c.music);
}

// Music starts only when the first step is the stored topic times 10000 plus 1 and the topic has a
// track. Topic 2 with step 10001 fails the first condition, topic 7 with 70001 the second.
INSTANTIATE_TEST_SUITE_P(
    Plots, PlotMusicTest,
    ::testing::Values(MusicCase{"FirstTopic", 1, 10001, "ResAudio/bgm_Hero's Theme.mp3"},
                      MusicCase{"ThirdTopic", 3, 30001, "ResAudio/bgm_Undead.mp3"},
                      MusicCase{"FourthTopic", 4, 40001, "ResAudio/bgm_God.mp3"},
                      MusicCase{"FifthTopic", 5, 50001, "ResAudio/bgm_Dark.mp3"},
                      // a level's plot keeps the level's music
                      MusicCase{"ALevelsPlot", 1, 10101, ""},
                      MusicCase{"AnotherTopicsIntroduction", 2, 10001, ""},
                      MusicCase{"NoSuchTopic", 7, 70001, ""}),
    sltest::caseName);

}  // namespace
}  // namespace game::testing
