// The desktop window's event pump: touches in design units, keys, letterboxing resizes.
//
// Runs on SDL's dummy video driver.
#include "engine/window/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/sdl_audio_engine.h"
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/sprite.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/core/engine_fixture.h"

namespace enginetest {
namespace {

using engine::Vec2;

// Feeds hand-made SDL events through SdlWindow::pollEvents and checks what reaches the director's
// event dispatcher, the returned flags and the renderer's output. SetUp builds a 450 x 800 window,
// gives its size to the GL view and hangs a touch and a key listener on the scene; these write
// into log, keys and pressed, which the tests compare. The listeners hear of an event once
// pollEvents has run, so a test pushes first, polls next and checks last. The rendering tests hand
// the director the window's own renderer and count drawn frames or compare pixels; some skip where
// the video driver lacks what they need.
class SdlWindowTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A driver already chosen in the environment is kept, so the same tests can run on a real
        // display; the dummy is only the default.
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
        window = engine::SdlWindow::create("test", 450, 800, false);
        // A skip here returns from SetUp and the test body does not run, but TearDown still does,
        // with window left null.
        if (!window) GTEST_SKIP() << "no video driver: " << SDL_GetError();
        Vec2 px(window->getDrawableSize().width, window->getDrawableSize().height);
        view()->setFrameSize(px.x, px.y);
        // FixedWidth holds the 480 and lets the height follow the window's shape, so the 320 is
        // not the height that shows: 800 / (450 / 480) gives 853.33.
        view()->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FixedWidth);
        scene = startScene();
        auto l = engine::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            log.push_back("began " + point(t->getLocation()));
            return true;
        };
        l->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            log.push_back("moved " + point(t->getLocation()));
        };
        l->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            log.push_back("ended " + point(t->getLocation()));
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
        auto k = engine::EventListenerKeyboard::create();
        k->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
            keys.push_back(int(key));
        };
        k->onKeyPressed = [this](engine::KeyCode key, engine::Event*) {
            pressed.push_back(int(key));
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(k, scene);
        // Creating the window can queue events of its own, such as shown or focus gained. They are
        // dropped here so that the first poll of a test sees what the test pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        window.reset();
        EngineTest::TearDown();
    }
    engine::GLView* view() { return director->getOpenGLView(); }
    // Rounds to whole design units, so a y of 426.67 is logged as 427 and the expected strings
    // need no float tolerance.
    static std::string point(Vec2 p) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f,%.0f", p.x, p.y);
        return buf;
    }
    // SDL_PushEvent copies the event into its queue, so a caller may change its own SDL_Event
    // afterwards and push it again, as the finger and sound device tests do.
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
    // Coordinates are window pixels with y down from the top, while the logged touches have y up
    // from the bottom. Motion and button events are different members of the SDL_Event union,
    // hence the two branches. The motion's button state stays zero, so whether a button is held
    // has to be known from the button events before it.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        push(e);
    }
    // The key symbol and the scancode are passed separately so that a test can make them disagree,
    // as they do on another keyboard layout. The default is a release, since that is what keys
    // records.
    void key(SDL_Keycode sym, SDL_Scancode code, Uint32 type = SDL_KEYUP, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        push(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
    // Pumps until SDL has delivered what the virtual pad did.
    void pumpPad() {
        for (int i = 0; i < 3; ++i) window->pollEvents(*director);
    }

    std::unique_ptr<engine::SdlWindow> window;
    engine::Ptr<engine::Scene> scene;
    // Touches in order of arrival, as "began x,y", "moved x,y" or "ended x,y" in design units.
    std::vector<std::string> log;
    // Key releases, in order, as KeyCode values; the presses go to pressed.
    std::vector<int> keys;
    std::vector<int> pressed;
};

TEST_F(SdlWindowTest, MouseIsATouchInDesignUnits) {
    // 450 x 800 pixels show 480 x 853.3 design units: the scale is 0.9375.
    ASSERT_NEAR(view()->getVisibleSize().height, 853.33f, 0.01f);
    // The bottom left pixel corner is the design origin. The middle gives 225 / 0.9375 = 240 and
    // (800 - 400) / 0.9375 = 426.67; the top right corner gives 480 and 853.33.
    mouse(SDL_MOUSEBUTTONDOWN, 0, 800);
    mouse(SDL_MOUSEMOTION, 225, 400);
    mouse(SDL_MOUSEBUTTONUP, 450, 0);
    mouse(SDL_MOUSEMOTION, 10, 10);  // no button held: not a touch
    window->pollEvents(*director);
    EXPECT_EQ(log, (std::vector<std::string>{"began 0,0", "moved 240,427", "ended 480,853"}));
}

TEST_F(SdlWindowTest, TouchScreenMouseEchoesAreIgnoredAndFingersAreTouches) {
    // SDL marks the mouse events it makes up from a touch screen with this id. If the window took
    // them, one tap would begin two touches and the log would hold an extra "began".
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 77;
    // Finger positions are fractions of the window, not pixels, with y down: 0.5 * 480 = 240 and
    // (1 - 0.25) * 853.33 = 640.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    push(f);
    // The event is reused with its fingerId of 77, so the release ends the touch that the same
    // finger began. At y = 1.0 the finger is at the bottom edge, which is 0 in design units.
    f.type = SDL_FINGERUP;
    f.tfinger.y = 1.0f;
    push(f);
    window->pollEvents(*director);
    EXPECT_EQ(log, (std::vector<std::string>{"began 240,640", "ended 240,0"}));
}

TEST_F(SdlWindowTest, EscapeAndPhoneBackAreTheBackKey) {
    key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    key(SDLK_AC_BACK, SDL_SCANCODE_AC_BACK);
    // Without a key symbol the scancode alone must be enough to find the back key.
    key(SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK);
    key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    key(SDLK_RETURN, SDL_SCANCODE_RETURN);
    key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, SDL_KEYDOWN);  // a press is not a release
    window->pollEvents(*director);
    using engine::KeyCode;
    // Five releases were pushed before the Escape press, and five codes come out: three ways to
    // Back, then Backspace and Enter.
    EXPECT_EQ(keys, (std::vector<int>{int(KeyCode::Back), int(KeyCode::Back), int(KeyCode::Back),
                                      int(KeyCode::Backspace), int(KeyCode::Enter)}));
}

