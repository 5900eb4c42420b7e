// The loading screen: its picture list, the percentage text, counting to completion, the hand-over.
#include "game/shell/loading_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/texture_cache.h"
#include "engine/core/transition.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/render_queue.h"
#include "engine/store/settings.h"
#include "game/shell/save_notice.h"
#include "tests/game/shell/shell_fixture.h"

namespace game::testing {
namespace {

// Checks the start-up screen from its static helpers up to the change of scene. The plain tests
// call the percentage and picture-list functions without an engine. The fixture tests put the
// screen on the director and alternate between draining the texture queue and running a frame,
// because completions are counted in frames. The count of loaded pictures is the shared state:
// once it reaches the total, the caption changes, sound calls go out and a fade to the menu
// begins. Replacing the screen before that point must stop the hand-over.
TEST(LoadingScenePercent, FormatsOneDecimalOfTheShareLoaded) {
    struct Case {
        // The table covers both ends of the range and values that need rounding. 34 of 69 is
        // 49.275 %, so "49.3" shows that the text is rounded, since cutting it off would give
        // "49.2".
        int loaded, total;
        const char* text;
    } cases[] = {{0, 82, "0.0"}, {41, 82, "50.0"},  {1, 82, "1.2"},
                 {1, 3, "33.3"}, {82, 82, "100.0"}, {34, 69, "49.3"}};
    for (const auto& c : cases) {
        EXPECT_EQ(LoadingScene::percentText(c.loaded, c.total), c.text)
            << c.loaded << "/" << c.total;
    }
}

TEST(LoadingScenePictures, ListsTheStartUpPicturesInRequestOrder) {
    const auto& list = LoadingScene::pictureList();
    // 6 backgrounds, the topic background, 60 board pictures and 2 titles.
    ASSERT_EQ(list.size(), 69u);
    // The fixed positions mark the borders between the groups: 0 to 5 are backgrounds, 6 is the
    // topic background, 7 to 66 are board pictures, and 67 and 68 are titles.
    EXPECT_EQ(list.front(), "background/atGround/stage_bg_4.png");
    EXPECT_EQ(list[6], "SelectTopic/cz_bg.png");
    EXPECT_EQ(list[7], "eatSnakeImg/snake.png");
    EXPECT_EQ(list[66], "eatSnakeImg/res2.png");
    EXPECT_EQ(list[67], "gameTitle/titleIMG_Chn.png");
    EXPECT_EQ(list.back(), "gameTitle/titleIMG_Eng.png");
    for (const char* twice :
         {"eatSnakeImg/snakeNodeFiles15.png", "eatSnakeImg/snakeNodeFiles16.png"}) {
        // The repeated entries count as requests of their own, so the 69 entries name at most 67
        // different pictures. Removing the repeats would change the total that other tests expect.
        EXPECT_EQ(std::count(list.begin(), list.end(), twice), 2) << twice;
    }
    EXPECT_EQ(std::count(list.begin(), list.end(), "eatSnakeImg/boss/boss_5002.png"), 1);
}

class LoadingSceneTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        setPortraitView();
    }

    LoadingScene* run() {
        engine::Ptr<engine::Scene> scene = LoadingScene::createScene(context());
        director->runWithScene(scene);
        frames(1);
        EXPECT_EQ(scene->getChildrenCount(), 1u);
        return dynamic_cast<LoadingScene*>(scene->getChildren().front().get());
    }

    // Runs frames until every completion has arrived (or a bound is hit).
    void finishLoads(LoadingScene* screen) {
        // The loop stops in the frame that brings the last completion, so a caller can still look
        // at the finished screen before the next frame changes scenes. The bound of 600 turns a
        // lost completion into a failed count instead of a hang.
        for (int i = 0; i < 600 && screen->getNumOfLoadedRes() < screen->getNumOfRes(); ++i) {
            director->getTextureCache()->waitForQueue();
            frames(1);
        }
    }

