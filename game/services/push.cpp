// Push notifications: the push plugin's start and its results.
#include "game/services/push.h"

#include "engine/platform/log.h"
#include "game/services/app_services.h"
#include "platform/channel_agent.h"

namespace game {

// Passes the push calls on to the agent's push plugin and logs what it reports; when the agent has
// no plugin, starting does nothing.
Push* Push::getInstance() {
    return &AppServices::running().push();
}

void Push::destroyInstance() {
    AppServices::running().dropPush();
}

Push::Push() : plugin(engine::agent::ChannelAgent::getInstance()->getPlugins().push) {
    if (plugin) plugin->setActionListener(this);
}

// The agent's plugin is shared and can outlive this object, so its listener is cleared here.
Push::~Push() {
    if (plugin) plugin->setActionListener(nullptr);
}

void Push::startPush() {
    if (plugin) plugin->startPush();
}

void Push::onActionResult(engine::agent::PushPlugin*, int code, const std::string& message) {
    engine::log("Push::onActionResult");
    if (code == 0) engine::log("%s", message.c_str());
}

}  // namespace game
