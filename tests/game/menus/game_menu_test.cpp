// The title screen through the real scene: entry, daily reward, music, sound, language, keys, ads.
#include "game/menus/game_menu.h"

#include <gtest/gtest.h>

#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/nodes/sprite.h"
#include "game/kit/torvin_func.h"
#include "tests/game/menus/menus_fixture.h"

namespace game::testing {
namespace {

// The recorded audio calls are counted by these paths: the first plays on entry, the second at
// start, the third when the sound is switched on.
constexpr const char* kMenuMusic = "ResAudio/bgm_fight.mp3";
constexpr const char* kAtlasSound = "ResAudio/eff_start.wav";
constexpr const char* kAudioSound = "ResAudio/eff_level.wav";

class GameMenuTest : public MenusTest {
  protected:
    // A menu that has finished its scale-up.
    GameMenu* readyMenu() {
        GameMenu* m = openMenu();
        // Presses on the row do nothing until the scale-up ends. The first test finds the items
        // disabled at the beginning and enabled about 0.7 s in, so tests that press them wait here
        // first.
        seconds(0.6);
        return m;
    }
    // Open needs both the enabled item and its light. A false answer may mean that only one of
    // them is gone, so the payment test looks at each separately.
    bool rewardOpen(GameMenu* m) const {
        return m->getRewardItem()->isEnabled() &&
               m->getRewardItem()->getChildByTag(GameMenu::kLightTag) != nullptr;
    }
    // Looks for a transition with an incoming scene, whichever scene that is, so it has to be
    // asked while the transition is still running, shortly after the press animation.
    bool startsTopicSelection() const {
        auto* t = dynamic_cast<engine::TransitionScene*>(director->getRunningScene());
        return t && t->getInScene() != nullptr;
    }
};

TEST_F(GameMenuTest, ItemsStayDisabledDuringTheScaleUpAndWorkAfterIt) {
    GameMenu* m = openMenu();
    EXPECT_NEAR(m->getItemMenu()->getScale(), GameMenu::kEntryScale, 0.01f);  // one frame in
    EXPECT_EQ(m->getItemMenu()->getTag(), GameMenu::kMenuTag);
    EXPECT_EQ(m->getItemMenu()->getLocalZOrder(), GameMenu::kMenuZ);
    // The checked cast stops the test at a child that is no menu item, which lets the second loop
    // over the same children use a plain static_cast.
    for (const auto& c : m->getItemMenu()->getChildren()) {
        auto* item = dynamic_cast<engine::MenuItem*>(c.get());
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isEnabled());
        EXPECT_EQ(item->getOpacity(), 200);
    }
    // The presses land in the middle of the growth; Enter is among them because it also presses
    // start. The 0.4 s afterwards run past the end of the growth, so a press that was merely put
    // off would show up too.
    seconds(0.3);
    tapNode(m->getStartItem());
    releaseKey(engine::KeyCode::Enter);
    tapNode(m->getHelpItem());
    tapNode(m->getSoundToggle());
    seconds(0.4);
    EXPECT_EQ(menu(), m) << "a tap during the scale-up left the menu";
    EXPECT_TRUE(store().soundEffect());
    EXPECT_FALSE(logged("hideAdsBanner1"));