    // The loading screen's own notice says `text`, drawn, within the screen's width.
    void expectStartNotice(LoadingScene* screen, const std::string& text) const {
        ASSERT_NE(screen, nullptr);
        auto* notice =
            dynamic_cast<engine::Label*>(screen->getChildByTag(LoadingScene::kUnkeptNoticeTag));
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getString(), text);
        EXPECT_GT(notice->getContentSize().width, 0);
        EXPECT_LE(notice->getContentSize().width * notice->getScaleX(),
                  director->getVisibleSize().width);
    }

    // Looks at direct children only and keeps their order, which lets a test compare the whole
    // list of labels at once.
    std::vector<std::string> labelTexts(engine::Node* node) const {
        std::vector<std::string> texts;
        for (const auto& child : node->getChildren()) {
            if (auto* l = dynamic_cast<engine::Label*>(child.get()))
                texts.push_back(l->getString());
        }
        return texts;
    }
};

// A store that keeps nothing past this run says so on the first screen; a
// working one shows nothing extra.
TEST_F(LoadingSceneTest, TellsThePlayerWhenNothingWillBeKept) {
    LoadingScene* screen = run();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getChildByTag(LoadingScene::kUnkeptNoticeTag), nullptr);

    director->setSettings(std::make_unique<engine::MemorySettings>(
        std::map<std::string, engine::Settings::Value>{{"TopicID", int32_t(2)}},
        "cannot write /data/settings.db"));
    expectStartNotice(run(), LoadingScene::kUnkeptNotice);
}

// What the store can report at the start, with the notice each language tells it in (null
// where a case is not checked in that language).
struct SaveNoticeCase {
    const char* name;
    engine::SaveReport report;
    const char* english;
    const char* chinese;
};

std::vector<SaveNoticeCase> saveNoticeCases() {
    engine::SaveReport damaged, damagedUncounted, otherCopy, damagedUnkept, failing;
    damaged.movedAside = "settings.db.corrupt-1";
    damaged.recovered = 386;
    damaged.held = 483;
    damagedUncounted = damaged;
    damagedUncounted.held = -1;
    otherCopy.otherCopy = true;
    otherCopy.unkept = "another copy of the game is using /d/settings.db";
    damagedUnkept = damaged;
    damagedUnkept.unkept = "cannot write the fresh /d/settings.db";
    failing.failing = "database or disk is full";
    return {
        {"damaged", damaged,
         "Your save was damaged: 386 of 483 values recovered;\nthe old file is kept as "
         "settings.db.corrupt-1",
         "存档已损坏：483个数值中恢复了386个；\n旧文件保留为 settings.db.corrupt-1"},
        {"damaged, count unknown", damagedUncounted,
         "Your save was damaged: 386 values recovered;\nthe old file is kept as "
         "settings.db.corrupt-1",
         "存档已损坏：恢复了386个数值；\n旧文件保留为 settings.db.corrupt-1"},
        {"second copy", otherCopy, "Saving is off: another copy of the game is using this save",
         "存档已关闭：另一个游戏正在使用这个存档"},
        {"damaged and unkept", damagedUnkept,
         "Your save was damaged: 386 of 483 values recovered;\nthe old file is kept as "
         "settings.db.corrupt-1\nSaving is off: nothing new will be kept",
         nullptr},
        {"writes failing", failing, nullptr,
         "存档已关闭：database or disk is full；游戏会继续尝试保存"},
    };
}

// A damaged save was once told only on standard error, which a start from the
// desktop menu never shows.
TEST_F(LoadingSceneTest, TellsThePlayerWhatHappenedToTheSave) {
    for (const SaveNoticeCase& c : saveNoticeCases()) {
        if (!c.english) continue;
        SCOPED_TRACE(c.name);
        director->setSettings(std::make_unique<engine::MemorySettings>(
            std::map<std::string, engine::Settings::Value>{}, c.report));
        expectStartNotice(run(), c.english);
    }
}

