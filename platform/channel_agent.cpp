// The channel-plugin agent stand-in: loads the plugins its provider gives, none by default.
#include "platform/channel_agent.h"

#include "engine/platform/log.h"

namespace engine::agent {

// Keeps one process-wide agent, created on first use, whose plugins start() fetches from the
// installed provider. A provider therefore has to be installed before start(): installing one
// later changes the channel name at once but loads nothing until the next start().
ChannelAgent* ChannelAgent::getInstance() {
    static ChannelAgent* instance = new ChannelAgent();
    return instance;
}

void ChannelAgent::start(const StartValues& startValues) {
    values = startValues;
    plugins = provider ? provider() : PluginSet{};
    started = true;
    auto mark = [](const void* p) { return p ? "yes" : "no"; };
    log("ChannelAgent: channel %s started; user %s, ads %s, analytics %s, push %s, share %s",
        channelId.c_str(), mark(plugins.user.get()), mark(plugins.ads.get()),
        mark(plugins.analytics.get()), mark(plugins.push.get()), mark(plugins.share.get()));
}

void ChannelAgent::setPluginProvider(std::function<PluginSet()> p, std::string channel) {
    provider = std::move(p);
    channelId = std::move(channel);
}

void ChannelAgent::reset() {
    provider = nullptr;
    plugins = {};
    values = {};
    // setPluginProvider() overwrites this name, so dropping the provider alone would leave it
    // behind.
    channelId = kDesktopChannel;
    started = false;
}

}  // namespace engine::agent