    EXPECT_FLOAT_EQ(m->getItemMenu()->getScale(), 1.0f);
    EXPECT_TRUE(logged("GameMenu: items enabled"));
    for (const auto& c : m->getItemMenu()->getChildren())
        EXPECT_TRUE(static_cast<engine::MenuItem*>(c.get())->isEnabled());
    tapNode(m->getStartItem());
    EXPECT_TRUE(logged("hideAdsBanner1"));
    seconds(0.25);
    // Counted from the beginning of the test, so exactly one also proves that the presses during
    // the growth played no start sound.
    EXPECT_EQ(countEffects(kAtlasSound), 1);
    EXPECT_TRUE(startsTopicSelection());
}

// Where the menu's pieces stand once the row has grown, worked out by hand from the screen's
// description for a window whose design area is 480 wide and `height` high. The x places and
// widths do not depend on the height: the start button 0.4 of the width at 3/4 across; the small
// buttons a side of 480 * 0.45 / 6.5 = 33.23, their centres 0.05 * 480 + i * side + (i + 1) *
// side / 2 + side / 2 for slots 1 to 3; the title 0.6 of the width; the hero 0.55 of it at 0.35
// across; the decoration 0.6 of it at 2/3 across; version and language a twelfth of it.
struct MenuPlaces {
    const char* name;
    float frameW, frameH;  // the window in pixels
    // Follows from the window, as the width stays 480: 480 * frameH / frameW. So 450 by 800 gives
    // 853.33, and 800 by 450 gives 270.
    float height;          // its design height
    float rowY;            // start and small buttons, at 1/8 of the height
    float titleY;          // 3/4
    float decorationY;     // 3/5
    float heroY;           // 1/3
    // In Portrait that is 853.33 - 71.11 - 10 = 772.22, and in Landscape 270 - 22.5 - 10 = 237.5.
    float languageY;       // the switch's lower edge: height - height / 12 - 10
};
// Lets a failing case be printed by its name instead of as the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const MenuPlaces& c) {
    return os << c.name;
}
using MenuLayoutTest = sltest::WithCases<GameMenuTest, MenuPlaces>;

// The rectangle a node covers on screen, in design units.
engine::Rect shown(const engine::Node* node) {
    // Goes through the world transform, so the scale and place of the parents count, such as the
    // menu around the row. A bounding box would be in the parent's units.
    return node->getNodeToWorldTransform().boundsOf(node->getContentSize());
}

TEST_P(MenuLayoutTest, PiecesStandWhereTheScreenPutsThem) {
    const MenuPlaces& c = GetParam();
    auto view = engine::GLView::createWithRect("test", engine::Rect(0, 0, c.frameW, c.frameH));
    // FixedWidth keeps the 480 and works out the height from the window, so the 320 given here
    // holds only for the Design case. The view has to be in place before the menu opens, or the
    // menu would be built for another window.
    view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FixedWidth);
    director->setOpenGLView(view);
    GameMenu* m = readyMenu();
    // Stops here when the height is another one, since the y places below would then all be off
    // for that single reason.
    ASSERT_NEAR(director->getWinSize().height, c.height, 0.01f);
    constexpr float kTol = 0.01f;
    auto expectAt = [&](const engine::Node* node, float x, float y, float width) {
        // A failed assertion leaves only the lambda, not the test, so the pieces after a missing
        // one are still checked. The trace in each block tells which piece failed.
        ASSERT_NE(node, nullptr);
        const engine::Rect r = shown(node);
        EXPECT_NEAR(r.getMidX(), x, kTol);
        EXPECT_NEAR(r.getMidY(), y, kTol);
        EXPECT_NEAR(r.size.width, width, kTol);
    };
    {
        SCOPED_TRACE("start");
        expectAt(m->getStartItem(), 360, c.rowY, 192);
    }
    // The side is 216 / 6.5 and the gap half of it. Neighbouring centres lie a side and a gap
    // apart, 49.85: slot 1 is at 24 + 33.23 + 33.23 + 16.62 = 107.08, slot 2 at 156.92 and slot 3
    // at 206.77.
    EXPECT_NEAR(m->getItemSide(), 33.2308f, 1e-3f);
    EXPECT_NEAR(m->getItemGap(), 16.6154f, 1e-3f);
    // Slot 0 stays empty; sound, help and the reward take slots 1, 2 and 3.
    const std::pair<engine::Node*, float> row[] = {{m->getSoundToggle(), 107.0769f},
                                                   {m->getHelpItem(), 156.9231f},
                                                   {m->getRewardItem(), 206.7692f}};
    for (const auto& [item, x] : row) {
        SCOPED_TRACE(x);
        expectAt(item, x, c.rowY, 33.2308f);
    }
    {
        SCOPED_TRACE("title");
        expectAt(m->getTitle(), 240, c.titleY, 288);
    }
    {
        SCOPED_TRACE("hero");
        const auto hero = find("eatSnakeImg/hero.png");
        // Asserted before the list is indexed; it also rules out a second copy of the picture.
        ASSERT_EQ(hero.size(), 1u);
        expectAt(hero[0], 168, c.heroY, 264);
    }
    {
        SCOPED_TRACE("decoration");
        const auto decoration = find("levelSelect/list_map_14.png");
        ASSERT_EQ(decoration.size(), 1u);
        expectAt(decoration[0], 320, c.decorationY, 288);
        auto* sprite = dynamic_cast<engine::Sprite*>(decoration[0]);
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->isFlippedX()) << "mirrored";
    }
    {
        SCOPED_TRACE("background");
        const auto background = find("background/atGround/stage_bg_8.png");
        ASSERT_EQ(background.size(), 1u);
        expectAt(background[0], 240, c.height / 2, 480);
        // expectAt compares only the width, so the height needs its own check: the background
        // fills the window both ways, 480 by 853.33 in Portrait and 480 by 270 in Landscape.
        EXPECT_NEAR(shown(background[0]).size.height, c.height, kTol);
    }
    // The language switch in the top right corner, ten units in.
    const engine::Rect language = shown(m->getLanToggle());
    EXPECT_NEAR(language.size.width, 40, kTol);
    // 480 - 10 - 40 = 430 in each of the windows, because the width is a twelfth of the fixed 480.
    EXPECT_NEAR(language.getMinX(), 430, kTol);
    EXPECT_NEAR(language.getMinY(), c.languageY, kTol);
    // The version label: "ver" of ChineseWords.xml, 40 wide, ten units from the bottom left.
    EXPECT_EQ(GameMenu::versionText(), "v1.0");
    engine::Label* version = nullptr;
    // Keeps the last label among the menu's direct children; the text check below makes sure that
    // it is the version.
    for (const auto& child : m->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(child.get())) version = l;
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getString(), "v1.0");
    const engine::Rect v = shown(version);
    EXPECT_NEAR(v.size.width, 40, kTol);
    EXPECT_NEAR(v.getMinX(), 10, kTol);
    EXPECT_NEAR(v.getMinY(), 10, kTol);
}

