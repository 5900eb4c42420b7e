// The native start-up hook and the agent bridge stand-in.
#include "platform/startup_hook.h"

#include "engine/platform/log.h"

namespace engine::agent {

namespace {
// Holds the host's VM handle as process-wide state, which the start-up hook fills last. A separate
// flag records the hand-over, because a desktop host hands over null.
void* javaVM = nullptr;
bool handedOver = false;
}  // namespace

void AgentBridge::setJavaVM(void* vm) {
    javaVM = vm;
    handedOver = true;
}
void* AgentBridge::getJavaVM() {
    return javaVM;
}
bool AgentBridge::hasBeenHandedOver() {
    return handedOver;
}
void AgentBridge::reset() {
    javaVM = nullptr;
    handedOver = false;
}

void onNativeLibraryLoaded(const HostEnvironment& host,
                           const std::function<void()>& createApplication) {
    logDebug("main", "native library loaded");
    if (createApplication) createApplication();
    // Code run by createApplication still sees the bridge without this handle.
    AgentBridge::setJavaVM(host.javaVM);
}

}  // namespace engine::agent
