// Channel services and ads: start-up calls, user-result reactions, role data, ad timers.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/store/settings.h"
#include "game/services/add_sdk.h"
#include "game/services/plugin_channel.h"
#include "game/services/push.h"
#include "platform/channel_agent.h"
#include "tests/game/shell/shell_fixture.h"

namespace game::testing {
namespace {

using namespace engine::agent;

// Plugins that record what the game asks of them.
struct Recorder {
    // One list is shared by all the fakes of a test, so the order of calls across different
    // plugins can be compared too.
    std::vector<std::string> calls;
};

// Supplies what the plugin kinds have in common, so each fake below adds only the calls of its own
// interface. A function counts as supported only once its name is in the set, which starts empty.
template <class Base>
struct FakePlugin : Base {
    explicit FakePlugin(std::shared_ptr<Recorder> r) : rec(std::move(r)) {}
    std::string getPluginName() const override { return "fake"; }
    std::string getPluginVersion() const override { return "1"; }
    bool isFunctionSupported(const std::string& name) const override {
        return supported.count(name) > 0;
    }
    void callFuncWithParam(const std::string& name, const std::vector<PluginParam>& p) override {
        rec->calls.push_back("call " + name);
        // Only the name goes into the shared list. The parameters are kept here, and a later call
        // overwrites them.
        params = p;
    }
    std::shared_ptr<Recorder> rec;
    std::set<std::string> supported;
    std::vector<PluginParam> params;
};

struct FakeUser : FakePlugin<UserPlugin> {
    using FakePlugin::FakePlugin;
    // Keeps the bare pointer without owning it, so a test can see both the registration and its
    // removal, which arrives as null.
    void setActionListener(UserActionListener* l) override { listener = l; }
    void login() override {}
    bool isLogined() const override { return false; }
    UserActionListener* listener = nullptr;
};

struct FakeAds : FakePlugin<AdsPlugin> {
    using FakePlugin::FakePlugin;
    // Reads the set on each query, so a test can take ad kinds away after the plugins were loaded.
    bool isAdTypeSupported(AdsType t) const override { return types.count(int(t)) > 0; }
    void preloadAds(AdsType t, int i) override { note("preload", t, i); }
    void showAds(AdsType t, int i) override { note("show", t, i); }
    void hideAds(AdsType t, int i) override { note("hide", t, i); }
    // Entries read action, type, index: "show 1 2" is a show of type 1 with index 2.
    void note(const char* what, AdsType t, int i) {
        rec->calls.push_back(std::string(what) + " " + std::to_string(int(t)) + " " +
                             std::to_string(i));
    }
    // The full-screen calls come through as type 1 and the rewarded video as type 4, as the
    // expected strings below show.
    std::set<int> types{0, 1, 4};
};

// Each call is recorded with its argument, so the start-up test can check values as well as order.
struct FakeAnalytics : FakePlugin<AnalyticsPlugin> {
    using FakePlugin::FakePlugin;
    void setCaptureUncaughtException(bool on) override {
        rec->calls.push_back(std::string("capture ") + (on ? "on" : "off"));
    }
    void setSessionContinueMillis(long ms) override {
        rec->calls.push_back("session " + std::to_string(ms));
    }
    void logTimedEventBegin(const std::string& name) override {
        rec->calls.push_back("begin " + name);
    }
    void logError(const std::string& id, const std::string& message) override {
        rec->calls.push_back("error " + id + " " + message);
    }
};

struct FakePush : FakePlugin<PushPlugin> {
    using FakePlugin::FakePlugin;
    void setActionListener(PushActionListener* l) override { listener = l; }
    void startPush() override { rec->calls.push_back("startPush"); }
    void closePush() override {}
    PushActionListener* listener = nullptr;
};

// Thrown by the exit handler in place of ending the process. It carries the status out to the
// test, and, as with a real exit, the code after the call does not run.
struct ExitCalled {
    int status;
};

// Runs the real services against fake plugins. Agent and push service are shared by the whole
// process, so they are reset before and after each test, and leaving the process is turned into an
// exception.
class ServicesTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        resetAgent();
        engine::setExitHandler([](int status) { throw ExitCalled{status}; });
    }
    void TearDown() override {
        // The throwing handler is removed first, so it is no longer installed while the services
        // are taken down.
        engine::setExitHandler(nullptr);
        resetAgent();
        ShellTest::TearDown();
    }
    void resetAgent() {
        Push::destroyInstance();
        ChannelAgent::getInstance()->reset();
    }

