// The game's state as a recording's checks see it: the screen, the level's dump object and
// the store, and its digest.
#include "app/replay_state.h"

#include "app/json_dump.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/transition.h"
#include "engine/store/settings.h"
#include "game/autoplay/level_report.h"
#include "game/shell/store_keys.h"

namespace game::app {

namespace {

// The host's own keys: where the window was left says nothing of the game.
bool isHostKey(const std::string& key) {
    return key == keys::kWindowWidth || key == keys::kWindowHeight || key == keys::kWindowX ||
           key == keys::kWindowY || key == keys::kWindowFullscreen;
}

}  // namespace

// Two captures of the same state must give identical text, since checks compare names and values
// as strings. Renaming an entry or changing its format therefore makes older recordings disagree.
StateEntries captureState(const engine::Director& director) {
    StateEntries s;
    const engine::Scene* running = director.getRunningScene();
    std::string screen = "none";
    if (running) {
        screen = running->getClassName();
        // A transition is reported under its own class name; any other scene is named after its
        // first child if it has one, otherwise after itself.
        if (!dynamic_cast<const engine::TransitionScene*>(running) &&
            !running->getChildren().empty())
            screen = running->getChildren().front()->getClassName();
    }
    s["screen"] = screen;
    if (const EatSnakeScene* level = autoplay::findLevel(running)) {
        const autoplay::LevelReport r = autoplay::describeLevel(*level);
        // Missions are numbered from 1 to 4, so the empty name at index 0 only fills the place.
        static const char* const kMissions[5] = {"", "enemies", "gold", "army", "boss"};
        s["level.topic"] = std::to_string(r.topic);
        s["level.level"] = std::to_string(r.level);
        for (int i = 1; i <= 4; ++i) {
            const autoplay::MissionState& m = r.missions[size_t(i)];
            const std::string base = std::string("level.missions.") + kMissions[i] + ".";
            s[base + "target"] = std::to_string(m.target);
            s[base + "current"] = std::to_string(m.current);
            s[base + "done"] = m.done ? "true" : "false";
        }
        s["level.gold"] = std::to_string(r.gold);
        s["level.soldiers"] = std::to_string(r.soldiers);
        s["level.segments"] = std::to_string(r.segments);
        s["level.pointsPerSegment"] = std::to_string(r.pointsPerSegment);
        s["level.timeLeft"] = jsonNumber(r.timeLeft);
        s["level.head"] = std::to_string(r.headColumn) + "," + std::to_string(r.headRow);
        s["level.direction"] = std::to_string(r.direction);
        s["level.boardCells"] = std::to_string(r.boardCells);
        s["level.started"] = r.started ? "true" : "false";
        // While the level runs the result is "none", whatever the other fields say; a lost level
        // gives its cause.
        s["level.result"] = !r.ended ? "none" : r.won ? "won" : r.cause;
    } else {
        // Without a level this single entry replaces all the "level." ones, which the next check
        // then lists as gone.
        s["level"] = "none";
    }
    if (const engine::Settings* settings = director.getSettings()) {
        for (const auto& [key, value] : settings->getAll()) {
            if (isHostKey(key)) continue;
            // A stored value is read as a bool or else as an int32_t; std::get would throw on a
            // third type.
            const bool* b = std::get_if<bool>(&value);
            s["store." + key] =
                b ? (*b ? "true" : "false") : std::to_string(std::get<int32_t>(value));
        }
    }
    return s;
}

std::string stateDigest(const StateEntries& state) {
    uint64_t h = 1469598103934665603ULL;
    const auto add = [&h](const std::string& text) {
        // Unsigned, so that a byte above 127 is not sign-extended over the upper bits of the hash.
        for (unsigned char c : text) {
            h ^= c;
            h *= 1099511628211ULL;
        }
    };
    // The map iterates in name order, so the digest does not depend on the order of insertion. The
    // separators keep "ab" with "c" apart from "a" with "bc".
    for (const auto& [name, value] : state) {
        add(name);
        add("=");
        add(value);
        add("\n");
    }
    char buf[17];
    static const char* const hex = "0123456789abcdef";
    // Filled from the last digit backwards with leading zeros kept: a hash of 0x2a ends in "2a"
    // after fourteen zeros.
    for (int i = 15; i >= 0; --i) {
        buf[i] = hex[h & 15];
        h >>= 4;
    }
    buf[16] = 0;
    return buf;
}

}  // namespace game::app