TEST_F(SdlWindowTest, EveryOtherKeyReachesTheGameForBindingsAndTheAttractMode) {
    key(SDLK_q, SDL_SCANCODE_Q);
    key(SDLK_l, SDL_SCANCODE_L);
    key(SDLK_7, SDL_SCANCODE_7);
    // Left and right modifiers are not told apart: left Shift arrives as Shift and right Ctrl as
    // Ctrl.
    key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
    key(SDLK_RCTRL, SDL_SCANCODE_RCTRL);
    key(SDLK_TAB, SDL_SCANCODE_TAB);
    // F5 has no code of its own here but is still delivered, as Other, so "press any key" can
    // react to it.
    key(SDLK_F5, SDL_SCANCODE_F5);
    window->pollEvents(*director);
    using engine::KeyCode;
    EXPECT_EQ(keys, (std::vector<int>{int(KeyCode::Q), int(KeyCode::L), int(KeyCode::Num7),
                                      int(KeyCode::Shift), int(KeyCode::Ctrl), int(KeyCode::Tab),
                                      int(KeyCode::Other)}));
}

TEST_F(SdlWindowTest, ArrowsWasdSpaceAndPAreKeysWasdByPlaceOnTheKeyboard) {
    key(SDLK_UP, SDL_SCANCODE_UP);
    key(SDLK_DOWN, SDL_SCANCODE_DOWN);
    key(SDLK_LEFT, SDL_SCANCODE_LEFT);
    key(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    key(SDLK_z, SDL_SCANCODE_W);  // the W place of a French keyboard
    // The symbol is q but the place is that of A, and A comes out. With the scancode of Q the same
    // symbol gives Q, as the test before shows, so the scancode decides for letters.
    key(SDLK_q, SDL_SCANCODE_A);
    key(SDLK_s, SDL_SCANCODE_S);
    key(SDLK_d, SDL_SCANCODE_D);
    key(SDLK_SPACE, SDL_SCANCODE_SPACE);
    key(SDLK_p, SDL_SCANCODE_P);
    window->pollEvents(*director);
    using engine::KeyCode;
    EXPECT_EQ(keys, (std::vector<int>{int(KeyCode::Up), int(KeyCode::Down), int(KeyCode::Left),
                                      int(KeyCode::Right), int(KeyCode::W), int(KeyCode::A),
                                      int(KeyCode::S), int(KeyCode::D), int(KeyCode::Space),
                                      int(KeyCode::P)}));
}

TEST_F(SdlWindowTest, F11AndAltEnterToggleFullscreenAndAreNotGameKeys) {
    // The press switches the mode. The release that follows must be swallowed as well, or keys
    // would not be empty further down.
    key(SDLK_F11, SDL_SCANCODE_F11, SDL_KEYDOWN);
    key(SDLK_F11, SDL_SCANCODE_F11, SDL_KEYUP);
    auto events = window->pollEvents(*director);
    EXPECT_TRUE(events.fullscreenChanged);
    if (!window->isFullscreen()) GTEST_SKIP() << "the dummy driver has no fullscreen";
    // Alt+Enter back; the Enter's release after Alt went up is not an Enter either.
    key(SDLK_RETURN, SDL_SCANCODE_RETURN, SDL_KEYDOWN, KMOD_LALT);
    // The modifier is already 0 here, so the release cannot be recognised by Alt. The window has
    // to remember that the press of this Enter was used for the switch.
    key(SDLK_RETURN, SDL_SCANCODE_RETURN, SDL_KEYUP, 0);
    events = window->pollEvents(*director);
    // The flags belong to one poll: this second true comes from Alt+Enter, not from the F11 poll
    // before it.
    EXPECT_TRUE(events.fullscreenChanged);
    EXPECT_FALSE(window->isFullscreen());
    // The windowed size outlives the trip through fullscreen, so going back restores 450 x 800.
    EXPECT_EQ(window->getWindowedRect().size.width, 450);
    EXPECT_EQ(window->getWindowedRect().size.height, 800);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(pressed.empty());
    // A plain Enter is still Enter.
    key(SDLK_RETURN, SDL_SCANCODE_RETURN, SDL_KEYDOWN);
    // The memory of the swallowed Enter must end with its release; otherwise this next one would
    // be lost too.
    key(SDLK_RETURN, SDL_SCANCODE_RETURN, SDL_KEYUP);
    window->pollEvents(*director);
    EXPECT_EQ(keys, (std::vector<int>{int(engine::KeyCode::Enter)}));
}

TEST_F(SdlWindowTest, FocusAndMinimiseAreReported) {
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    auto events = window->pollEvents(*director);
    EXPECT_TRUE(events.focusLost);
    // Losing the focus is not going to the background: a window behind another one may still be
    // visible. Minimising is what sets enteredBackground.
    EXPECT_FALSE(events.enteredBackground);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(window->pollEvents(*director).enteredBackground);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    // Two window events wait for the same poll, and each sets its own flag in the one result.
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    events = window->pollEvents(*director);
    EXPECT_TRUE(events.enteredForeground);
    EXPECT_TRUE(events.focusGained);
}

// A simulated controller: plugged in mid-game, its d-pad, stick and buttons
// are keys; pulled out while a direction is held, that direction is let go and
// the keyboard goes on working.
TEST_F(SdlWindowTest, AHotPluggedPadSteersPressesAndLetsGoWhenPulledOut) {
    using engine::KeyCode;
    using engine::VirtualGamepad;
    std::string error;
    // ASSERT rather than EXPECT: the steps after this make no sense without a pad, and error holds
    // the reason for a failure.
    ASSERT_TRUE(VirtualGamepad::attach(error)) << error;
    pumpPad();
    ASSERT_TRUE(VirtualGamepad::setButton("dpright", true, error)) << error;
    pumpPad();
    // The d-pad is let go before the three buttons go down, so keys gets Right here while pressed
    // goes on to collect the buttons.
    ASSERT_TRUE(VirtualGamepad::setButton("dpright", false, error)) << error;
    ASSERT_TRUE(VirtualGamepad::setButton("a", true, error)) << error;
    ASSERT_TRUE(VirtualGamepad::setButton("b", true, error)) << error;
    ASSERT_TRUE(VirtualGamepad::setButton("start", true, error)) << error;
    pumpPad();
    // One press per button, in order: the d-pad's right is Right, a is Enter, b is Back and start
    // is P. A button held over several polls is not reported again.
    EXPECT_EQ(pressed, (std::vector<int>{int(KeyCode::Right), int(KeyCode::Enter),
                                         int(KeyCode::Back), int(KeyCode::P)}));
    // The lists are emptied while a, b and start are still held; their releases are expected
    // later, when the pad is pulled out.
    pressed.clear();
    keys.clear();
    // The stick: past half way presses, a wobble just under it does not let go.
    ASSERT_TRUE(VirtualGamepad::setAxis("lefty", -0.8f, error)) << error;
    pumpPad();
    // A negative lefty is up. At -0.8 the stick pressed Up; -0.4 is below half way, yet the key
    // stays down because letting go needs a smaller tilt than pressing. One shared threshold would
    // make a stick resting near it flicker.
    ASSERT_TRUE(VirtualGamepad::setAxis("lefty", -0.4f, error)) << error;
    pumpPad();
    EXPECT_EQ(pressed, (std::vector<int>{int(KeyCode::Up)}));
    EXPECT_TRUE(keys.empty());
    // Pulled out holding up (and a, b, start): all of them are released.
    ASSERT_TRUE(VirtualGamepad::detach(error)) << error;
    pumpPad();
    // The order of the releases is not part of the rule, so a sorted copy is compared. The
    // expected list must therefore stand in ascending order of the KeyCode values.
    std::vector<int> released = keys;
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (std::vector<int>{int(KeyCode::Back), int(KeyCode::Enter), int(KeyCode::Up),
                                          int(KeyCode::P)}));
    keys.clear();
    // Nothing is left stuck from the pad: a keyboard key comes through as the single entry.
    key(SDLK_LEFT, SDL_SCANCODE_LEFT);
    window->pollEvents(*director);
    EXPECT_EQ(keys, (std::vector<int>{int(KeyCode::Left)}));
    // Plugged in again, it works again.
    ASSERT_TRUE(VirtualGamepad::attach(error)) << error;
    pumpPad();
    // Cleared after attaching, so that the check below sees the d-pad's press alone.
    pressed.clear();
    ASSERT_TRUE(VirtualGamepad::setButton("dpdown", true, error)) << error;
    pumpPad();
    EXPECT_EQ(pressed, (std::vector<int>{int(KeyCode::Down)}));
    // The pad is unplugged again and the removal pumped through, so that it is not left for the
    // next test.
    ASSERT_TRUE(VirtualGamepad::detach(error)) << error;
    pumpPad();
}

