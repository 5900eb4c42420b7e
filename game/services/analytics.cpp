// Usage statistics forwarded to the analytics plugin.
#include "game/services/analytics.h"

#include "game/services/app_services.h"
#include "platform/channel_agent.h"

namespace game {

namespace {
// Looks the plugin up afresh on each call instead of keeping the pointer, so nothing here can hold
// on to an old one. The result may be null, and each caller tests it before use.
engine::agent::AnalyticsPlugin* plugin() {
    return engine::agent::ChannelAgent::getInstance()->getAnalyticsPlugin();
}
}  // namespace

// The running director's set makes the instance on first use and owns it, so a pointer kept beyond
// that director's life would dangle.
Analytics* Analytics::getInstance() {
    return &AppServices::running().analytics();
}

void Analytics::setCaptureUncaughtException(bool on) {
    if (auto* p = plugin()) p->setCaptureUncaughtException(on);
}
void Analytics::setSessionContinueMillis(long millis) {
    if (auto* p = plugin()) p->setSessionContinueMillis(millis);
}
void Analytics::logTimedEventBegin(const std::string& eventName) {
    if (auto* p = plugin()) p->logTimedEventBegin(eventName);
}
void Analytics::logError(const std::string& errorId, const std::string& message) {
    if (auto* p = plugin()) p->logError(errorId, message);
}

}  // namespace game
