// The director: scene stack and changes, the fixed-step frame loop, the engine services.
#include "engine/core/director.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/assets/sprite_frame.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/action_manager.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/transition.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/rand48.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/store/settings.h"

namespace engine {

namespace {

Director* instance = nullptr;

// Without a view the engine lays out for the bare design resolution.
constexpr Size kDefaultSize{480, 320};

}  // namespace

Director* Director::getInstance() {
    if (!instance) new Director();  // the constructor registers itself
    return instance;
}

Director* Director::getInstanceIfAlive() {
    return instance;
}

void Director::purge() {
    delete instance;
    instance = nullptr;
}

Director::Director() {
    // Registered first: services built below may ask for the director.
    instance = this;
    scheduler = std::make_unique<Scheduler>();
    actionManager = std::make_unique<ActionManager>();
    eventDispatcher = std::make_unique<EventDispatcher>();
    textureCache = std::make_unique<TextureCache>();
    spriteFrameCache = std::make_unique<SpriteFrameCache>(*textureCache);
    settings = std::make_unique<MemorySettings>();
    audio = std::make_unique<NullAudioEngine>();
    clock = std::make_unique<RealClock>();
    random = std::make_unique<Rand48>();
    queue = std::make_unique<RenderQueue>();
}

Director::~Director() {
    dropAllScenes();
    // Services are torn down one by one while the rest still work: releasing an
    // action or a callback may destroy nodes, whose destructors call back in
    // (reset() nulls the pointer before deleting, so they skip what is gone).
    actionManager.reset();
    scheduler.reset();
    eventDispatcher.reset();
    spriteFrameCache.reset();
    textureCache.reset();
    renderer.reset();
    audio.reset();
    settings.reset();
    clock.reset();
    view.reset();
}

void Director::dropAllScenes() {
    std::vector<Ptr<Scene>> all = sceneStack;
    if (runningScene) all.push_back(runningScene);
    if (nextScene) all.push_back(nextScene);
    for (auto& s : droppedScenes) all.push_back(s);
    droppedScenes.clear();
    if (auto* t = dynamic_cast<TransitionScene*>(runningScene.get())) {
        if (t->getInScene()) all.emplace_back(t->getInScene());
        if (t->getOutScene()) all.emplace_back(t->getOutScene());
    }
    sceneStack.clear();
    runningScene.reset();
    nextScene.reset();
    for (auto& s : all) {
        if (s->isRunning()) {
            s->onExitTransitionDidStart();
            s->onExit();
        }
    }
    for (auto& s : all) s->cleanup();
}

// ---- scenes ----

void Director::runWithScene(Scene* scene) {
    // The first screen's pictures are already held at the size they are drawn at.
    updatePictureLimit();
    if (!scene) {
        logWarning("Director::runWithScene: null scene");
        return;
    }
    if (!sceneStack.empty()) {
        logWarning("Director::runWithScene: a scene already runs; replacing it");
        replaceScene(scene);
        return;
    }
    sceneStack.emplace_back(scene);
    nextScene = Ptr(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logWarning("Director::replaceScene: null scene");
        return;
    }
    if (sceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    // The new scene is the whole stack: scenes pushed under the one replaced
    // (a level under its pause screen) are dropped with it, at the change.
    for (size_t i = 0; i + 1 < sceneStack.size(); ++i) droppedScenes.push_back(sceneStack[i]);
    sceneStack.assign(1, Ptr<Scene>(scene));
    nextScene = Ptr(scene);
    eventDispatcher->setSceneChangePending(true);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        logWarning("Director::pushScene: null scene");
        return;
    }
    sceneStack.emplace_back(scene);
    nextScene = Ptr(scene);
    eventDispatcher->setSceneChangePending(true);
}

void Director::popScene() {
    if (sceneStack.empty()) return;
    sceneStack.pop_back();
    if (sceneStack.empty()) {
        end();
        return;
    }
    nextScene = sceneStack.back();
    eventDispatcher->setSceneChangePending(true);
}

Scene* Director::getRunningScene() const {
    return runningScene;
}

size_t Director::getSceneStackSize() const {
    return sceneStack.size();
}

bool Director::isSendCleanupToScene() const {
    return runningScene && !isInSceneStack(runningScene);
}

bool Director::isInTransition() const {
    auto* t = dynamic_cast<TransitionScene*>(runningScene.get());
    return t && !t->isFinished();
}

bool Director::isInSceneStack(const Scene* scene) const {
    return std::any_of(sceneStack.begin(), sceneStack.end(),
                       [scene](const Ptr<Scene>& s) { return s.get() == scene; });
}

void Director::end() {
    ending = true;
}

void Director::setNextScene() {
    Ptr<Scene> next = nextScene;
    nextScene.reset();
    eventDispatcher->setSceneChangePending(false);
    eventDispatcher->cancelAllTouches();

    // A transition still running is cut short, so its scenes settle before the
    // next change; its incoming scene becomes the one being left.
    if (auto* t = dynamic_cast<TransitionScene*>(runningScene.get()); t && t != next.get())
        t->finish();
    if (next == runningScene) {
        releaseDroppedScenes(nullptr);
        return;
    }

    Ptr<Scene> old = runningScene;
    if (auto* t = dynamic_cast<TransitionScene*>(next.get())) {
        runningScene = next;
        t->start(old);
        releaseDroppedScenes(old);
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        // A scene that stays in the stack (pushed over) keeps its schedules and actions.
        if (!isInSceneStack(old)) old->cleanup();
    }
    runningScene = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
    releaseDroppedScenes(old);
}

// The scene being left (`leaving`) goes the usual way, under its transition if any.
void Director::releaseDroppedScenes(Scene* leaving) {
    std::vector<Ptr<Scene>> dropped;
    dropped.swap(droppedScenes);
    for (auto& s : dropped) {
        if (s.get() == leaving || isInSceneStack(s)) continue;
        if (s->isRunning()) {
            s->onExitTransitionDidStart();
            s->onExit();
        }
        s->cleanup();
    }
}

void Director::finishTransition(TransitionScene* transition, Scene* inScene) {
    for (auto& s : sceneStack)
        if (s.get() == transition) s = Ptr(inScene);
    if (runningScene.get() == transition) runningScene = Ptr(inScene);
    if (nextScene.get() == transition) nextScene = Ptr(inScene);
}

// ---- frame loop ----

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) animationInterval = seconds;
}

