// The shapes of the channel plugins the agent loads: user, ads, analytics, push and share.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine::agent {

// One argument of a plugin's generic named call.
class PluginParam {
  public:
    using StringMap = std::map<std::string, std::string>;
    using Value = std::variant<std::monostate, bool, int, float, std::string, StringMap>;
    PluginParam() = default;
    explicit PluginParam(bool v) : value(v) {}
    explicit PluginParam(int v) : value(v) {}
    explicit PluginParam(float v) : value(v) {}
    explicit PluginParam(std::string v) : value(std::move(v)) {}
    explicit PluginParam(StringMap v) : value(std::move(v)) {}
    const Value& get() const { return value; }

  private:
    Value value;
};

// What every plugin answers: its name and version, and calls by function name.
class PluginProtocol {
  public:
    virtual ~PluginProtocol() = default;
    virtual std::string getPluginName() const = 0;
    virtual std::string getPluginVersion() const = 0;
    virtual bool isFunctionSupported(const std::string& functionName) const = 0;
    virtual void callFuncWithParam(const std::string& functionName,
                                   const std::vector<PluginParam>& params) = 0;
};

class UserPlugin;

// Receives the user plugin's results (login, logout, exit, ...) as result codes.
class UserActionListener {
  public:
    virtual ~UserActionListener() = default;
    virtual void onActionResult(UserPlugin* plugin, int code, const std::string& message) = 0;
};

// The channel's user accounts.
class UserPlugin : public PluginProtocol {
  public:
    // Null stops the reports.
    virtual void setActionListener(UserActionListener* listener) = 0;
    virtual void login() = 0;
    virtual bool isLogined() const = 0;
};

// Ad kinds as the ads plugin numbers them.
enum class AdsType { Banner = 0, FullScreen = 1, RewardedVideo = 4 };

// The channel's advertising; every call is fire-and-forget.
class AdsPlugin : public PluginProtocol {
  public:
    virtual bool isAdTypeSupported(AdsType type) const = 0;
    virtual void preloadAds(AdsType type, int index) = 0;
    virtual void showAds(AdsType type, int index) = 0;
    virtual void hideAds(AdsType type, int index) = 0;
};

// The channel's usage statistics.
class AnalyticsPlugin : public PluginProtocol {
  public:
    virtual void setCaptureUncaughtException(bool on) = 0;
    virtual void setSessionContinueMillis(long millis) = 0;
    virtual void logTimedEventBegin(const std::string& eventName) = 0;
    virtual void logError(const std::string& errorId, const std::string& message) = 0;
};

class PushPlugin;

// Receives the push plugin's results.
class PushActionListener {
  public:
    virtual ~PushActionListener() = default;
    virtual void onActionResult(PushPlugin* plugin, int code, const std::string& message) = 0;
};

// The channel's push notifications.
class PushPlugin : public PluginProtocol {
  public:
    virtual void setActionListener(PushActionListener* listener) = 0;
    virtual void startPush() = 0;
    virtual void closePush() = 0;
};

// The channel's sharing.
class SharePlugin : public PluginProtocol {
  public:
    virtual void share(const PluginParam::StringMap& info) = 0;
};

}  // namespace engine::agent
