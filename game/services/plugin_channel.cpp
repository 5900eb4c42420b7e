// The channel services: agent start-up, the user-result reactions and the role data.
#include "game/services/plugin_channel.h"

#include <cstdlib>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/store/settings.h"
#include "game/services/analytics.h"
#include "game/services/app_services.h"
#include "game/services/push.h"

namespace game {

namespace {

engine::agent::ChannelAgent* agent() {
    return engine::agent::ChannelAgent::getInstance();
}

// An unset variable gives an empty string, since building a std::string from the null that getenv
// returns would be undefined behaviour. Callers therefore can't tell unset from empty.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

PluginChannel* PluginChannel::getInstance() {
    return &AppServices::running().channel();
}

// Takes back the registration made in loadPlugins(), so that the user plugin is not left with a
// pointer to a destroyed listener. When nothing was registered, the agent is not touched.
PluginChannel::~PluginChannel() {
    // The agent outlives the director that owns this listener.
    if (listening) {
        if (engine::agent::UserPlugin* user = agent()->getUserPlugin())
            user->setActionListener(nullptr);
    }
}

// A missing variable is not reported here; its field just reaches start() empty.
engine::agent::StartValues PluginChannel::startValuesFromEnvironment() {
    engine::agent::StartValues values;
    values.appKey = environment("SL_CHANNEL_APP_KEY");
    values.appSecret = environment("SL_CHANNEL_APP_SECRET");
    values.privateKey = environment("SL_CHANNEL_PRIVATE_KEY");
    values.loginServer = environment("SL_CHANNEL_LOGIN_SERVER");
    return values;
}

// The order matters: the user plugin can be looked up only after start() has loaded it, and the
// analytics calls and push start likewise come after the agent is up.
void PluginChannel::loadPlugins() {
    engine::log("Load plugins invoked");
    // The agent has loaded its plugins when start() returns.
    agent()->start(startValuesFromEnvironment());
    // Without a user plugin, listening stays false and the remaining start-up steps still run.
    if (engine::agent::UserPlugin* user = agent()->getUserPlugin()) {
        user->setActionListener(this);
        listening = true;
    }
    engine::log("Load plugins invoked");

    Analytics* analytics = Analytics::getInstance();
    analytics->setCaptureUncaughtException(true);
    // In milliseconds, so 15 seconds.
    analytics->setSessionContinueMillis(15000);
    analytics->logTimedEventBegin("Load");

    Push::getInstance()->startPush();
}

// Reached through the listener set in loadPlugins(). Codes not listed in the switch are only
// logged.
void PluginChannel::onActionResult(engine::agent::UserPlugin*, int code,
                                   const std::string& message) {
    engine::log("PluginChannel, onActionResult:%d, msg%s\n", code, message.c_str());
    switch (code) {
        case 1:   // exit accepted
        case 12:  // the channel asks the game to quit
            // Everything that matters is already in the store; make it durable.
            if (engine::Settings* settings = director.getSettings()) {
                // Must come before the exit, as nothing after it can be relied on to write the
                // settings.
                settings->flush();
            }
            engine::exitProcess(0);
        case 2:  // login succeeded
            if (getChannelId() == kRoleChannel) {
                engine::log("开始调用submitLoginGameRole函数");
                submitLoginGameRole();
                engine::log("结束调用submitLoginGameRole函数");
            }
            break;
        case 3:
        case 5:
        // All three codes log the same error, so the statistics can't tell them apart; only the
        // log line above keeps the code.
        case 6:  // login failed, cancelled or timed out
            Analytics::getInstance()->logError("login", "fail");
            break;
        default:
            break;
    }
}

std::string PluginChannel::getChannelId() const {
    return agent()->getChannelId();
}

// Answers false when there is no user plugin, so callers need no separate test just to ask.
bool PluginChannel::isFunctionSupported(const std::string& functionName) const {
    engine::agent::UserPlugin* user = agent()->getUserPlugin();
    return user && user->isFunctionSupported(functionName);
}

// Returns silently unless the user plugin exists and supports the function.
void PluginChannel::submitLoginGameRole() {
    engine::agent::UserPlugin* user = agent()->getUserPlugin();
    if (!user || !isFunctionSupported("submitLoginGameRole")) return;
    const engine::agent::PluginParam::StringMap role = {
        {"dataType", "1"},           {"roleId", "123456"},     {"roleName", "test"},
        {"roleLevel", "1"},          {"zoneId", "1"},          {"zoneName", "test"},
        {"balance", "60"},           {"partyName", "test"},    {"vipLevel", "1"},
        {"roleCTime", "1480318110"}, {"roleLevelMTime", "-1"},
    };
    // The whole map travels as one parameter, in a list of one.
    user->callFuncWithParam("submitLoginGameRole", {engine::agent::PluginParam(role)});
}

}  // namespace game
