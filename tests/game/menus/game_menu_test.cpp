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

constexpr const char* kMenuMusic = "ResAudio/bgm_fight.mp3";
constexpr const char* kAtlasSound = "ResAudio/eff_start.wav";
constexpr const char* kAudioSound = "ResAudio/eff_level.wav";

class GameMenuTest : public MenusTest {
  protected:
    // A menu that has finished its scale-up.
    GameMenu* readyMenu() {
        GameMenu* m = openMenu();
        seconds(0.6);
        return m;
    }
    bool rewardOpen(GameMenu* m) const {
        return m->getRewardItem()->isEnabled() &&
               m->getRewardItem()->getChildByTag(GameMenu::kLightTag) != nullptr;
    }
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
    for (const auto& c : m->getItemMenu()->getChildren()) {
        auto* item = dynamic_cast<engine::MenuItem*>(c.get());
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isEnabled());
        EXPECT_EQ(item->getOpacity(), 200);
    }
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
    EXPECT_EQ(countEffects(kAtlasSound), 1);
    EXPECT_TRUE(startsTopicSelection());
}

TEST_F(GameMenuTest, LayoutFollowsTheWindow) {
    GameMenu* m = readyMenu();
    const engine::Size win = director->getWinSize();
    EXPECT_FLOAT_EQ(m->getItemSide(), win.width * 0.45f / (4 + 5 * 0.5f));
    EXPECT_FLOAT_EQ(m->getItemGap(), m->getItemSide() / 2);
    engine::MenuItem* start = m->getStartItem();
    EXPECT_FLOAT_EQ(start->getPositionX(), 0.75f * win.width);
    EXPECT_FLOAT_EQ(start->getPositionY(), 0.125f * win.height);
    EXPECT_NEAR(start->getBoundingBox().size.width, 0.4f * win.width, 0.01f);
    // Slots 1, 2, 3: sound, help, reward, each itemSide wide, one gap apart.
    const float side = m->getItemSide();
    engine::Node* row[] = {m->getSoundToggle(), m->getHelpItem(), m->getRewardItem()};
    for (int slot = 1; slot <= 3; ++slot) {
        engine::Node* item = row[slot - 1];
        SCOPED_TRACE(slot);
        EXPECT_NEAR(item->getPositionX(),
                    0.05f * win.width + slot * side + (slot + 1) * side / 2 + side / 2, 0.01f);
        EXPECT_FLOAT_EQ(item->getPositionY(), start->getPositionY());
        EXPECT_NEAR(item->getBoundingBox().size.width, side, 0.01f);
    }
    EXPECT_NEAR(m->getTitle()->getBoundingBox().size.width, 0.6f * win.width, 0.01f);
    EXPECT_FLOAT_EQ(m->getTitle()->getPositionY(), 0.75f * win.height);
    // The version label: "ver" of ChineseWords.xml, a twelfth of the width, bottom left.
    EXPECT_EQ(GameMenu::versionText(), "v1.0");
    engine::Label* version = nullptr;
    for (const auto& c : m->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(c.get())) version = l;
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getString(), "v1.0");
    EXPECT_NEAR(version->getBoundingBox().size.width, win.width / 12, 0.01f);
    EXPECT_NEAR(version->getBoundingBox().origin.x, 10, 0.01f);
    EXPECT_NEAR(version->getBoundingBox().origin.y, 10, 0.01f);
}