// A player who chose Chinese reads the notices in Chinese, on the first screen
// and over the next ones, in the font that has its characters.
TEST_F(LoadingSceneTest, TellsAChinesePlayerInChinese) {
    const std::map<std::string, engine::Settings::Value> chinese{{"isEng", false}};
    for (const SaveNoticeCase& c : saveNoticeCases()) {
        if (!c.chinese) continue;
        SCOPED_TRACE(c.name);
        auto notice = SavingOffNotice::create(*director);
        director->setNotificationNode(notice);
        director->setSettings(std::make_unique<engine::MemorySettings>(chinese, c.report));
        LoadingScene* screen = run();
        if (c.report.failing.empty()) {
            expectStartNotice(screen, c.chinese);
            director->replaceScene(engine::Scene::create());
            frames(1);
        }
        engine::RenderQueue queue;
        director->buildRenderQueue(queue);
        EXPECT_TRUE(notice->isShowing());
        EXPECT_EQ(notice->text(), c.chinese);
        director->setNotificationNode(nullptr);
    }
}

// A write that fails while the game runs is told over whatever screen is up,
// and the line goes once the writes are stored again.
TEST_F(LoadingSceneTest, FailingWritesShowSavingIsOffOverEveryScreen) {
    engine::SaveReport failing;
    failing.failing = "database or disk is full";
    auto notice = SavingOffNotice::create(*director);
    director->setNotificationNode(notice);
    director->setSettings(std::make_unique<engine::MemorySettings>(
        std::map<std::string, engine::Settings::Value>{}, failing));
    run();
    engine::RenderQueue queue;
    director->buildRenderQueue(queue);
    EXPECT_TRUE(notice->isShowing());
    EXPECT_EQ(notice->text(), "Saving is off: database or disk is full; the game keeps trying");
    director->setSettings(std::make_unique<engine::MemorySettings>());
    director->buildRenderQueue(queue);
    EXPECT_FALSE(notice->isShowing());
    director->setNotificationNode(nullptr);
}

// The loading screen is up for a second or two: its notice about the save
// stays over the next screens for a while, and only then.
TEST_F(LoadingSceneTest, TheStartNoticeStaysOverTheNextScreensForAWhile) {
    engine::SaveReport otherCopy;
    otherCopy.otherCopy = true;
    otherCopy.unkept = "another copy of the game is using /d/settings.db";
    auto notice = SavingOffNotice::create(*director);
    director->setNotificationNode(notice);
    director->setSettings(std::make_unique<engine::MemorySettings>(
        std::map<std::string, engine::Settings::Value>{}, otherCopy));
    engine::RenderQueue queue;
    run();
    director->buildRenderQueue(queue);
    EXPECT_FALSE(notice->isShowing());  // the loading screen says it itself
    // Nor while the screen fades out (the text would show twice), only once
    // the next screen fades in.
    director->replaceScene(engine::TransitionFade::create(1, engine::Scene::create().get()));
    frames(1);
    director->buildRenderQueue(queue);
    EXPECT_FALSE(notice->isShowing());
    frames(40);
    director->buildRenderQueue(queue);
    EXPECT_TRUE(notice->isShowing());
    director->replaceScene(engine::Scene::create());
    frames(1);
    director->buildRenderQueue(queue);
    EXPECT_TRUE(notice->isShowing());
    EXPECT_EQ(notice->text(), "Saving is off: another copy of the game is using this save");
    frames(int(SavingOffNotice::kStartNoticeSeconds * 60));
    director->buildRenderQueue(queue);
    EXPECT_FALSE(notice->isShowing());
    director->setNotificationNode(nullptr);
}

