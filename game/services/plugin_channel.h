// The game's connection to the channel-plugin agent: starts it at launch.
#pragma once

namespace game {

// Launch-time part of the channel services: starts the agent. This build's
// agent belongs to no channel and loads no plugins, so there is no user plugin
// to listen to; the user-result handling, analytics and push wrappers are added
// with the rest of the channel services.
class PluginChannel {
  public:
    static PluginChannel* getInstance();
    // Called once at launch, right after the first scene starts.
    void loadPlugins();

  private:
    PluginChannel() = default;
};

}  // namespace game