void Director::stopAnimation() {
    animating = false;
}

void Director::startAnimation() {
    animating = true;
}

void Director::mainLoopStep() {
    if (ending || !animating) return;
    if (frameObserver) frameObserver->frameStarting();
    using Steady = std::chrono::steady_clock;
    Steady::time_point since = frameProfile ? Steady::now() : Steady::time_point{};
    const auto spent = [this, &since](double FrameProfile::*part) {
        if (!frameProfile) return;
        const Steady::time_point now = Steady::now();
        frameProfile->*part += std::chrono::duration<double>(now - since).count();
        since = now;
    };
    float dt = float(animationInterval);
    totalTime += animationInterval;
    ++totalFrames;
    clock->advance(animationInterval);
    // The frame before this one is on screen now: slow services may start.
    if (firstFrameDrawn && !firstFrameReported) {
        firstFrameReported = true;
        audio->onFirstFrameShown();
    }
    audio->update();
    // Before a new scene enters, so its pictures are asked for at the size they are drawn.
    updatePictureLimit();
    if (nextScene) {
        setNextScene();
        releaseAfterChange = true;
    }
    textureCache->processCompletions();
    spent(&FrameProfile::services);
    actionManager->update(dt * scheduler->getTimeScale());
    spent(&FrameProfile::actions);
    scheduler->update(dt);
    spent(&FrameProfile::scheduler);
    // Once the screen left behind is gone, so are the pictures only it used.
    if (releaseAfterChange && !isInTransition() && !nextScene) {
        releaseAfterChange = false;
        textureCache->removeUnusedTextures();
    }
    if (frameObserver) frameObserver->frameUpdated();
    spent(&FrameProfile::services);
    if (renderer || makeRenderer) drawScene();
    spent(&FrameProfile::draw);
    if (frameProfile) ++frameProfile->frames;
}

