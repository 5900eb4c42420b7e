// The channel-plugin agent: starts with the deployment's values and hands out the loaded plugins.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/plugin_interfaces.h"

namespace engine::agent {

// The values the agent starts with; the deployment supplies them.
struct StartValues {
    std::string appKey;       // 8-4-4-4-12 upper-case hex
    std::string appSecret;    // 32 lower-case hex
    std::string privateKey;   // 32 upper-case hex
    std::string loginServer;  // the channel's OAuth login check address
};

// The plugins a channel build provides; any may be absent.
struct PluginSet {
    std::shared_ptr<UserPlugin> user;
    std::shared_ptr<AdsPlugin> ads;
    std::shared_ptr<AnalyticsPlugin> analytics;
    std::shared_ptr<PushPlugin> push;
    std::shared_ptr<SharePlugin> share;
};

// Stands in for the agent of the phone side. A desktop build belongs to no
// channel, so start() loads no plugins unless a provider was installed (tests,
// or a build that links real ones). The plugins are loaded when start() returns.
class ChannelAgent {
  public:
    static ChannelAgent* getInstance();

    void start(const StartValues& values);
    bool isStarted() const { return started; }
    const StartValues& getStartValues() const { return values; }

    UserPlugin* getUserPlugin() const { return plugins.user.get(); }
    AdsPlugin* getAdsPlugin() const { return plugins.ads.get(); }
    AnalyticsPlugin* getAnalyticsPlugin() const { return plugins.analytics.get(); }
    PushPlugin* getPushPlugin() const { return plugins.push.get(); }
    SharePlugin* getSharePlugin() const { return plugins.share.get(); }
    // The loaded plugins, for holders that must keep one alive.
    const PluginSet& getPlugins() const { return plugins; }
    const std::string& getChannelId() const { return channelId; }

    // What start() loads, and the channel it reports.
    void setPluginProvider(std::function<PluginSet()> provider, std::string channel);
    // Back to a never-started agent without plugins (tests).
    void reset();

  private:
    ChannelAgent() = default;
    std::function<PluginSet()> provider;
    PluginSet plugins;
    StartValues values;
    std::string channelId = kDesktopChannel;
    bool started = false;

    static constexpr const char* kDesktopChannel = "desktop";
};

}  // namespace engine::agent
