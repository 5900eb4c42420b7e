// The ads bridge: forwards requests to the agent's ads plugin.
#include "game/services/add_sdk.h"

#include <string>

#include "engine/platform/log.h"
#include "game/services/app_services.h"
#include "platform/channel_agent.h"

namespace game {

namespace {

using engine::agent::AdsType;

// The ads plugin when it exists and supports the kind of ad, else null.
engine::agent::AdsPlugin* adsFor(AdsType type) {
    engine::agent::AdsPlugin* ads = engine::agent::ChannelAgent::getInstance()->getAdsPlugin();
    return ads && ads->isAdTypeSupported(type) ? ads : nullptr;
}

}  // namespace

AddSDK* AddSDK::getInstance() {
    return &AppServices::running().ads();
}

void AddSDK::showAdsBanner(int index) {
    if (auto* ads = adsFor(AdsType::Banner)) ads->showAds(AdsType::Banner, index);
    engine::log("showAdsBanner%d", index);
}

void AddSDK::hideAdsBanner(int index) {
    if (auto* ads = adsFor(AdsType::Banner)) ads->hideAds(AdsType::Banner, index);
    engine::log("hideAdsBanner%d", index);
}

void AddSDK::showAdsFULLSCREEN(int index) {
    fullScreenIndex = index;
    if (auto* ads = adsFor(AdsType::FullScreen)) {
        ads->showAds(AdsType::FullScreen, index);
        // Every show gets its own hide, even when a second one comes within
        // 5 s; each hide uses the index of the latest show.
        scheduleOnce([this](float dt) { hideAdsFULLSCREEN(dt); }, kFullScreenSeconds,
                     std::string(kHideFullScreenKey) + std::to_string(++shows));
    }
    engine::log("showAdsFULLSCREEN%d", index);
}

void AddSDK::hideAdsFULLSCREEN(float) {
    if (auto* ads = adsFor(AdsType::FullScreen)) ads->hideAds(AdsType::FullScreen, fullScreenIndex);
    engine::log("hideAdsFULLSCREEN%d", fullScreenIndex);
}

void AddSDK::preloadAdsFULLSCREEN() {
    if (auto* ads = adsFor(AdsType::FullScreen)) ads->preloadAds(AdsType::FullScreen, 1);
    engine::log("preloadAds");
}

void AddSDK::showAdsRewardedVideo(int index) {
    if (auto* ads = adsFor(AdsType::RewardedVideo)) ads->showAds(AdsType::RewardedVideo, index);
    engine::log("showAdsREWARDEDVIDEO%d", index);
}

}  // namespace game
