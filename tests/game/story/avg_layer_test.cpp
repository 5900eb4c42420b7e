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

    // A plot of topic `topic` from `first` over a plain running scene.
    AvgLayer* lay(int topic, int first) {
        Store::current().setInt(keys::kTopicID, topic);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frames(1);
        auto layer = AvgLayer::create(context());
        layer->gameStep = first;
        scene->addChild(layer, AvgLayer::kPlotZOrder);
        plot = layer;
        return plot.get();
    }

    bool plotUp() const { return plot && plot->getParent() == scene.get(); }

    // Waits out the click gate, then taps.
    void next() {
        seconds(0.7);
        tap(engine::Vec2(240, 300));
    }

    std::string storyText(int step, bool english = true) {
        auto texts = engine::getValueMapFromFile(story::plotTextFile(english));
        return texts.at(story::plotTextKey(step)).asString();
    }
    std::string speaker(int code) {
        auto texts = engine::getValueMapFromFile(story::plotTextFile(true));
        return texts.at(story::speakerNameKey(code)).asString();
    }

    std::string runningSceneName() const {
        auto* running = director->getRunningScene();
        return running ? running->getName() : std::string();
    }

    engine::Ptr<engine::Scene> scene;
    engine::Ptr<AvgLayer> plot;  // kept to look at after it has left
};

TEST_F(AvgLayerTest, TheSecondTopicsIntroductionStagesItsSpeakersAndLeavesForTheAtlas) {
    AvgLayer* layer = lay(2, 20001);
    layer->levelSelectEndStep = 20004;
    seconds(0.25);
    EXPECT_EQ(layer->rightHead->getDumpPicture(), "eatSnakeImg/spHead2_3.png");
    EXPECT_TRUE(layer->rightHead->isFlippedX());
    EXPECT_EQ(layer->rightName->getString(), speaker(203));
    EXPECT_EQ(layer->background->getDumpPicture(), "background/atGround/stage_bg_9.png");
    EXPECT_EQ(layer->storyLabel->getString(), storyText(20001));
    EXPECT_EQ(audio->getCurrentMusic(), "ResAudio/bgm_Elves.mp3");
    seconds(0.5);
    EXPECT_EQ(layer->background->getOpacity(), 255);
    EXPECT_EQ(layer->rightHead->getOpacity(), 255);
    EXPECT_EQ(layer->dialogBox->getOpacity(), 255);
    EXPECT_EQ(layer->storyLabel->getOpacity(), 255);
    EXPECT_EQ(layer->leftHead->getOpacity(), 0);  // nobody on the left yet

    next();
    seconds(0.25);
    EXPECT_EQ(layer->gameStep, 20002);
    EXPECT_EQ(layer->middleHead->getDumpPicture(), "eatSnakeImg/spHead2_2.png");
    EXPECT_TRUE(layer->middleHead->isFlippedX());
    EXPECT_EQ(layer->storyLabel->getString(), storyText(20002));

    next();
    seconds(0.25);
    EXPECT_EQ(layer->leftHead->getDumpPicture(), "eatSnakeImg/spHead2_1.png");
    EXPECT_FALSE(layer->leftHead->isFlippedX());
    EXPECT_EQ(layer->storyLabel->getString(), storyText(20003));
    // The speakers before stay on stage.
    EXPECT_EQ(layer->rightHead->getDumpPicture(), "eatSnakeImg/spHead2_3.png");
    EXPECT_EQ(layer->middleHead->getOpacity(), 255);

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
    AvgLayer* layer = lay(1, 10001);
    layer->levelSelectEndStep = 10011;
    // Before the first tick nothing is shown and a tap is not yet "next".
    tap(engine::Vec2(240, 300));
    for (double at : {0.25, 0.45}) {
        seconds(at - (at == 0.25 ? 0 : 0.25));
        tap(engine::Vec2(240, 300));
        releaseKey(engine::KeyCode::Enter);
        EXPECT_EQ(layer->gameStep, 10001) << "tap at " << at << " s";
    }
    seconds(0.2);  // the tick after 0.6 s opens the gate
    EXPECT_TRUE(layer->canClick);
    tap(engine::Vec2(240, 300));
    EXPECT_EQ(layer->gameStep, 10002);
    // A second tap at once falls in the new step's gate.
    tap(engine::Vec2(240, 300));
    seconds(0.45);
    releaseKey(engine::KeyCode::Space);
    EXPECT_EQ(layer->gameStep, 10002);
    // Enter and Space advance like a tap once the gate is open.
    seconds(0.25);
    releaseKey(engine::KeyCode::Space);
    EXPECT_EQ(layer->gameStep, 10003);
    seconds(0.7);
    releaseKey(engine::KeyCode::Enter);
    EXPECT_EQ(layer->gameStep, 10004);
    // Other keys do not.
    seconds(0.7);
    releaseKey(engine::KeyCode::Escape);
    EXPECT_EQ(layer->gameStep, 10004);
}