TEST_F(SdlWindowTest, AnUnpluggedSoundDeviceSilencesTheGameAndInputGoesOn) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    std::string saved = was ? was : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto owned = std::make_unique<engine::SdlAudioEngine>();
    // The director takes ownership in the next line; this plain pointer is for looking at the
    // engine while the director holds it.
    engine::SdlAudioEngine* audio = owned.get();
    director->setAudioEngine(std::move(owned));
    // The variable matters only while the device is opened, so it is put back at once, before an
    // ASSERT can leave the test early.
    if (saved.empty()) {
        unsetenv("SDL_AUDIODRIVER");
    } else {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }
    ASSERT_TRUE(audio->isOpen());
    SDL_Event e{};
    e.type = SDL_AUDIODEVICEREMOVED;
    e.adevice.iscapture = 1;  // a microphone is none of the game's business
    push(e);
    window->pollEvents(*director);
    // Removing a recording device must leave the playback open; the same event with iscapture 0
    // closes it below.
    EXPECT_TRUE(audio->isOpen());
    e.adevice.iscapture = 0;
    push(e);
    // Queued behind the removal and handled by the same poll, so closing the sound must not stop
    // the event loop.
    key(SDLK_UP, SDL_SCANCODE_UP);
    window->pollEvents(*director);
    EXPECT_FALSE(audio->isOpen());
    EXPECT_EQ(keys, (std::vector<int>{int(engine::KeyCode::Up)}));
    // Drops the engine; audio is not used after this.
    director->setAudioEngine(nullptr);
}

