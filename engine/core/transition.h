// Scene transitions: the outgoing and incoming scenes drawn together for a while.
#pragma once

#include "engine/core/scene.h"

namespace engine {

// A transition is the running scene while it lasts. When the director starts it,
// the outgoing scene (the one running then) gets onExitTransitionDidStart and
// keeps running and being drawn; the incoming scene gets onEnter. When the time
// is up the outgoing scene gets onExit (and cleanup unless it stays in the scene
// stack, as under a push), the incoming scene replaces the transition in the
// stack and gets onEnterTransitionDidFinish. Input is ignored meanwhile.
// The base class shows the outgoing scene until the end, then cuts.
class TransitionScene : public Scene {
  public:
    static Ptr<TransitionScene> create(float duration, Scene* scene);
    const char* getClassName() const override { return "TransitionScene"; }

    Scene* getInScene() const { return inScene; }
    Scene* getOutScene() const { return outScene; }
    float getDuration() const { return duration; }
    // Progress 0 … 1 of the running transition.
    float getProgress() const;
    bool isFinished() const { return finished; }

    // Director hooks: start with the scene being left (may be null); end now.
    void start(Scene* outgoing);
    void finish();

    void update(float dt) override;
    // Fills the queue with both scenes as this frame shows them, each sorted by global z.
    virtual void buildRenderQueue(RenderQueue& queue);

  protected:
    TransitionScene() = default;
    bool initWithDuration(float t, Scene* scene);
    // Appends the scene's commands, sorted, under an extra transform and opacity factor.
    static void appendScene(RenderQueue& queue, Scene* scene, const AffineTransform& transform,
                            float alpha = 1.0f);
    void appendOwnChildren(RenderQueue& queue);

    Ptr<Scene> inScene, outScene;
    float duration = 0;
    double elapsed = 0;
    bool started = false;
    bool finished = false;
};

// Fades the old scene out to a colour over the first half and the new scene in
// from it over the second half.
class TransitionFade : public TransitionScene {
  public:
    static Ptr<TransitionFade> create(float duration, Scene* scene,
                                      const Color3B& color = Color3B::BLACK);
    const char* getClassName() const override { return "TransitionFade"; }
    void buildRenderQueue(RenderQueue& queue) override;

  protected:
    TransitionFade() = default;
    Color3B color = Color3B::BLACK;
};

// The old scene turns transparent over the new one.
class TransitionCrossFade : public TransitionScene {
  public:
    static Ptr<TransitionCrossFade> create(float duration, Scene* scene);
    const char* getClassName() const override { return "TransitionCrossFade"; }
    void buildRenderQueue(RenderQueue& queue) override;

  protected:
    TransitionCrossFade() = default;
};

// The old scene shrinks to half size and jumps out to the left; the new one
// jumps in from the right at half size and grows to full size.
class TransitionJumpZoom : public TransitionScene {
  public:
    static Ptr<TransitionJumpZoom> create(float duration, Scene* scene);
    const char* getClassName() const override { return "TransitionJumpZoom"; }
    void buildRenderQueue(RenderQueue& queue) override;

  protected:
    TransitionJumpZoom() = default;
};

}  // namespace engine