TEST_F(GameMenuTest, TheDailyRewardPaysOnceAndStoresTodaysCode) {
    store().setInt(keys::res(1, kGameSnake), 5);
    GameMenu* m = readyMenu();
    ASSERT_TRUE(rewardOpen(m));
    engine::Node* light = m->getRewardItem()->getChildByTag(GameMenu::kLightTag);
    const float turned = light->getRotation();
    seconds(1.5);
    EXPECT_NEAR(light->getRotation() - turned, 180, 1) << "the light turns 360 in 3 s";

    tapNode(m->getRewardItem());
    EXPECT_EQ(store().getInt(keys::kClickedDay, 0), 1261120);
    EXPECT_EQ(store().resource(1), 1005);
    EXPECT_TRUE(logged("_rewardDayItem"));
    EXPECT_TRUE(logged("clickedDay==2011126"));
    EXPECT_TRUE(logged("showAdsREWARDEDVIDEO1"));
    EXPECT_FALSE(m->getRewardItem()->isEnabled());
    EXPECT_EQ(m->getRewardItem()->getChildByTag(GameMenu::kLightTag), nullptr);
    auto* tip = m->getKit()->getChildByTag(TorvinFunc::kTagTipImgNum);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getDumpPicture(), "ChargeMoney/money_2.png");
    EXPECT_GT(tip->getBoundingBox().size.width, m->getItemSide()) << "larger than the button";
    auto* total = dynamic_cast<engine::Label*>(m->getChildByTag(GameMenu::kTagDailyTotal));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->getString(), "Gold now: 1005");

    tapNode(m->getRewardItem());  // disabled now
    seconds(0.5);
    EXPECT_EQ(store().resource(1), 1005);
    EXPECT_EQ(countLogged("_rewardDayItem"), 1);
}

// Whether the reward is offered on entry, by the stored day and today.
struct RewardCase {
    const char* name;
    int clickedDay;  // stored, 0 when never taken
    int64_t now;
    bool open;
};
std::ostream& operator<<(std::ostream& os, const RewardCase& c) {
    return os << c.name;
}

class DailyRewardTest : public GameMenuTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(DailyRewardTest, IsOfferedOnlyOnALaterDayThanTheLastOneTaken) {
    const RewardCase& c = GetParam();
    if (c.clickedDay) store().setInt(keys::kClickedDay, c.clickedDay);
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
    EXPECT_FALSE(rewardOpen(readyMenu()));
    clock->set(kDec20Noon2026 - kDay);  // set back a day
    EXPECT_FALSE(rewardOpen(readyMenu()));
    clock->set(kDec20Noon2026 + kDay);
    GameMenu* m = readyMenu();
    EXPECT_TRUE(rewardOpen(m));
    tapNode(m->getRewardItem());
    EXPECT_EQ(store().resource(1), 2000);
    EXPECT_EQ(store().getInt(keys::kClickedDay, 0), 1261121);
}

TEST_F(GameMenuTest, AClockSetBackWhileTheMenuIsOpenStoresNoEarlierDay) {
    store().setInt(keys::kClickedDay, 1261119);
    GameMenu* m = readyMenu();
    ASSERT_TRUE(rewardOpen(m));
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
    EXPECT_EQ(logged("hideAdsFULLSCREEN1"), c.plugin && c.kinds.count(1) > 0);
    if (ads) {
        EXPECT_EQ(ads->calls, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, MenuAdsTest,
    ::testing::Values(
        AdsCase{"NoPlugin", false, {}, {}},
        AdsCase{"AllKinds", true, {0, 1, 4}, {"show 1 1", "show 4 1", "hide 1 1", "hide 0 1"}},
        AdsCase{"NoVideo", true, {0, 1}, {"show 1 1", "hide 1 1", "hide 0 1"}},
        AdsCase{"OnlyVideo", true, {4}, {"show 4 1"}}),
    sltest::caseName);

TEST_F(GameMenuTest, ComeInTimeOneKeepsTheMusicOnceAndTwoRestartsIt) {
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
    tapNode(m->getHelpItem());
    EXPECT_EQ(countCalls("playEffect"), 0);
}

TEST_F(GameMenuTest, TheLanguageSwitchChangesTheTitleAtOnce) {
    GameMenu* m = openMenu();  // usable during the scale-up too
    EXPECT_EQ(m->getTitle()->getDumpPicture(), "gameTitle/titleIMG_Eng.png");
    EXPECT_EQ(m->getLanToggle()->getSelectedIndex(), 0u);
    tapNode(m->getLanToggle());
    EXPECT_FALSE(store().isEng());
    EXPECT_TRUE(logged("isEng changed"));
    EXPECT_EQ(m->getTitle()->getDumpPicture(), "gameTitle/titleIMG_Chn.png");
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
    seconds(1);
    releaseKey(engine::KeyCode::Back);
    EXPECT_TRUE(director->isEnding());
}

}  // namespace
}  // namespace game::testing