INSTANTIATE_TEST_SUITE_P(
    Views, MenuLayoutTest,
    ::testing::Values(MenuPlaces{"Design", 480, 320, 320, 40, 240, 192, 106.6667f, 283.3333f},
                      MenuPlaces{"Portrait", 450, 800, 853.3333f, 106.6667f, 640, 512, 284.4444f,
                                 772.2222f},
                      MenuPlaces{"Landscape", 800, 450, 270, 33.75f, 202.5f, 162, 90, 237.5f}),
    sltest::caseName);

TEST_F(GameMenuTest, TheDailyRewardPaysOnceAndStoresTodaysCode) {
    // Starting from 5 tells adding from overwriting: 5 + 1000 = 1005.
    store().setInt(keys::res(1, kGameSnake), 5);
    GameMenu* m = readyMenu();
    ASSERT_TRUE(rewardOpen(m));
    // Not to be used after the tap, which takes the light off the item; from then on the child is
    // looked up again by its tag.
    engine::Node* light = m->getRewardItem()->getChildByTag(GameMenu::kLightTag);
    const float turned = light->getRotation();
    seconds(1.5);
    EXPECT_NEAR(light->getRotation() - turned, 180, 1) << "the light turns 360 in 3 s";

    tapNode(m->getRewardItem());
    // The code of December 20, 2026 reads 126, 11, 20: the year from 1900, the month from 0, the
    // day. In this order a later day is a larger number. The log line below has the same parts the
    // other way round.
    EXPECT_EQ(store().getInt(keys::kClickedDay, 0), 1261120);
    EXPECT_EQ(store().resource(1), 1005);
    EXPECT_TRUE(logged("_rewardDayItem"));
    EXPECT_TRUE(logged("clickedDay==2011126"));
    EXPECT_TRUE(logged("showAdsREWARDEDVIDEO1"));
    EXPECT_FALSE(m->getRewardItem()->isEnabled());
    EXPECT_EQ(m->getRewardItem()->getChildByTag(GameMenu::kLightTag), nullptr);
    // The tip hangs under the kit, while the total further down is a child of the menu itself, so
    // each is looked up in its own parent.
    auto* tip = m->getKit()->getChildByTag(TorvinFunc::kTagTipImgNum);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getDumpPicture(), "ChargeMoney/money_2.png");
    EXPECT_GT(tip->getBoundingBox().size.width, m->getItemSide()) << "larger than the button";
    auto* total = dynamic_cast<engine::Label*>(m->getChildByTag(GameMenu::kTagDailyTotal));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->getString(), "Gold now: 1005");

    tapNode(m->getRewardItem());  // disabled now
    // Gives a late payment from the second tap time to show before the gold and the log lines are
    // counted.
    seconds(0.5);
    EXPECT_EQ(store().resource(1), 1005);
    EXPECT_EQ(countLogged("_rewardDayItem"), 1);
}