TEST_F(SdlWindowTest, AnUnchangedFrameIsNotDrawnAgainUntilTheWindowNeedsIt) {
    director->setRenderer(window->createRenderer());
    // The director hands out the base renderer. The cast gives null for another kind, which the
    // ASSERT catches before r is used.
    auto* r = dynamic_cast<engine::SdlRenderer*>(director->getRenderer());
    ASSERT_NE(r, nullptr);
    auto quad = QuadNode::create(100, 100);
    scene->addChild(quad);
    runFrames(3);
    // Three frames were run and one was drawn. The count goes on over the whole test, so the later
    // checks expect 2 and then 3.
    EXPECT_EQ(r->getDrawnFrames(), 1u);
    quad->setOpacity(100);  // any change is drawn
    runFrames(1);
    EXPECT_EQ(r->getDrawnFrames(), 2u);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // Exposed means that the window's contents may be lost, so a frame must be drawn although
    // nothing in the scene changed.
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    push(e);
    window->pollEvents(*director);
    // Two frames, but one more drawing: the first answers the exposure and the second is skipped
    // again.
    runFrames(2);
    EXPECT_EQ(r->getDrawnFrames(), 3u);
    // A screenshot of a skipped frame is still the frame.
    auto path = std::string(::testing::TempDir()) + "/sl_window_shot.png";
    EXPECT_TRUE(r->saveScreenshot(path));
    std::remove(path.c_str());
}

