// The replay loop: recorded input at its frames, decodes taken at their recorded pace, and
// every check compared value by value.
#include "app/replay_player.h"

#include <SDL.h>

#include <algorithm>
#include <ostream>

#include "app/replay_state.h"
#include "app/script_driver.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "engine/platform/rand48.h"
#include "engine/render/render_queue.h"
#include "engine/render/sdl_renderer.h"
#include "engine/store/settings.h"
#include "engine/window/sdl_window.h"
#include "game/autoplay/autoplayer.h"
#include "game/shell/store_keys.h"

namespace game::app {

namespace {

// The window takes the recorded frame's size (pixels; a dense screen has more of
// them than window points), so the picture is the one the player saw.
void showFrameSize(engine::SdlWindow& window, int w, int h) {
    const engine::Size points = window.getWindowSize(), pixels = window.getDrawableSize();
    // Points per pixel: a window 450 points wide with 900 pixels gives 0.5, so a recorded width of
    // 900 asks for 450 points. With no pixels to divide by, the two are taken as equal.
    const float sx = pixels.width > 0 ? points.width / pixels.width : 1;
    const float sy = pixels.height > 0 ? points.height / pixels.height : 1;
    SDL_SetWindowSize(window.getWindow(), std::max(1, int(float(w) * sx)),
                      std::max(1, int(float(h) * sy)));
}

// Steps the game through the recording one frame at a time.
class Playback {
  public:
    Playback(const Recording& r, const ReplayHost& h, std::ostream& e)
        : rec(r), host(h), err(e), d(*engine::Director::getInstance()) {}

    // Ran means one frame was run and step() can be called again. Finished covers both an end
    // event and running out of recording. Failed has already written its reason to err.
    enum class Step { Ran, Finished, Failed };

    // Feeds what the recording has at the current frame count (its checks
    // compared, its input handed in) and runs the next frame.
    Step step() {
        // The count before the next frame runs, so everything recorded at this number is handed in
        // ahead of mainLoopStep().
        const uint32_t frame = d.getTotalFrames();
        // Matches on equality, which works because the reader refuses frames that go backwards.
        // `next` moves on before the event is handled, so each is taken once, in file order; a
        // check is thus compared before input that follows it in the same frame.
        while (next < rec.events.size() && rec.events[next].frame == frame) {
            const ReplayEvent& e = rec.events[next++];
            if (e.kind == ReplayEvent::Kind::End) {
                endReason = e.text;
                return Step::Finished;
            }
            if (e.kind == ReplayEvent::Kind::Check) {
                if (!verify(e)) return Step::Failed;
                continue;
            }
            deliver(e);
        }
        // Both tests are needed: after a last event at frame 100 and a texture line at 120, the
        // replay still runs to 120. It stands before the two failures below, so a game that ends
        // exactly on the last frame counts as finished.
        if (frame >= rec.lastFrame && next >= rec.events.size()) return Step::Finished;
        if (d.isEnding()) {
            err << "serpent-legion: replay: the game ended at frame " << frame
                << "; the recording goes on to frame " << rec.lastFrame << "\n";
            return Step::Failed;
        }
        // An event that brings the game back at this frame has been delivered above, so nothing
        // left in the recording could wake it now.
        if (!d.isAnimating()) {
            err << "serpent-legion: replay: at frame " << frame
                << " the game is in the background, and the recording goes on at frame "
                << (next < rec.events.size() ? rec.events[next].frame : rec.lastFrame) << "\n";
            return Step::Failed;
        }
        // The decodes the recorded run had taken by the end of the next frame.
        while (nextTextures < rec.textures.size() && rec.textures[nextTextures].first <= frame + 1)
            texturesTarget = rec.textures[nextTextures++].second;
        // Must be set before the step that uses it. With frame 9 done and counts 3 at frame 8, 5
        // at 10 and 6 at 14, the target is 5 and the last one waits. On frames without a line the
        // previous total stands.
        d.getTextureCache()->setAbsorbTarget(host.hostDecodes + texturesTarget);
        d.mainLoopStep();
        return Step::Ran;
    }

    unsigned frames() const { return d.getTotalFrames(); }
    int checks() const { return checked; }
    const std::string& ending() const { return endReason; }
    const std::string& digest() const { return lastDigest; }

