// Autoplayer: levels through the bot, results boards through their buttons, other screens
// through navigation's start path (or, roaming, to a random screen).
#include "game/autoplay/autoplayer.h"

#include <charconv>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/core/transition.h"
#include "engine/platform/rand48.h"
#include "game/autoplay/level_report.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/store_keys.h"
#include "game/snake/eat_snake_scene.h"

namespace game::autoplay {

namespace {
// Time to read the results board before pressing on.
constexpr double kResultsSeconds = 3;
constexpr const char* kNextPicture = "OverLayer/next.png";
constexpr const char* kReplayPicture = "OverLayer/replay.png";

void tapAt(engine::Director& director, engine::Vec2 p) {
    director.getEventDispatcher()->dispatchTouch(engine::TouchPhase::Began, kNavigatorTouchId, p);
    director.getEventDispatcher()->dispatchTouch(engine::TouchPhase::Ended, kNavigatorTouchId, p);
}

engine::Node* findPicture(engine::Node* root, const char* picture) {
    for (const auto& c : root->getChildren()) {
        if (c->getDumpPicture() == picture) return c.get();
        if (engine::Node* n = findPicture(c.get(), picture)) return n;
    }
    return nullptr;
}

// -1 unless the text is a whole number and nothing else.
int wholeNumber(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() ? v : -1;
}

// Where a node shows on screen: the middle of its box.
engine::Vec2 centreOf(const engine::Node& n) {
    engine::Size size = n.getContentSize();
    return n.convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}
}  // namespace

Autoplayer::Autoplayer(engine::Director& d, Mode m, engine::Random* roamDraws)
    : director(d), mode(m), roam(roamDraws), levelBot(d) {
    if (mode == Mode::Roam && !roam) mode = Mode::Attract;
}

int Autoplayer::draw(int m) {
    return roam && m > 0 ? roam->lrand48() % m : 0;
}

EatSnakeScene* Autoplayer::level() const {
    return findLevel(director.getRunningScene());
}

void Autoplayer::beforeFrame() {
    const unsigned frame = director.getTotalFrames();
    if (frame == lastFrame) return;
    lastFrame = frame;
    engine::Scene* running = director.getRunningScene();
    // Navigation has a change on the way: let it finish.
    if (!running || dynamic_cast<engine::TransitionScene*>(running)) return;
    const double now = director.getTotalTime();
    if (running->getSerial() != screen) {
        screen = running->getSerial();
        screenSince = now;
        endedAt = -1;
        pausedOnce = false;
        dwell = mode == Mode::Roam ? 1 + draw(6) : 2;
    }
    if (EatSnakeScene* l = findLevel(running)) {
        onLevel(*l, now);
    } else if (mode != Mode::Level) {
        onOtherScreen(now);
    }
}

void Autoplayer::onLevel(EatSnakeScene& l, double now) {
    if (!l.hasEnded()) {
        if (now == screenSince) ++levelsStarted;
        levelBot.update(l);
        // A player pauses now and then: the pause screen is pushed over the level.
        if (mode == Mode::Roam && !pausedOnce && l.hasStarted() && draw(2400) == 0) {
            pausedOnce = true;
            jump({"pause"});
        }
        return;
    }
    if (endedAt < 0) {
        endedAt = now;
        if (describeLevel(l).won) ++wins;
    }
    if (mode == Mode::Level) return;
    if (now - endedAt < kResultsSeconds) return;
    endedAt = now + 60;  // one press; if it leads nowhere, try again a minute later
    engine::Node* root = director.getRunningScene();
    if (mode == Mode::Roam && draw(8) == 0) {
        roamSomewhere();
        return;
    }
    const bool won = describeLevel(l).won;
    if (won) {
        const char* picture = mode == Mode::Roam && draw(4) == 0 ? kReplayPicture : kNextPicture;
        if (engine::Node* button = findPicture(root, picture)) {
            tapAt(director, centreOf(*button));
            return;
        }
        startFrontierLevel();
        return;
    }
    // A lost level replays with a tap anywhere on its board.
    tapAt(director,
          engine::Vec2(director.getVisibleSize().width / 2, director.getVisibleSize().height / 2));
}

void Autoplayer::onOtherScreen(double now) {
    if (now - screenSince < dwell) return;
    screenSince = now;
    if (mode == Mode::Roam) {
        // A pushed pause screen: the back key resumes, as on the phone.
        if (director.getSceneStackSize() > 1 && draw(2) == 0) {
            director.getEventDispatcher()->dispatchKey(engine::KeyCode::Back, true);
            director.getEventDispatcher()->dispatchKey(engine::KeyCode::Back, false);
            return;
        }
        // Or a few taps wherever a finger might land.
        if (draw(3) == 0) {
            engine::Size vis = director.getVisibleSize();
            tapAt(director,
                  engine::Vec2(float(draw(int(vis.width))), float(draw(int(vis.height)))));
            return;
        }
        roamSomewhere();
        return;
    }
    startFrontierLevel();
}

void Autoplayer::startFrontierLevel() {
    Store store = Store::of(director);
    // The newest topic open, as a player who has just opened one goes there.
    int topic = store.topicID() >= 1 && store.topicID() <= 5 ? store.topicID() : 1;
    for (int t = 5; t > topic; --t) {
        if (!store.isTopicSealed(t)) {
            topic = t;
            break;
        }
    }
    const int frontier = store.levelStart(topic);
    jump({"level", std::to_string(topic),
          std::to_string(frontier >= 1 && frontier <= 48 ? frontier : 1)});
}

void Autoplayer::roamSomewhere() {
    static const char* const kScreens[] = {"menu", "topics", "atlas", "bonus", "help"};
    const int where = draw(8);
    if (where < 5) {
        jump({kScreens[where]});
    } else if (where == 5) {
        // Any level up to the frontier of any topic, as the atlas offers them.
        const int topic = 1 + draw(5);
        const int frontier = Store::of(director).levelStart(topic);
        jump({"level", std::to_string(topic),
              std::to_string(1 + draw(frontier >= 1 && frontier <= 48 ? frontier : 1))});
    } else {
        startFrontierLevel();
    }
}

void Autoplayer::jump(const Jump& to) {
    if (onJump) onJump(to);
    performJump(to);
}

bool performJump(const Jump& to) {
    if (to.empty()) return false;
    const std::string& where = to[0];
    if (to.size() == 1) {
        if (where == "menu") GameSceneManager::goGameMenuScene();
        if (where == "topics") GameSceneManager::goSelectTopicScene();
        if (where == "atlas") GameSceneManager::goLevelSelectScene();
        if (where == "bonus") GameSceneManager::goBonusLevelLoadingScene();
        if (where == "help") GameSceneManager::goGameHelpScene();
        if (where == "pause") GameSceneManager::goToPauseScene(kGameSnake);
        return where == "menu" || where == "topics" || where == "atlas" || where == "bonus" ||
               where == "help" || where == "pause";
    }
    if (where != "level" || to.size() != 3) return false;
    const int topic = wholeNumber(to[1]), level = wholeNumber(to[2]);
    if (topic < 1 || topic > 5 || level < 1 || level > 48) return false;
    screens::chooseLevel(topic, level);
    GameSceneManager::goGameEatSnakeScene();
    return true;
}

}  // namespace game::autoplay
