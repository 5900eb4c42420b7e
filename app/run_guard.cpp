// The catch-all around the game's run and the second-copy stop.
#include "app/run_guard.h"

#include <exception>
#include <ostream>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/store/settings.h"

namespace game::app {

namespace {

// Has its own try because it runs after an error, where the settings may fail too; an exception
// from here would otherwise leave runCatchingAll().
void flushWhatCanBe() {
    try {
        if (engine::Settings* settings = engine::Director::getInstance()->getSettings())
            settings->flush();
    } catch (...) {
        engine::logWarning("serpent-legion: the settings could not be flushed");
    }
}

}  // namespace

// Passes on the body's own result; any C++ exception becomes a log line, a flush and 1.
int runCatchingAll(const std::function<int()>& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        engine::logWarning("serpent-legion: error: %s; stopping", e.what());
    } catch (...) {
        engine::logWarning("serpent-legion: error: an unknown exception; stopping");
    }
    flushWhatCanBe();
    return 1;
}

// Only a headless run stops. With a window it returns false even when another copy is reported.
bool stopsAsSecondCopy(const engine::Settings& settings, bool headless, std::ostream& err) {
    if (!headless || !settings.report().otherCopy) return false;
    err << "serpent-legion: " << settings.report().unkept << "; this one stops without writing\n";
    return true;
}

}  // namespace game::app