  private:
    bool verify(const ReplayEvent& e) {
        // Checks hold only differences, applied here to a map that starts empty. The first one
        // must therefore carry the whole state, and none can be skipped without spoiling those
        // after it.
        for (const auto& [name, value] : e.changes) {
            if (value) {
                expected[name] = *value;
            } else {
                expected.erase(name);
            }
        }
        // Tested before looking at the game, so a damaged file is told apart from a run that went
        // another way.
        if (stateDigest(expected) != e.text) {
            err << "serpent-legion: replay: the recording is damaged: its check at frame "
                << e.frame << " does not add up to its digest\n";
            return false;
        }
        const StateEntries live = captureState(d);
        ++checked;
        lastDigest = e.text;
        if (live == expected) return true;
        // The first differing name, in name order.
        auto a = live.begin();
        auto b = expected.begin();
        // Walks both maps side by side past the entries that agree and stops at the first
        // difference.
        while (a != live.end() && b != expected.end() && *a == *b) {
            ++a;
            ++b;
        }
        std::string name, is = "absent", was = "absent";
        // The maps differ, so at least one iterator is not at its end, and the else branch can
        // read b. With live a, c and expected a, b, c the walk stops at c against b; b is the
        // smaller name, so it is reported as absent from the game.
        if (a != live.end() && (b == expected.end() || a->first <= b->first)) {
            name = a->first;
            is = a->second;
            if (b != expected.end() && b->first == a->first) was = b->second;
        } else {
            name = b->first;
            was = b->second;
        }
        err << "serpent-legion: replay: frame " << e.frame << ": " << name << " is " << is
            << ", the recording has " << was << "\n";
        return false;
    }

    void deliver(const ReplayEvent& e) {
        engine::EventDispatcher* events = d.getEventDispatcher();
        switch (e.kind) {
            case ReplayEvent::Kind::Touch:
                events->dispatchTouch(e.phase, e.id, {e.x, e.y});
                break;
            case ReplayEvent::Kind::Key:
                events->dispatchKey(e.key, e.on);
                break;
            case ReplayEvent::Kind::Focus:
                // Hooks the host may leave empty; the event then has no effect.
                if (host.focus) host.focus(e.on);
                break;
            case ReplayEvent::Kind::Foreground:
                if (host.foreground) host.foreground(e.on);
                break;
            case ReplayEvent::Kind::Resize:
                resize(e.width, e.height);
                break;
            case ReplayEvent::Kind::Clock:
                // Works only on the virtual clock that prepareReplay installs; with another kind
                // the cast gives null and the event is passed over.
                if (auto* clock = dynamic_cast<engine::VirtualClock*>(d.getClock()))
                    clock->setMicros(e.number);
                break;
            case ReplayEvent::Kind::UtcOffset:
                if (auto* clock = dynamic_cast<engine::VirtualClock*>(d.getClock()))
                    clock->setUtcOffset(e.number);
                break;
            case ReplayEvent::Kind::StoreSet: {
                Store store = Store::of(d);
                if (e.isBool) {
                    store.setBool(e.text, e.value != 0);
                } else {
                    store.setInt(e.text, e.value);
                }
                break;
            }
            case ReplayEvent::Kind::Scene: {
                std::string error;
                // A screen that cannot be made is reported but does not stop the replay; a later
                // check can still fail on the difference.
                if (engine::Ptr<engine::Scene> scene = createSceneByName(e.words, error)) {
                    d.replaceScene(scene);
                } else {
                    err << "serpent-legion: replay: frame " << e.frame << ": scene: " << error
                        << "\n";
                }
                break;
            }
            case ReplayEvent::Kind::Jump:
                if (!autoplay::performJump(e.words))
                    err << "serpent-legion: replay: frame " << e.frame << ": go: no such screen\n";
                break;
            // step() handles these two itself and does not pass them on; they are listed so that
            // the switch names every kind.
            case ReplayEvent::Kind::Check:
            case ReplayEvent::Kind::End:
                break;
        }
    }

    void resize(int w, int h) {
        // Sets the view's frame even when there is no window, so a replay without one lays out at
        // the recorded size.
        if (engine::GLView* view = d.getOpenGLView()) view->setFrameSize(float(w), float(h));
        if (host.window) showFrameSize(*host.window, w, h);
    }

    const Recording& rec;
    const ReplayHost& host;
    std::ostream& err;
    engine::Director& d;
    size_t next = 0, nextTextures = 0;
    uint64_t texturesTarget = 0;

    // The recorded state so far, built up from the changes of each check.
    StateEntries expected;
    int checked = 0;
    std::string endReason, lastDigest;
};

void draw(const ReplayHost& host, engine::Director& d) {
    if (!host.renderer || !d.getOpenGLView()) return;
    engine::RenderQueue queue;
    d.buildRenderQueue(queue);
    host.renderer->render(queue, *d.getOpenGLView());
}

// Space, the arrows and closing the window; false when the player closed it.
struct Controls {
    bool paused = false;
    int steps = 0;  // frames asked for while paused
    bool closed = false;

