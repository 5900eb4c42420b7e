// Usage statistics: forwards to the agent's analytics plugin when there is one.
#pragma once

#include <string>

namespace game {

// Each call does nothing when the agent has no analytics plugin.
class Analytics {
  public:
    static Analytics* getInstance();
    void setCaptureUncaughtException(bool on);
    void setSessionContinueMillis(long millis);
    void logTimedEventBegin(const std::string& eventName);
    void logError(const std::string& errorId, const std::string& message);

  private:
    friend class AppServices;  // the one owner
    Analytics() = default;
};

}  // namespace game
