// Push notifications: starts the agent's push plugin and listens to it.
#pragma once

#include <memory>
#include <string>

#include "platform/plugin_interfaces.h"

namespace game {

// Created once, after the agent has started: it takes the agent's push plugin
// (possibly none) and becomes its listener.
class Push : public engine::agent::PushActionListener {
  public:
    static Push* getInstance();
    // Drops the instance, so the next getInstance() takes the agent's plugin
    // anew (tests restart the agent).
    static void destroyInstance();
    ~Push() override;
    void startPush();
    void onActionResult(engine::agent::PushPlugin* plugin, int code,
                        const std::string& message) override;
    engine::agent::PushPlugin* getPlugin() const { return plugin.get(); }

  private:
    friend class AppServices;  // the one owner
    Push();
    std::shared_ptr<engine::agent::PushPlugin> plugin;
};

}  // namespace game