TEST_F(SdlWindowTest, TheStillStartOfAFrameIsCopiedFromALayerUntilItChanges) {
    director->setRenderer(window->createRenderer());
    auto* r = dynamic_cast<engine::SdlRenderer*>(director->getRenderer());
    ASSERT_NE(r, nullptr);
    const engine::Size visible = director->getVisibleSize();
    // A background of two quads under a small mover, as a menu under its animation.
    auto left = QuadNode::create(visible.width / 2, visible.height);
    auto right = QuadNode::create(visible.width / 2, visible.height);
    left->setColor({200, 0, 0});
    right->setColor({0, 0, 200});
    right->setPositionX(visible.width / 2);
    auto mover = QuadNode::create(20, 20);
    mover->setColor({0, 255, 0});
    scene->addChild(left);
    scene->addChild(right);
    // The higher z order draws the mover last, so the two still quads form the start of the
    // command list. The layer can replace only such a start; a mover between them would cut it
    // short.
    scene->addChild(mover, 1);
    // Moves the mover 2 units before each frame, so no frame is skipped as unchanged and the still
    // part is judged anew.
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            mover->setPosition(mover->getPositionX() + 2, 100);
            runFrames(1);
        }
    };
    // Takes design units and turns them into window pixels, which is what readPixel expects.
    auto at = [&](float x, float y) {
        Vec2 px = view()->designToFrame({x, y});
        return r->readPixel(int(px.x), int(px.y));
    };
    step(2);
    EXPECT_EQ(r->getLastStillCommands(), 0u);  // all drawn until the start has stayed
    // Five frames have run in all by now. Two were too few for the layer; after three more both
    // background commands come from it.
    step(3);
    EXPECT_EQ(r->getLastStillCommands(), 2u);  // the mover alone drawn over the layer
    // Five steps of 2 put x at 10. The mover is 20 wide, so x + 10 is its middle, and x - 6 = 4 is
    // a spot it covered in the first two frames. Green left there would mean that the mover was
    // baked into the layer or not wiped.
    const float x = mover->getPositionX();
    EXPECT_EQ(at(x + 10, 110), (engine::Color4B{0, 255, 0, 255}));
    EXPECT_EQ(at(x - 6, 110), (engine::Color4B{200, 0, 0, 255}));  // where it was
    EXPECT_EQ(at(visible.width - 10, 110), (engine::Color4B{0, 0, 200, 255}));
    // A change in the still part shows at once and is baked again once it rests.
    right->setColor({0, 200, 0});
    step(1);
    // Zero at once: using the old layer for even one frame would still show blue on the right.
    EXPECT_EQ(r->getLastStillCommands(), 0u);
    EXPECT_EQ(at(visible.width - 10, 110), (engine::Color4B{0, 200, 0, 255}));
    step(3);
    EXPECT_EQ(r->getLastStillCommands(), 2u);
    EXPECT_EQ(at(visible.width - 10, 110), (engine::Color4B{0, 200, 0, 255}));
}