    // Starts the channel services with every kind of plugin, on the given channel.
    void loadWithPlugins(const std::string& channel = "000023") {
        // The fixture keeps its own references to the fakes, so tests can read their records and
        // change what they support after loading.
        user = std::make_shared<FakeUser>(rec);
        ads = std::make_shared<FakeAds>(rec);
        analytics = std::make_shared<FakeAnalytics>(rec);
        push = std::make_shared<FakePush>(rec);
        // The provider captures this and reads the members when it is called. It must not outlive
        // the fixture, which is why TearDown resets the agent.
        ChannelAgent::getInstance()->setPluginProvider(
            [this] {
                PluginSet set;
                set.user = user;
                set.ads = ads;
                set.analytics = analytics;
                set.push = push;
                return set;
            },
            channel);
        // Comes last because the provider and the channel must be in place before the plugins are
        // loaded.
        PluginChannel::getInstance()->loadPlugins();
    }

    std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
    std::shared_ptr<FakeUser> user;
    std::shared_ptr<FakeAds> ads;
    std::shared_ptr<FakeAnalytics> analytics;
    std::shared_ptr<FakePush> push;
};

TEST_F(ServicesTest, LoadStartsTheAgentListensAndStartsAnalyticsAndPush) {
    loadWithPlugins();
    EXPECT_TRUE(ChannelAgent::getInstance()->isStarted());
    EXPECT_EQ(user->listener, PluginChannel::getInstance());
    EXPECT_EQ(push->listener, Push::getInstance());
    // The whole list is compared, so an extra call, a missing one or a changed order fails.
    EXPECT_EQ(rec->calls,
              (std::vector<std::string>{"capture on", "session 15000", "begin Load", "startPush"}));
    int invoked = 0;
    // Adds 1 for each log line equal to the text. The line must appear exactly twice for one load.
    for (const auto& l : logs) invoked += l == "Load plugins invoked";
    EXPECT_EQ(invoked, 2);
}

// Codes 1 and 12 end the process with status 0, codes 3, 5 and 6 each record a login failure, and
// the remaining codes tried here leave no plugin call.
TEST_F(ServicesTest, UserResultsQuitRecordFailuresOrDoNothing) {
    loadWithPlugins();
    // Drops the start-up calls, so the comparisons below see only the reactions to results.
    rec->calls.clear();
    for (int code : {1, 12}) {
        try {
            PluginChannel::getInstance()->onActionResult(user.get(), code, "bye");
            // Reached only if no exit took place, since the handler throws. The failure is not
            // fatal, so the other code is still tried.
            ADD_FAILURE() << code << " did not end the process";
        } catch (const ExitCalled& e) {
            EXPECT_EQ(e.status, 0) << code;
        }
    }
    for (int code : {3, 5, 6}) PluginChannel::getInstance()->onActionResult(user.get(), code, "");
    // Three equal entries, one for each of the three failure codes.
    EXPECT_EQ(rec->calls, std::vector<std::string>(3, "error login fail"));
    rec->calls.clear();
    // A login success elsewhere than on the role channel sends nothing; neither do the rest.
    user->supported.insert("submitLoginGameRole");
    // Code 2 is the login success. The function is supported here and the channel is the default
    // one, so the channel alone must hold the role data back.
    for (int code : {2, 8, 13, 14, 0, 99})
        PluginChannel::getInstance()->onActionResult(user.get(), code, "x");
    EXPECT_TRUE(rec->calls.empty());
    EXPECT_TRUE(logged("PluginChannel, onActionResult:8, msgx"));
}

// Counts the flushes that make the store durable.
struct FlushCountingSettings : engine::MemorySettings {
    // The count lives outside the object because the store is handed over to the director; the
    // test can go on reading it without a pointer to the store.
    explicit FlushCountingSettings(int& count) : flushes(count) {}
    void flush() override { ++flushes; }
    int& flushes;
};