// Whether the reward is offered on entry, by the stored day and today.
struct RewardCase {
    const char* name;
    int clickedDay;  // stored, 0 when never taken
    // In seconds, as the 3600 to the hour in the cases below shows.
    int64_t now;
    bool open;
};
std::ostream& operator<<(std::ostream& os, const RewardCase& c) {
    return os << c.name;
}

class DailyRewardTest : public GameMenuTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(DailyRewardTest, IsOfferedOnlyOnALaterDayThanTheLastOneTaken) {
    const RewardCase& c = GetParam();
    // For 0 the key stays unset, so NeverTaken runs on a missing value and not on a stored 0.
    if (c.clickedDay) store().setInt(keys::kClickedDay, c.clickedDay);
    // Has to come before the menu opens, because the menu decides on entry whether the reward is
    // offered.
    clock->set(c.now);
    GameMenu* m = readyMenu();
    EXPECT_EQ(rewardOpen(m), c.open);
    // A closed item shows its disabled picture.
    auto* disabled = m->getRewardItem()->getDisabledImage();
    ASSERT_NE(disabled, nullptr);
    EXPECT_EQ(disabled->isVisible(), !c.open);
    EXPECT_EQ(disabled->getDumpPicture(), "levelSelect/box2/box_1_3.png");
    tapNode(m->getRewardItem());
    EXPECT_EQ(store().resource(1), c.open ? 1000 : 0);
}

// ClockWentBack tells "later than" from "different from": 1261121 differs from today's 1261120 but
// is ahead of it, so the item stays closed. NewYear lands on January 1, where month and day start
// again and only the year grows. From noon, 11 hours reach 23:00 of the same day and 12 hours the
// next one.
INSTANTIATE_TEST_SUITE_P(
    Days, DailyRewardTest,
    ::testing::Values(RewardCase{"NeverTaken", 0, kDec20Noon2026, true},
                      RewardCase{"TakenToday", 1261120, kDec20Noon2026, false},
                      RewardCase{"TakenYesterday", 1261119, kDec20Noon2026, true},
                      RewardCase{"ClockWentBack", 1261121, kDec20Noon2026, false},
                      RewardCase{"NewYear", 1261131, kDec20Noon2026 + 12 * kDay, true},
                      RewardCase{"JustBeforeMidnight", 1261120, kDec20Noon2026 + 11 * 3600, false},
                      RewardCase{"JustAfterMidnight", 1261120, kDec20Noon2026 + 12 * 3600, true}),
    sltest::caseName);

TEST_F(GameMenuTest, TheRewardTakenTodayStaysClosedOnReentryAndOpensTheNextDay) {
    tapNode(readyMenu()->getRewardItem());
    ASSERT_EQ(store().resource(1), 1000);
    // Each readyMenu call opens a new menu, so this one can know of the payment only from the
    // stored day.
    EXPECT_FALSE(rewardOpen(readyMenu()));
    clock->set(kDec20Noon2026 - kDay);  // set back a day
    EXPECT_FALSE(rewardOpen(readyMenu()));
    clock->set(kDec20Noon2026 + kDay);
    GameMenu* m = readyMenu();
    EXPECT_TRUE(rewardOpen(m));
    tapNode(m->getRewardItem());
    // Four entries but two payments of 1000; the two closed entries in between added nothing.
    EXPECT_EQ(store().resource(1), 2000);
    EXPECT_EQ(store().getInt(keys::kClickedDay, 0), 1261121);
}

