// The game's connection to the channel-plugin agent: start-up and user-account results.
#pragma once

#include <string>

#include "platform/channel_agent.h"
#include "platform/plugin_interfaces.h"

namespace engine {
class Director;
}

namespace game {

// Starts the agent once at launch, listens to its user plugin and reacts to a
// few results (quit, login success on one channel, login failures). Touches
// no game state: its handlers only log, call the agent back, record analytics
// or end the process.
class PluginChannel : public engine::agent::UserActionListener {
  public:
    static PluginChannel* getInstance();

    // Called once at launch, right after the first scene starts.
    void loadPlugins();
    void onActionResult(engine::agent::UserPlugin* plugin, int code,
                        const std::string& message) override;
    std::string getChannelId() const;
    // False without a user plugin.
    bool isFunctionSupported(const std::string& functionName) const;
    // Sends the player's role data to the user plugin, when it takes it.
    void submitLoginGameRole();

    // The channel whose login success sends the role data.
    static constexpr const char* kRoleChannel = "000255";

    // The agent's start values come from the deployment, never from the
    // source: the environment variables SL_CHANNEL_APP_KEY,
    // SL_CHANNEL_APP_SECRET, SL_CHANNEL_PRIVATE_KEY and SL_CHANNEL_LOGIN_SERVER
    // (empty when unset: a desktop build belongs to no channel).
    static engine::agent::StartValues startValuesFromEnvironment();

    ~PluginChannel() override;

  private:
    friend class AppServices;  // the one owner
    explicit PluginChannel(engine::Director& d) : director(d) {}
    engine::Director& director;  // whose store a quit makes durable
    bool listening = false;      // set as the user plugin's listener
};

}  // namespace game