void Director::updatePictureLimit() {
    if (!view) return;
    Rect vp = view->getViewportRect();
    Size frame = view->getFrameSize();
    float scale = 1;
    if (renderer && frame.width > 0) {
        Size out = renderer->getOutputSize();
        if (out.width > 0) scale = out.width / frame.width;
    }
    int w = int(std::ceil(vp.size.width * scale)), h = int(std::ceil(vp.size.height * scale));
    if (w == pictureLimitW && h == pictureLimitH) return;
    pictureLimitW = w;
    pictureLimitH = h;
    textureCache->setPictureLimit(w, h);
}

void Director::buildRenderQueue(RenderQueue& q) {
    q.clear();
    if (!runningScene) return;
    if (auto* t = dynamic_cast<TransitionScene*>(runningScene.get())) {
        t->buildRenderQueue(q);
    } else {
        runningScene->visit(q, AffineTransform{}, true);
        q.sortByGlobalZ();
    }
    // After the sort: always on top.
    if (notificationNode) notificationNode->visit(q, AffineTransform{}, true);
}

void Director::setNotificationNode(Ptr<Node> node) {
    notificationNode = std::move(node);
}

void Director::drawScene() {
    if (!renderer && makeRenderer) {
        auto make = std::move(makeRenderer);
        makeRenderer = nullptr;
        renderer = make();
    }
    if (!renderer) return;
    if (!view) {
        static bool warned = false;
        if (!warned) logWarning("Director: no view set; nothing is drawn");
        warned = true;
        return;
    }
    buildRenderQueue(*queue);
    renderer->render(*queue, *view);
    if (firstFrameDrawn) return;
    // The start-up benchmark times the first frame on screen by this line.
    traceStartup("first frame");
    firstFrameDrawn = true;
    std::vector<std::function<void()>> tasks;
    tasks.swap(afterFirstFrame);
    for (auto& task : tasks) task();
}

void Director::whenFirstFrameDrawn(std::function<void()> task) {
    if (!task) return;
    if (firstFrameDrawn) {
        task();
        return;
    }
    afterFirstFrame.push_back(std::move(task));
}

// ---- view and services ----

void Director::setOpenGLView(GLView* v) {
    view = Ptr(v);
}

Size Director::getWinSize() const {
    return view ? view->getDesignResolutionSize() : kDefaultSize;
}

Size Director::getVisibleSize() const {
    return view ? view->getVisibleSize() : kDefaultSize;
}

Vec2 Director::getVisibleOrigin() const {
    return view ? view->getVisibleOrigin() : Vec2();
}

void Director::setRenderer(std::unique_ptr<Renderer> r) {
    renderer = std::move(r);
    makeRenderer = nullptr;
}

void Director::setRendererOnFirstDraw(std::function<std::unique_ptr<Renderer>()> make) {
    renderer.reset();
    makeRenderer = std::move(make);
}

void Director::setSettings(std::unique_ptr<Settings> s) {
    settings = s ? std::move(s) : std::make_unique<MemorySettings>();
}

void Director::setAudioEngine(std::unique_ptr<AudioEngine> a) {
    audio = a ? std::move(a) : std::make_unique<NullAudioEngine>();
}

void Director::setClock(std::unique_ptr<Clock> c) {
    clock = c ? std::move(c) : std::make_unique<RealClock>();
}

void Director::setRandom(std::unique_ptr<Random> r) {
    random = r ? std::move(r) : std::make_unique<Rand48>();
}

}  // namespace engine