TEST_F(GameMenuTest, AClockSetBackWhileTheMenuIsOpenStoresNoEarlierDay) {
    store().setInt(keys::kClickedDay, 1261119);
    GameMenu* m = readyMenu();
    ASSERT_TRUE(rewardOpen(m));
    // The tap has to compare the days again, not rely on the answer from entry. Today is now
    // 1261118, before the stored 1261119, so nothing is paid, the stored day stays and the item
    // closes.
    clock->set(kDec20Noon2026 - 2 * kDay);
    tapNode(m->getRewardItem());
    EXPECT_EQ(store().getInt(keys::kClickedDay, 0), 1261119);
    EXPECT_EQ(store().resource(1), 0);
    EXPECT_FALSE(rewardOpen(m));
}

// The reward and the ads, by what the channel's ads plugin offers.
struct AdsCase {
    const char* name;
    bool plugin;
    std::set<int> kinds;
    std::vector<std::string> expected;
};
std::ostream& operator<<(std::ostream& os, const AdsCase& c) {
    return os << c.name;
}

class MenuAdsTest : public GameMenuTest, public ::testing::WithParamInterface<AdsCase> {};

TEST_P(MenuAdsTest, AreAskedForFromTheirPlacesAndNeverHoldTheGameUp) {
    const AdsCase& c = GetParam();
    std::shared_ptr<RecordingAds> ads;
    // Comes before the menu opens, since the full-screen ad is asked for ahead of the reward's
    // video, and the calls are compared in order.
    if (c.plugin) ads = installAds(c.kinds);
    GameMenu* m = readyMenu();
    tapNode(m->getRewardItem());
    EXPECT_EQ(store().resource(1), 1000) << "the reward waits for nothing";
    seconds(5);  // the full-screen ad's hide
    tapNode(m->getStartItem());
    seconds(0.3);
    EXPECT_TRUE(startsTopicSelection());
    for (const char* line : {"showAdsFULLSCREEN1", "showAdsREWARDEDVIDEO1", "hideAdsBanner1"})
        EXPECT_TRUE(logged(line)) << line;
    // The lines above are logged with or without a plugin, but this one only when the plugin
    // offers kind 1.
    EXPECT_EQ(logged("hideAdsFULLSCREEN1"), c.plugin && c.kinds.count(1) > 0);
    if (ads) {
        EXPECT_EQ(ads->calls, c.expected);
    }
}

// A kind that is not offered drops out of the calls and changes nothing else: NoVideo loses "show
// 4 1", yet the reward still pays its 1000.
INSTANTIATE_TEST_SUITE_P(
    Plugins, MenuAdsTest,
    ::testing::Values(
        AdsCase{"NoPlugin", false, {}, {}},
        AdsCase{"AllKinds", true, {0, 1, 4}, {"show 1 1", "show 4 1", "hide 1 1", "hide 0 1"}},
        AdsCase{"NoVideo", true, {0, 1}, {"show 1 1", "hide 1 1", "hide 0 1"}},
        AdsCase{"OnlyVideo", true, {4}, {"show 4 1"}}),
    sltest::caseName);

TEST_F(GameMenuTest, ComeInTimeOneKeepsTheMusicOnceAndTwoRestartsIt) {
    // The count belongs to the class, not to one menu, so it carries over to the next. The first
    // menu sees 1, starts no music and moves it to 2; the second sees 2 and plays.
    GameMenu::setComeInTime(1);
    openMenu();
    EXPECT_TRUE(logged("firstCome = 1"));
    EXPECT_EQ(countCalls("playMusic"), 0);
    EXPECT_EQ(GameMenu::getComeInTime(), 2);
    openMenu();
    EXPECT_TRUE(logged("firstCome = 2"));
    EXPECT_EQ(countCalls("playMusic", kMenuMusic), 1);
}