TEST_F(ServicesTest, QuitResultsEndTheProcessOnlyAfterTheStoreIsDurable) {
    loadWithPlugins();
    for (int code : {1, 12}) {
        SCOPED_TRACE(code);
        int flushes = 0;
        // Starts at -1 to tell a handler that never ran from one that ran before any flush, which
        // would leave 0.
        int flushesAtExit = -1;
        // A new store for each code, so both passes count from 0.
        director->setSettings(std::make_unique<FlushCountingSettings>(flushes));
        // Replaces the handler from SetUp and captures locals of this pass by reference. The next
        // pass installs its own, and TearDown clears the last one.
        engine::setExitHandler([&](int status) {
            flushesAtExit = flushes;
            throw ExitCalled{status};
        });
        EXPECT_THROW(PluginChannel::getInstance()->onActionResult(user.get(), code, ""),
                     ExitCalled);
        // The count is taken at the moment of exit, so 1 means one flush and that it came before
        // the exit, not after.
        EXPECT_EQ(flushesAtExit, 1);
    }
}

TEST_F(ServicesTest, LoginOnTheRoleChannelSendsTheRoleDataWhenTheFunctionIsSupported) {
    loadWithPlugins(PluginChannel::kRoleChannel);
    rec->calls.clear();
    PluginChannel::getInstance()->onActionResult(user.get(), 2, "ok");
    // The right channel is not enough by itself; the same result is sent again below with the
    // function supported.
    EXPECT_TRUE(rec->calls.empty()) << "sent without support";

    user->supported.insert("submitLoginGameRole");
    PluginChannel::getInstance()->onActionResult(user.get(), 2, "ok");
    ASSERT_EQ(rec->calls, std::vector<std::string>{"call submitLoginGameRole"});
    ASSERT_EQ(user->params.size(), 1u);
    const auto* role = std::get_if<PluginParam::StringMap>(&user->params[0].get());
    // get_if gives null when the parameter holds something other than a string map, so this is
    // checked before the map is read.
    ASSERT_NE(role, nullptr);
    const PluginParam::StringMap expected = {
        {"dataType", "1"},           {"roleId", "123456"},    {"roleName", "test"},
        {"roleLevel", "1"},          {"zoneId", "1"},         {"zoneName", "test"},
        {"balance", "60"},           {"partyName", "test"},   {"vipLevel", "1"},
        {"roleCTime", "1480318110"}, {"roleLevelMTime", "-1"}};
    // Equality of whole maps: a missing, additional or altered entry fails.
    EXPECT_EQ(*role, expected);
    EXPECT_TRUE(logged("开始调用submitLoginGameRole函数"));
    EXPECT_TRUE(logged("结束调用submitLoginGameRole函数"));
}

TEST_F(ServicesTest, WithoutPluginsNothingIsCalledAndNothingBreaks) {
    // No provider was set after the reset in SetUp, so loading finds no plugins at all.
    PluginChannel::getInstance()->loadPlugins();
    EXPECT_FALSE(PluginChannel::getInstance()->isFunctionSupported("submitLoginGameRole"));
    PluginChannel::getInstance()->submitLoginGameRole();
    // A failure code with a null plugin: the handler must cope without a plugin to report to.
    PluginChannel::getInstance()->onActionResult(nullptr, 3, "");
    AddSDK::getInstance()->showAdsFULLSCREEN(1);
    AddSDK::getInstance()->showAdsBanner(1);
    // Longer than the five seconds after which a show is hidden. The missing hide line below thus
    // means no timer was started.
    seconds(6);
    EXPECT_TRUE(logged("showAdsFULLSCREEN1"));
    EXPECT_FALSE(logged("hideAdsFULLSCREEN1"));
    EXPECT_TRUE(logged("showAdsBanner1"));
}