// Needs a GL window on a rasteriser on the CPU (Xvfb); tests/scripts/gl_partial.sh runs it there.
TEST_F(SdlWindowTest, AFrameRedrawnOnlyWhereItChangedShowsWhatAWholeRedrawShows) {
    // One scene setup of the test; the cases run one after the other in the same window and scene.
    struct Case {
        const char* name;
        bool background;  // a picture over the whole screen: the still layer holds it
        int windowWidth;  // wider than the design's shape: bars with a backdrop
    };
    const Case cases[] = {
        {"menu-like", true, 450}, {"level-like", false, 450}, {"letterboxed", true, 700}};
    // Makes an RGBA picture whose colour differs from texel to texel, so that a patch drawn in the
    // wrong place shows up as different pixels. With soft it fades out towards the rim, otherwise
    // it is opaque.
    auto picture = [](int w, int h, bool soft) {
        std::vector<uint8_t> px(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &px[(size_t(y) * w + x) * 4];
                const int dx = x - w / 2, dy = y - h / 2;
                p[0] = uint8_t(x * 255 / w);
                p[1] = uint8_t(y * 255 / h);
                p[2] = uint8_t((x ^ y) * 7);
                // The alpha falls with the squared distance from the middle. For w = 32 the
                // divisor is 256: the middle has 255, 8 texels out 255 - 63 = 192, and 16 texels
                // out 0. Corners would go negative, and max stops them from wrapping round to
                // opaque.
                p[3] = soft ? uint8_t(std::max(0, 255 - (dx * dx + dy * dy) * 255 / (w * w / 4)))
                            : 255;
            }
        return engine::Texture2D::createWithPixels(w, h, std::move(px));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        // The window is not set back to 450 afterwards, so the 700 case has to stay last; a 450
        // case behind it would run at 700.
        if (c.windowWidth != 450) {
            SDL_SetWindowSize(window->getWindow(), c.windowWidth, 800);
            windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
            window->pollEvents(*director);
        }
        director->setRenderer(nullptr);  // a window takes one renderer at a time
        director->setRenderer(window->createRenderer());
        auto* r = dynamic_cast<engine::SdlRenderer*>(director->getRenderer());
        ASSERT_NE(r, nullptr);
        // Skips the whole test, not just this case: a renderer that draws every frame in full has
        // nothing to compare.
        if (!r->drawsChangesOnly()) GTEST_SKIP() << "no GL window on a rasteriser on the CPU";
        auto soft = picture(32, 32, true);
        auto back = picture(120, 200, false);
        r->setBackdrop(back);
        const engine::Size visible = director->getVisibleSize();
        if (c.background) {
            auto bg = engine::Sprite::createWithTexture(back);
            bg->setScaleX(visible.width / 120);
            bg->setScaleY(visible.height / 200);
            bg->setPosition(visible.width / 2, visible.height / 2);
            // Not quite opaque, so drawing it a second time over pixels that were not cleared
            // gives a different colour and is caught.
            bg->setOpacity(225);
            scene->addChild(bg, -1);
        }
        // Movers: blended and turning, additive and growing, fading; a still
        // picture drawn over them, which must show again where they pass under it.
        std::vector<engine::Ptr<engine::Sprite>> movers;
        for (int i = 0; i < 12; ++i) {
            auto m = engine::Sprite::createWithTexture(soft);
            // The products are taken before the remainder, which spreads the movers without a
            // random generator: i = 11 gives x = 30 + 407 % 400 = 37 and y = 60 + 583 = 643.
            m->setPosition(30 + 37 * i % 400, 60 + 53 * i % 700);
            // The same i % 3 picks the motion in the frame loop: 0 turns, 1 is additive and grows,
            // 2 fades.
            m->setBlendAdditive(i % 3 == 1);
            scene->addChild(m, 1);
            movers.push_back(m);
        }
        auto cover = engine::Sprite::createWithTexture(soft);
        cover->setScale(4);
        cover->setPosition(visible.width / 2, visible.height / 2);
        scene->addChild(cover, 2);
        const std::string shot = std::string(::testing::TempDir()) + "/sl_partial_shot.png";
        int partialFrames = 0;
        for (int frame = 0; frame < 24; ++frame) {
            for (size_t i = 0; i < movers.size(); ++i) {
                auto& m = movers[i];
                // Fractional steps put the edges between pixels, where a redrawn area rounded too
                // tightly would leave a rim behind. Mover 3, for one, goes 3.7 right and 3.3 up
                // per frame.
                m->setPosition(m->getPositionX() + 0.7f + float(i % 4),
                               m->getPositionY() + (i % 2 ? 3.3f : -1.1f));
                if (i % 3 == 0) m->setRotation(m->getRotation() + 7);
                if (i % 3 == 1) m->setScale(1 + 0.02f * float(frame));
                if (i % 3 == 2) m->setOpacity(uint8_t(255 - frame * 5));
            }
            // What the removed mover covered must be redrawn although no command stands for it any
            // more. The movers list still holds it, so the loop may go on changing it.
            if (frame == 12) movers[0]->removeFromParent();  // the list gets shorter
            runFrames(1);
            const auto output = r->getOutputSize();
            if (r->getLastRedrawnPixels() < long(output.width * output.height)) ++partialFrames;
            // Must be read before saveScreenshot, which overwrites the output with the full redraw
            // that it is compared to.
            const std::vector<uint8_t> shown = r->readOutput();
            ASSERT_TRUE(r->saveScreenshot(shot));  // draws the whole frame again, unpresented
            const std::vector<uint8_t> whole = r->readOutput();
            ASSERT_EQ(shown.size(), whole.size());
            size_t differ = 0;
            // Compares red, green and blue of each pixel and leaves the alpha out, since it does
            // not show on the screen.
            for (size_t i = 0; i < shown.size(); i += 4)
                differ += std::memcmp(&shown[i], &whole[i], 3) != 0;
            EXPECT_EQ(differ, 0u) << "frame " << frame;
        }
        std::remove(shot.c_str());
        // At least 17 of the 24 frames must have been partial. Without this a renderer that redrew
        // everything would pass the pixel comparison without testing anything.
        EXPECT_GT(partialFrames, 16);
    }
}

