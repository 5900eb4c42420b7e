// The director: runs the frame loop, owns the scene stack, the engine services and the view.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/types.h"
#include "engine/render/gl_view.h"

namespace engine {

class ActionManager;
class AudioEngine;
class Clock;
class Random;
class EventDispatcher;
class Node;
class RenderQueue;
class Renderer;
class Scene;
class Scheduler;
class Settings;
class SpriteFrameCache;
class TextureCache;
class TransitionScene;

// Told when a frame is about to run (the input before it has all come) and
// at the end of its update, before it is drawn (a recorder checks the
// game's state there).
class FrameObserver {
  public:
    virtual ~FrameObserver() = default;
    virtual void frameStarting() {}
    virtual void frameUpdated() = 0;
};

// One director per process. Scene changes asked for during a frame take effect
// at the start of the next frame; the replaced scene stays alive until then
// (and, under a transition, until the transition ends).
// What an application hangs on its director: the director keeps it for its
// own lifetime, so the application's code finds it without a static.
class AppContext {
  public:
    virtual ~AppContext() = default;
};

class Director {
  public:
    static Director* getInstance();
    // The director if one exists (also while it is being purged), else null;
    // never creates one. Destructors use it.
    static Director* getInstanceIfAlive();
    // Drops every scene, schedule, action, listener, cache and service; tests call
    // this between cases so that each starts from a fresh engine.
    static void purge();

    // Scenes
    void runWithScene(Scene* scene);
    // The new scene replaces the whole stack: scenes pushed under the running
    // one are cleaned up and freed at the change.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    // The scene on stage; during a transition, the transition scene.
    Scene* getRunningScene() const;
    size_t getSceneStackSize() const;
    // Whether the scene left at the next change is cleaned up (it is no longer in the stack).
    bool isSendCleanupToScene() const;
    bool isInTransition() const;
    // Ends the application: the loop stops after this frame.
    void end();
    bool isEnding() const { return ending; }

    // Frame loop
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval; }
    void stopAnimation();  // app in background: no frames are drawn or timed
    void startAnimation();
    bool isAnimating() const { return animating; }
    // One frame of fixed length: pending scene change, input already queued,
    // main-thread tasks, scheduler (timers and actions), then drawing when a renderer is set.
    void mainLoopStep();
    // Where a frame's time goes, summed over the frames run while it is set
    // (benchmarks); null, the default, measures nothing.
    struct FrameProfile {
        double services = 0;   // clock, sound, scene change, finished picture loads
        double actions = 0;    // running actions
        double scheduler = 0;  // timers and per-frame updates: the screens' own work
        double draw = 0;       // visiting, sorting and drawing, when a renderer is set
        long frames = 0;
    };
    void setFrameProfile(FrameProfile* profile) { frameProfile = profile; }
    // Seconds of frames run since start (virtual time).
    double getTotalTime() const { return totalTime; }
    unsigned getTotalFrames() const { return totalFrames; }
    // One observer at a time; null removes it.
    void setFrameObserver(FrameObserver* observer) { frameObserver = observer; }
    void setDisplayStats(bool on) { displayStats = on; }
    bool isDisplayStats() const { return displayStats; }
    void setDepthTest(bool on) { depthTest = on; }
    bool getDepthTest() const { return depthTest; }

    // View and sizes
    GLView* getOpenGLView() const { return view; }
    void setOpenGLView(GLView* v);
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Services; the director owns them. Setting one replaces the previous one.
    Scheduler* getScheduler() const { return scheduler.get(); }
    ActionManager* getActionManager() const { return actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher.get(); }
    TextureCache* getTextureCache() const { return textureCache.get(); }
    SpriteFrameCache* getSpriteFrameCache() const { return spriteFrameCache.get(); }
    Renderer* getRenderer() const { return renderer.get(); }
    void setRenderer(std::unique_ptr<Renderer> r);
    // The renderer is made when the first frame is drawn, so the first scene
    // enters and asks for its pictures while the drawing context is being made.
    void setRendererOnFirstDraw(std::function<std::unique_ptr<Renderer>()> make);
    Settings* getSettings() const { return settings.get(); }
    void setSettings(std::unique_ptr<Settings> s);
    AudioEngine* getAudioEngine() const { return audio.get(); }
    void setAudioEngine(std::unique_ptr<AudioEngine> a);
    Clock* getClock() const { return clock.get(); }
    void setClock(std::unique_ptr<Clock> c);
    // The generator every draw of the running game comes from (a Rand48 unless
    // replaced). Screens keep the one they are handed, so replace it only
    // before they are built.
    Random& getRandom() const { return *random; }
    void setRandom(std::unique_ptr<Random> r);

    // Runs the task right after the first frame is drawn (at once if it has
    // been): start-up work the first picture does not need.
    void whenFirstFrameDrawn(std::function<void()> task);

    // Visits the running scene (and an outgoing transition's scenes) into a queue, sorted.
    void buildRenderQueue(RenderQueue& queue);
    // Drawn over every scene and scene change (a notice that outlives screens); may be null.
    void setNotificationNode(Ptr<Node> node);
    Node* getNotificationNode() const { return notificationNode.get(); }
    // The application's own state (null until set); freed after every scene.
    void setAppContext(std::unique_ptr<AppContext> context) { appContext = std::move(context); }
    AppContext* getAppContext() const { return appContext.get(); }
    // Draws the current frame with the renderer (no time passes).
    void drawScene();

    ~Director();

  private:
    friend class TransitionScene;
    Director();
    void setNextScene();
    bool isInSceneStack(const Scene* scene) const;
    // Called by a transition when it ends: its incoming scene takes its place.
    void finishTransition(TransitionScene* transition, Scene* inScene);
    void dropAllScenes();
    // Pictures are held no bigger than the design area on screen.
    void updatePictureLimit();
    // Cleans up and frees the scenes a replace took out from under the new one.
    void releaseDroppedScenes(Scene* leaving);

    std::unique_ptr<AppContext> appContext;  // first: outlives the scenes below
    std::unique_ptr<Scheduler> scheduler;
    std::unique_ptr<ActionManager> actionManager;
    std::unique_ptr<EventDispatcher> eventDispatcher;
    std::unique_ptr<TextureCache> textureCache;
    std::unique_ptr<SpriteFrameCache> spriteFrameCache;
    std::unique_ptr<Renderer> renderer;
    std::function<std::unique_ptr<Renderer>()> makeRenderer;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<AudioEngine> audio;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Random> random;
    Ptr<GLView> view;

    std::vector<Ptr<Scene>> sceneStack;
    Ptr<Scene> runningScene;
    Ptr<Node> notificationNode;
    Ptr<Scene> nextScene;
    std::vector<Ptr<Scene>> droppedScenes;  // freed at the next change
    std::unique_ptr<RenderQueue> queue;     // reused frame to frame
    FrameObserver* frameObserver = nullptr;

    double animationInterval = 1.0 / 60;
    double totalTime = 0;
    unsigned totalFrames = 0;
    bool animating = true;
    bool ending = false;
    FrameProfile* frameProfile = nullptr;
    bool displayStats = false;
    bool depthTest = true;
    bool releaseAfterChange = false;
    bool firstFrameDrawn = false, firstFrameReported = false;
    std::vector<std::function<void()>> afterFirstFrame;
    int pictureLimitW = 0, pictureLimitH = 0;
};

}  // namespace engine
