// The ads bridge: forwards requests to the agent's ads plugin.
#include "game/services/add_sdk.h"

#include "engine/platform/log.h"
#include "platform/channel_agent.h"

namespace game {

AddSDK* AddSDK::getInstance() {
    static AddSDK* instance = [] {
        auto* sdk = new AddSDK();
        sdk->retain();  // kept for the whole run
        return sdk;
    }();
    return instance;
}

void AddSDK::preloadAdsFULLSCREEN() {
    using engine::agent::AdsType;
    engine::agent::AdsPlugin* ads = engine::agent::ChannelAgent::getInstance()->getAdsPlugin();
    if (ads && ads->isAdTypeSupported(AdsType::FullScreen)) ads->preloadAds(AdsType::FullScreen, 1);
    engine::log("preloadAds");
}

}  // namespace game