// A GL window takes its new size at a swap, so a screen where nothing moves
// must still be drawn again after it, or the window keeps the old frame.
TEST_F(SdlWindowTest, AStillScreenResizedIsDrawnAgainAtItsNewSize) {
    director->setRenderer(nullptr);
    director->setRenderer(window->createRenderer());
    auto* r = dynamic_cast<engine::SdlRenderer*>(director->getRenderer());
    ASSERT_NE(r, nullptr);
    if (!r->drawsChangesOnly()) GTEST_SKIP() << "no GL window on a rasteriser on the CPU";
    std::vector<uint8_t> px(size_t(64) * 64 * 4);
    // Each fourth byte is an opaque alpha; the others run through i * 13, wrapped to a byte, so 20
    // gives 260 - 256 = 4.
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i % 4 == 3 ? 255 : i * 13);
    auto still = engine::Sprite::createWithTexture(
        engine::Texture2D::createWithPixels(64, 64, std::move(px)));
    const engine::Size visible = director->getVisibleSize();
    still->setScale(3);
    still->setPosition(visible.width / 2, visible.height / 2);
    scene->addChild(still);
    // Brings the screen to rest, so that the frames after a resize have no change in the scene to
    // be drawn for.
    runFrames(3);
    // Once smaller and once larger than the 800 it starts with.
    for (const int height : {600, 900}) {
        SCOPED_TRACE(height);
        SDL_SetWindowSize(window->getWindow(), 450, height);
        windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
        window->pollEvents(*director);
        // Several frames, because the new size may take effect only at a swap; the last of them
        // must show the picture at that size.
        runFrames(4);
        const std::vector<uint8_t> shown = r->readOutput();
        const std::string shot = std::string(::testing::TempDir()) + "/sl_resized_shot.png";
        ASSERT_TRUE(r->saveScreenshot(shot));  // draws the whole frame again, unpresented
        std::remove(shot.c_str());
        const std::vector<uint8_t> whole = r->readOutput();
        ASSERT_EQ(shown.size(), whole.size());
        size_t differ = 0;
        for (size_t i = 0; i < shown.size(); i += 4)
            differ += std::memcmp(&shown[i], &whole[i], 3) != 0;
        EXPECT_EQ(differ, 0u);
    }
}