// Each show starts its own timer, but the index is looked up when the timer fires. Shows at 0 s
// and 2 s are hidden at 5 s and 7 s, both with index 2.
TEST_F(ServicesTest, EachFullScreenShowIsHiddenAfterFiveSecondsWithTheLatestIndex) {
    loadWithPlugins();
    rec->calls.clear();
    AddSDK* sdk = AddSDK::getInstance();
    sdk->showAdsFULLSCREEN(1);
    seconds(2);
    sdk->showAdsFULLSCREEN(2);
    // 4.9 s after the first show, just short of its hide.
    seconds(2.9);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"show 1 1", "show 1 2"}));
    seconds(0.2);  // 5.1 s after the first show
    EXPECT_EQ(rec->calls.back(), "hide 1 2");
    // Now 7.1 s after the first show and 5.1 s after the second, so the second timer has fired as
    // well.
    seconds(2);
    EXPECT_EQ(rec->calls,
              (std::vector<std::string>{"show 1 1", "show 1 2", "hide 1 2", "hide 1 2"}));
    EXPECT_TRUE(logged("hideAdsFULLSCREEN2"));
}

TEST_F(ServicesTest, AdKindsThePluginLacksAreNotAskedForAndStartNoTimer) {
    loadWithPlugins();
    // Only the rewarded video's type is left, so full-screen and banner calls must stop before
    // they reach the plugin.
    ads->types = {4};
    rec->calls.clear();
    AddSDK* sdk = AddSDK::getInstance();
    sdk->showAdsFULLSCREEN(1);
    sdk->showAdsBanner(1);
    sdk->hideAdsBanner(1);
    sdk->preloadAdsFULLSCREEN();
    seconds(6);
    EXPECT_TRUE(rec->calls.empty());
    for (const char* line :
         {"showAdsFULLSCREEN1", "showAdsBanner1", "hideAdsBanner1", "preloadAds"}) {
        // The request is logged even when the plugin lacks the ad kind; only the plugin call and
        // the timer are left out.
        EXPECT_TRUE(logged(line)) << line;
    }
    EXPECT_FALSE(logged("hideAdsFULLSCREEN1"));
    // The kind that is still supported goes through, which shows that the empty list above comes
    // from the missing types and not from a dead plugin.
    sdk->showAdsRewardedVideo(1);
    EXPECT_EQ(rec->calls, std::vector<std::string>{"show 4 1"});
    EXPECT_TRUE(logged("showAdsREWARDEDVIDEO1"));
}

TEST_F(ServicesTest, PushResultsAreLoggedWithTheMessageForCodeZero) {
    loadWithPlugins();
    // Goes through the listener the plugin was given, so the registration is tested along with the
    // reaction.
    push->listener->onActionResult(push.get(), 0, "registered");
    push->listener->onActionResult(push.get(), 3, "hidden");
    EXPECT_TRUE(logged("Push::onActionResult"));
    EXPECT_TRUE(logged("registered"));
    EXPECT_FALSE(logged("hidden"));
}

// The director keeps the services: none may be left behind as a plugin's listener.
TEST_F(ServicesTest, TheServicesGoWithTheirDirector) {
    loadWithPlugins();
    // Both listeners must be set beforehand, or the null checks after the purge would pass without
    // proving anything.
    ASSERT_NE(user->listener, nullptr);
    ASSERT_NE(push->listener, nullptr);
    // The fixture still holds the fakes, so their listener pointers can be read after the director
    // has gone.
    engine::Director::purge();
    EXPECT_EQ(user->listener, nullptr);
    EXPECT_EQ(push->listener, nullptr);
}

// A tool may ask for a service before it installs the game; the game takes it over.
TEST_F(ServicesTest, ServicesAskedForBeforeTheGameIsInstalledKeepWorking) {
    // Takes away the installed game, so that the services below are created without one.
    director->setAppContext(nullptr);
    loadWithPlugins();
    rec->calls.clear();
    AddSDK::getInstance()->showAdsFULLSCREEN(1);
    // Installed while the hide timer of the show above is still pending. The timer must survive
    // the hand-over, and the listener must still be the current instance.
    installGame(session);
    EXPECT_EQ(user->listener, PluginChannel::getInstance());
    seconds(5.1);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"show 1 1", "hide 1 1"}));
}

}  // namespace
}  // namespace game::testing
