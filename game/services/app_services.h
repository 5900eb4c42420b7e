// The single instances of the channel services and the ads bridge, owned by the app's director.
#pragma once

#include <memory>

#include "engine/base/ref.h"
#include "engine/core/director.h"

namespace game {

class AddSDK;
class Analytics;
class PluginChannel;
class Push;

// Each service is made on first use and lives as long as the director that
// keeps this set, so a new director (each test) starts with fresh ones and
// none outlives the engine it talks to. The services' getInstance() helpers
// are thin accessors over the running director's set.
class AppServices : public engine::AppContext {
  public:
    explicit AppServices(engine::Director& director);
    ~AppServices() override;
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The set the running director keeps (made, alone, when it has none yet).
    static AppServices& running();

    engine::Director& getDirector() const { return director; }
    AddSDK& ads();
    Analytics& analytics();
    PluginChannel& channel();
    Push& push();
    // The next push() takes the agent's push plugin anew (tests restart the agent).
    void dropPush();

  protected:
    // Takes over the services another set made (a larger set replacing a bare one).
    void adopt(AppServices& other);

  private:
    engine::Director& director;
    engine::Ptr<AddSDK> adsBridge;
    std::unique_ptr<Analytics> analyticsService;
    std::unique_ptr<PluginChannel> channelService;
    std::unique_ptr<Push> pushService;
};

}  // namespace game