TEST_F(SdlWindowTest, ResizeLetterboxesAndQuitEnds) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_SetWindowSize(window->getWindow(), 900, 800);
    push(e);
    auto events = window->pollEvents(*director);
    EXPECT_TRUE(events.resized);
    engine::Size frame = view()->getFrameSize();
    // The rest needs the real new size, which a driver may refuse; the resized flag has been
    // checked by then.
    if (frame.width != 900) GTEST_SKIP() << "the dummy driver kept the window size";
    // The design stays 480 wide; a wider window shows bars left and right.
    EXPECT_FLOAT_EQ(view()->getVisibleSize().width, 480);
    engine::Rect vp = view()->getViewportRect();
    EXPECT_NEAR(vp.size.height, 800, 0.5f);
    // The bars are equal. At the scale of 800 / 853.33 = 0.9375 the 480 units take 450 pixels,
    // which leaves 225 on either side.
    EXPECT_NEAR(vp.origin.x, (900 - vp.size.width) / 2, 0.5f);
    EXPECT_GT(vp.origin.x, 0);
    // A click in the middle is still the design's middle.
    mouse(SDL_MOUSEBUTTONDOWN, 450, 400);
    window->pollEvents(*director);
    // Stops here if no touch came, since log[0] is read next.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "began 240,427");
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    // Quitting is reported twice: as a flag to whoever polls, and to the director, which is then
    // ending.
    EXPECT_TRUE(window->pollEvents(*director).quit);
    EXPECT_TRUE(director->isEnding());
}

}  // namespace
}  // namespace enginetest