TEST_F(GameMenuTest, SoundOffAtStartPlaysNoMusicAndTheToggleSwitchesIt) {
    store().setBool(keys::kSoundEffect, false);
    GameMenu* m = readyMenu();
    EXPECT_EQ(countCalls("playMusic"), 0);
    EXPECT_EQ(m->getSoundToggle()->getSelectedIndex(), 1u);
    EXPECT_FALSE(find("menuButton/volumeoff.png").empty());
    EXPECT_TRUE(find("menuButton/volumeon.png").empty());

    // Index 0 of the toggle is on and 1 is off. The stored switch must be on before the sound and
    // the music are asked for, or the tap that turns it on would stay silent.
    tapNode(m->getSoundToggle());
    EXPECT_TRUE(store().soundEffect());
    EXPECT_TRUE(logged("soundEffect changed"));
    EXPECT_EQ(countEffects(kAudioSound), 1);
    EXPECT_EQ(audio->getCurrentMusic(), kMenuMusic);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(m->getSoundToggle()->getSelectedIndex(), 0u);

    tapNode(m->getSoundToggle());
    EXPECT_FALSE(store().soundEffect());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Help makes no sound with the switch off.
    audio->clearCalls();
    // The calls were cleared just before, because the sound of the first toggle would otherwise be
    // counted here.
    tapNode(m->getHelpItem());
    EXPECT_EQ(countCalls("playEffect"), 0);
}

TEST_F(GameMenuTest, TheLanguageSwitchChangesTheTitleAtOnce) {
    GameMenu* m = openMenu();  // usable during the scale-up too
    EXPECT_EQ(m->getTitle()->getDumpPicture(), "gameTitle/titleIMG_Eng.png");
    EXPECT_EQ(m->getLanToggle()->getSelectedIndex(), 0u);
    // Index 0 is English and 1 Chinese. The switch is not held back by the growth of the row, so
    // no wait is needed before the tap.
    tapNode(m->getLanToggle());
    EXPECT_FALSE(store().isEng());
    EXPECT_TRUE(logged("isEng changed"));
    EXPECT_EQ(m->getTitle()->getDumpPicture(), "gameTitle/titleIMG_Chn.png");
    // The new picture is fitted again to 0.6 of the width, whatever its own size.
    EXPECT_NEAR(m->getTitle()->getBoundingBox().size.width, 0.6f * director->getWinSize().width,
                0.01f);
    // A menu built later starts in Chinese.
    GameMenu* again = openMenu();
    EXPECT_EQ(again->getTitle()->getDumpPicture(), "gameTitle/titleIMG_Chn.png");
    EXPECT_EQ(again->getLanToggle()->getSelectedIndex(), 1u);
}

struct StartKeyCase {
    const char* name;
    engine::KeyCode key;
};
using StartKeyTest = sltest::WithCases<GameMenuTest, StartKeyCase>;

TEST_P(StartKeyTest, PressesStartOnceWithoutAskingToExit) {
    readyMenu();
    releaseKey(GetParam().key);
    // The second release must neither start again nor count as the back key; the single banner
    // line and the missing exit picture below show both.
    releaseKey(GetParam().key);  // within the press animation: no second start, no quit
    EXPECT_TRUE(find("exitImg/exit_eng.png").empty());
    seconds(0.25);
    EXPECT_FALSE(director->isEnding());
    EXPECT_EQ(countEffects(kAtlasSound), 1);
    EXPECT_TRUE(startsTopicSelection());
    EXPECT_EQ(countLogged("hideAdsBanner1"), 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, StartKeyTest,
                         ::testing::Values(StartKeyCase{"Enter", engine::KeyCode::Enter},
                                           StartKeyCase{"Space", engine::KeyCode::Space}),
                         sltest::caseName);

TEST_F(GameMenuTest, TheBackKeyShowsTheExitNoticeAndASecondPressSoonAfterQuits) {
    readyMenu();
    releaseKey(engine::KeyCode::Escape);
    EXPECT_EQ(find("exitImg/exit_eng.png").size(), 1u);
    EXPECT_FALSE(director->isEnding());
    // One second later the notice still counts. Escape and Back do the same here, so one of each
    // makes up the pair.
    seconds(1);
    releaseKey(engine::KeyCode::Back);
    EXPECT_TRUE(director->isEnding());
}

}  // namespace
}  // namespace game::testing
