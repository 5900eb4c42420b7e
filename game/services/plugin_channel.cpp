// Starts the channel-plugin agent at launch.
#include "game/services/plugin_channel.h"

#include "engine/platform/log.h"
#include "platform/channel_agent.h"

namespace game {

PluginChannel* PluginChannel::getInstance() {
    static PluginChannel* instance = new PluginChannel();
    return instance;
}

void PluginChannel::loadPlugins() {
    engine::log("Load plugins invoked");
    // The deployment's start values arrive with the channel services; a desktop
    // build's agent needs none.
    engine::agent::ChannelAgent::getInstance()->start(engine::agent::StartValues{});
    engine::log("Load plugins invoked");
}

}  // namespace game
