// The native start-up hook and the agent's bridge to the host's virtual machine.
#pragma once

#include <functional>

namespace engine::agent {

// What the host hands the start-up hook. On the phone this carries the Java
// virtual machine; the desktop host has none.
struct HostEnvironment {
    void* javaVM = nullptr;
};

// Lets the plugins call into the host side. On desktop it only keeps the handle.
class AgentBridge {
  public:
    static void setJavaVM(void* vm);
    static void* getJavaVM();
    static bool hasBeenHandedOver();
    // Back to the state before any hand-over (tests).
    static void reset();
};

// Called when the host loads the game: logs its entry (debug, tag "main"),
// creates the application object, then hands the host's VM to the bridge.
void onNativeLibraryLoaded(const HostEnvironment& host,
                           const std::function<void()>& createApplication);

}  // namespace engine::agent