TEST_F(LoadingSceneTest, EnteringShowsTheSplashAndLabelsAndIssuesTheRequests) {
    LoadingScene* screen = run();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(logged("preloadAds"));
    EXPECT_TRUE(logged("====88"));
    EXPECT_TRUE(logged("numOfRes==69"));
    EXPECT_EQ(screen->getNumOfRes(), 69);

    const auto texts = labelTexts(screen);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "loading..."), texts.end());

    // The splash is decoded off the main thread and laid when it arrives.
    director->getTextureCache()->waitForQueue();
    frames(1);
    auto* splash = dynamic_cast<engine::Sprite*>(screen->getChildByTag(LoadingScene::kSplashTag));
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getDumpPicture(), "LoadingScene/splash1.png");
    EXPECT_EQ(splash->getLocalZOrder(), LoadingScene::kSplashTag);
    const engine::Size win = director->getWinSize();
    EXPECT_FLOAT_EQ(splash->getPositionX(), win.width / 2);
    // The two axes are checked separately: the scaled splash has to match the window in width and
    // in height, whatever the shape of the picture.
    EXPECT_NEAR(splash->getContentSize().width * splash->getScaleX(), win.width, 0.01);
    EXPECT_NEAR(splash->getContentSize().height * splash->getScaleY(), win.height, 0.01);
}

TEST_F(LoadingSceneTest, CountsEveryCompletionThenGoesToTheMenu) {
    LoadingScene* screen = run();
    ASSERT_NE(screen, nullptr);
    finishLoads(screen);
    ASSERT_EQ(screen->getNumOfLoadedRes(), 69);
    EXPECT_TRUE(logged("numOfLoadedRes == 69"));

    const auto texts = labelTexts(screen);
    EXPECT_EQ(texts, std::vector<std::string>{"load complete"});  // the caption is gone
    // Return sound, music stopped, 2 s fade to the main menu.
    EXPECT_EQ(calls("playEffect"), std::vector<std::string>{"ResAudio/eff_level.wav"});
    EXPECT_EQ(calls("stopMusic").size(), 1u);
    // The new scene takes over one frame after the last completion. Until the fade has ended, the
    // running scene is the transition and not the menu.
    frames(1);
    auto* fade = dynamic_cast<engine::TransitionFade*>(director->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 2.0f);
    // Slightly longer than the 2 s fade, so the menu itself is the running scene by now.
    seconds(2.1);
    engine::Scene* menu = director->getRunningScene();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->getChildren().empty());
    engine::Node* layer = menu->getChildren().front().get();
    EXPECT_EQ(std::string(layer->getClassName()), "GameMenu");
}

TEST_F(LoadingSceneTest, PicturesAlreadyCachedStillComplete) {
    const auto& list = LoadingScene::pictureList();
    // Fills the cache with the first 20 entries before the screen asks for them. If cached
    // pictures gave no completion, the count would stay below 69 and the hand-over would not
    // start.
    for (size_t i = 0; i < 20; ++i) director->getTextureCache()->addImage(list[i]);
    LoadingScene* screen = run();
    ASSERT_NE(screen, nullptr);
    finishLoads(screen);
    EXPECT_EQ(screen->getNumOfLoadedRes(), 69);
    EXPECT_TRUE(logged("numOfLoadedRes == 69"));
}

TEST_F(LoadingSceneTest, AReplacedLoadingScreenDoesNotPullTheGameBackToTheMenu) {
    LoadingScene* screen = run();
    ASSERT_NE(screen, nullptr);
    // Holding the scene here keeps it alive for the pointer comparison at the end. The old
    // screen's pointer is not used again after the replacement.
    engine::Ptr<engine::Scene> other = engine::Scene::create();
    director->replaceScene(other);
    frames(1);
    // Gives outstanding loads 100 rounds to arrive after the screen has gone, which is when a late
    // completion could still start the change to the menu.
    for (int i = 0; i < 100; ++i) {
        director->getTextureCache()->waitForQueue();
        frames(1);
    }
    EXPECT_EQ(director->getRunningScene(), other.get());
    EXPECT_FALSE(logged("numOfLoadedRes == 69"));
}

}  // namespace
}  // namespace game::testing