TEST_F(AvgLayerTest, TheThirdTopicsFourthStepReplacesTheRightSpeakerAtOnce) {
    AvgLayer* layer = lay(3, 30001);
    layer->levelSelectEndStep = 30005;
    next();
    next();
    seconds(0.7);
    ASSERT_EQ(layer->gameStep, 30003);
    EXPECT_EQ(layer->rightHead->getDumpPicture(), "eatSnakeImg/spHead3_2.png");
    EXPECT_EQ(layer->rightHead->getOpacity(), 255);
    tap(engine::Vec2(240, 300));
    // From the step's first tick on, the slot shows 303 and never goes dark.
    int lowest = 255;
    for (int f = 0; f < 60; ++f) {
        frames(1);
        if (layer->rightHidden) lowest = std::min<int>(lowest, layer->rightHead->getOpacity());
    }
    EXPECT_TRUE(layer->rightHidden);
    EXPECT_TRUE(layer->rightShown);
    EXPECT_EQ(layer->rightHead->getDumpPicture(), "eatSnakeImg/spHead3_3.png");
    EXPECT_TRUE(layer->rightHead->isFlippedX());
    EXPECT_EQ(lowest, 255);
    EXPECT_EQ(layer->rightName->getString(), speaker(303));
    EXPECT_EQ(layer->rightName->getOpacity(), 255);
    // The name is yellow over a dark ring, so it reads over a bright sky.
    engine::RenderQueue drawn;
    layer->rightName->draw(drawn, engine::AffineTransform());
    ASSERT_GT(drawn.getCommands().size(), 1u);
    EXPECT_EQ(drawn.getCommands().back().color, (engine::Color4B{255, 255, 0, 255}));
    for (size_t i = 0; i + 1 < drawn.getCommands().size(); ++i) {
        const engine::Color4B& ring = drawn.getCommands()[i].color;
        EXPECT_LT(int(ring.r) + ring.g + ring.b, 150) << i;
        EXPECT_EQ(ring.a, 255) << i;
    }
    // The left speaker is untouched.
    EXPECT_EQ(layer->leftHead->getDumpPicture(), "eatSnakeImg/spHead3_1.png");
}

TEST_F(AvgLayerTest, APlotWhoseTopicEndIsItsEndLeavesForTopicSelection) {
    AvgLayer* layer = lay(1, 14851);
    layer->inGameEndStep = 14855;
    layer->topicEndStep = 14855;
    bool stayed = false;
    layer->onInGameEnd = [&] { stayed = true; };
    for (int step = 14851; step <= 14854; ++step) {
        seconds(0.25);
        EXPECT_EQ(layer->storyLabel->getString(), storyText(step));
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
    AvgLayer* layer = lay(1, 10101);
    layer->inGameEndStep = 10104;
    int told = 0;
    layer->onInGameEnd = [&] { ++told; };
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
    AvgLayer* layer = lay(1, 10001);
    layer->levelSelectEndStep = 10011;
    float first = layer->nameScale;
    ASSERT_GT(first, 0);
    seconds(0.25);
    // The king's long name shrinks all three labels.
    float widest = layer->leftName->getContentSize().width;
    ASSERT_GT(widest, 0);
    float expected = std::min(first, layer->headSlotWidth / widest);
    EXPECT_LT(expected, first);
    EXPECT_FLOAT_EQ(layer->nameScale, expected);
    for (engine::Label* l : {layer->leftName, layer->middleName, layer->rightName})
        EXPECT_FLOAT_EQ(l->getScaleX(), expected);
    EXPECT_LE(layer->leftName->getContentSize().width * expected, layer->headSlotWidth + 0.01f);
    // A shorter name later keeps the smaller scale.
    next();
    seconds(0.25);
    EXPECT_EQ(layer->rightName->getString(), speaker(101));
    EXPECT_LT(layer->rightName->getContentSize().width, widest);
    for (engine::Label* l : {layer->leftName, layer->middleName, layer->rightName})
        EXPECT_FLOAT_EQ(l->getScaleX(), expected);
}

TEST_F(AvgLayerTest, TheLanguageIsTheOneStoredWhenTheLayerWasBuilt) {
    Store::current().setBool(keys::kIsEng, false);
    AvgLayer* layer = lay(2, 20001);
    layer->levelSelectEndStep = 20008;
    seconds(0.25);
    EXPECT_EQ(layer->storyLabel->getString(), storyText(20001, false));
    EXPECT_EQ(layer->storyLabel->getClassName(), std::string("Label"));
    // Switching the language while a plot is shown changes nothing in it.
    Store::current().setBool(keys::kIsEng, true);
    next();
    seconds(0.25);
    EXPECT_EQ(layer->storyLabel->getString(), storyText(20002, false));
    EXPECT_NE(storyText(20002, false), storyText(20002, true));
    // The next layer built reads English.
    AvgLayer* english = lay(2, 20001);
    english->levelSelectEndStep = 20008;
    seconds(0.25);
    EXPECT_EQ(english->storyLabel->getString(), storyText(20001, true));
}

TEST_F(AvgLayerTest, AMissingTextOrNameShowsEmptyLogsOnceAndThePlotGoesOn) {
    AvgLayer* layer = lay(1, 60001);
    layer->inGameEndStep = 60003;
    seconds(1);
    EXPECT_EQ(layer->storyLabel->getString(), "");
    EXPECT_EQ(countLogged("text key \"plotStep_60001\" is missing from plist/eng/plotStep.plist"),
              1);
    layer->showHead(999, psMiddle);
    EXPECT_EQ(layer->middleName->getString(), "");
    EXPECT_TRUE(logged("text key \"spHeadName9_99\" is missing from plist/eng/plotStep.plist"));
    tap(engine::Vec2(240, 300));
    next();
    seconds(0.25);
    EXPECT_FALSE(plotUp());
}

struct MusicCase {
    const char* name;
    int topic, first;
    const char* music;
};
using PlotMusicTest = sltest::WithCases<AvgLayerTest, MusicCase>;

TEST_P(PlotMusicTest, OnlyATopicsIntroductionStartsItsMusic) {
    const MusicCase& c = GetParam();
    AvgLayer* layer = lay(c.topic, c.first);
    layer->levelSelectEndStep = c.first + 3;
    seconds(1);
    EXPECT_EQ(audio->getCurrentMusic(), c.music);
}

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