    void poll(const ReplayHost& host) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) closed = true;
            if (e.type == SDL_WINDOWEVENT) {
                // Any window event, such as being uncovered or resized, makes the renderer draw
                // afresh. Without a renderer, or with one of another type, the cast gives null.
                if (auto* r = dynamic_cast<engine::SdlRenderer*>(host.renderer)) r->invalidate();
            }
            if (e.type != SDL_KEYDOWN) continue;
            switch (e.key.keysym.sym) {
                case SDLK_SPACE:
                    paused = !paused;
                    // Forgets frames asked for but not yet run, so they do not turn up at the next
                    // pause.
                    steps = 0;
                    break;
                case SDLK_RIGHT:
                    paused = true;
                    // Added up, not set, so several presses between two polls all count. SDL also
                    // sends key-down events while a key is held, which keeps the steps coming.
                    ++steps;
                    break;
                case SDLK_UP:
                    paused = true;
                    // One second of play at 60 frames a second.
                    steps += 60;
                    break;
                case SDLK_ESCAPE:
                    closed = true;
                    break;
                default:
                    break;
            }
        }
    }
};

}  // namespace

void prepareReplay(const Recording& rec, engine::Director& d) {
    // The game then reads the recorded values and the recorded reason for not saving, not this
    // machine's. It has to happen before the game first looks at its settings.
    d.setSettings(std::make_unique<engine::MemorySettings>(rec.store, rec.unkept));
    auto clock = std::make_unique<engine::VirtualClock>();
    // Both values are set before the clock is handed over, since the move gives up this pointer.
    clock->setMicros(rec.startMicros);
    clock->setUtcOffset(rec.utcOffset);
    d.setClock(std::move(clock));
    // Without a recorded seed the generator is left in the state it has.
    if (rec.seed) d.getRandom().srand48(*rec.seed);
}

int runReplay(const Recording& rec, const ReplayHost& host, double speed, std::ostream& out,
              std::ostream& err) {
    engine::Director& d = *engine::Director::getInstance();
    Playback play(rec, host, err);
    Playback::Step result = Playback::Step::Ran;
    bool stopped = false;
    // Without a window there is nothing to pace or draw: `speed` is not used and the frames run
    // back to back.
    if (!host.window) {
        while (result == Playback::Step::Ran) result = play.step();
    } else {
        Controls controls;
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        const Uint64 tick = frequency / 60;
        Uint64 nextTick = SDL_GetPerformanceCounter();
        double owed = 0;  // frames due at this speed, not yet run
        while (result == Playback::Step::Ran) {
            controls.poll(host);
            if (controls.closed) {
                stopped = true;
                break;
            }
            int run = 0;
            if (controls.paused) {
                run = controls.steps;
                controls.steps = 0;
            } else {
                // Carries the fraction over: at speed 0.5 a frame runs every second tick, and at
                // 2.5 the ticks run 2, 3, 2, 3 frames.
                owed += speed;
                run = int(owed);
                owed -= run;
            }
            for (int i = 0; i < run && result == Playback::Step::Ran; ++i) result = play.step();
            // Once per tick, whether no frame ran or many, so a paused window keeps being drawn.
            draw(host, d);
            nextTick += tick;
            const Uint64 now = SDL_GetPerformanceCounter();
            // Sleeps until a fixed point in time, not for a fixed length, so the time spent on a
            // frame and the rounding to whole milliseconds do not add up. Being up to a quarter of
            // a second late is caught up by skipping the sleep.
            if (now < nextTick) {
                SDL_Delay(Uint32((nextTick - now) * 1000 / frequency));
            } else if (now > nextTick + frequency / 4) {
                nextTick = now;  // a stall: go on from now rather than race
            }
        }
    }
    // Takes the limit off the shared texture cache; done before the result is looked at, so a
    // failed replay clears it too.
    d.getTextureCache()->setAbsorbTarget(std::nullopt);
    // The reason is already in err, and no summary line goes to out.
    if (result == Playback::Step::Failed) return 1;
    // The "end" field is "stopped" when the player closed the window, the recording's own reason
    // when it has one, and "cut" when the lines ran out without one, as after a run that died.
    out << "{\"frames\":" << play.frames() << ",\"checks\":" << play.checks() << ",\"end\":\""
        << (stopped                 ? "stopped"
            : play.ending().empty() ? "cut"
                                    : play.ending())
        << "\",\"digest\":\"" << play.digest() << "\"}" << std::endl;
    return 0;
}

}  // namespace game::app
