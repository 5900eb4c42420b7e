// The services' owner: made on first use, kept by the director.
#include "game/services/app_services.h"

#include "game/services/add_sdk.h"
#include "game/services/analytics.h"
#include "game/services/plugin_channel.h"
#include "game/services/push.h"

namespace game {

AppServices::AppServices(engine::Director& d) : director(d) {}

AppServices::~AppServices() = default;

AppServices& AppServices::running() {
    // The services are reached with nothing in hand, as their helpers are:
    // through the one director.
    engine::Director& d = *engine::Director::getInstance();
    if (auto* set = dynamic_cast<AppServices*>(d.getAppContext())) return *set;
    auto made = std::make_unique<AppServices>(d);
    AppServices& set = *made;
    d.setAppContext(std::move(made));
    return set;
}

AddSDK& AppServices::ads() {
    if (!adsBridge) {
        adsBridge = engine::Ptr<AddSDK>(new AddSDK());
        // Never on stage: its timer must run all the same.
        adsBridge->resume();
    }
    return *adsBridge;
}

Analytics& AppServices::analytics() {
    if (!analyticsService) analyticsService.reset(new Analytics());
    return *analyticsService;
}

PluginChannel& AppServices::channel() {
    if (!channelService) channelService.reset(new PluginChannel(director));
    return *channelService;
}

Push& AppServices::push() {
    if (!pushService) pushService.reset(new Push());
    return *pushService;
}

void AppServices::dropPush() {
    pushService.reset();
}

void AppServices::adopt(AppServices& other) {
    adsBridge = std::move(other.adsBridge);
    analyticsService = std::move(other.analyticsService);
    channelService = std::move(other.channelService);
    pushService = std::move(other.pushService);
}

}  // namespace game
