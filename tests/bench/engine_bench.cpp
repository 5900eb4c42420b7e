// Per-frame cost of the engine for a scene of 1,000 sprites, against raw SDL drawing the quads.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/clock.h"
#include "engine/render/render_queue.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/texture.h"

namespace {

using namespace engine;

constexpr int kSprites = 1000;
constexpr int kFrameSide = 48;  // a board cell
constexpr int kAtlasFrames = 16;
constexpr float kDt = 1.0f / 60;

// An atlas of 16 frames of 48 x 48 with some transparency, like the game's pictures.
Ptr<Texture2D> makeAtlas() {
    const int side = kFrameSide * 4;
    std::vector<uint8_t> px(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* p = &px[(size_t(y) * side + x) * 4];
            int f = (y / kFrameSide) * 4 + x / kFrameSide;
            int lx = x % kFrameSide - kFrameSide / 2, ly = y % kFrameSide - kFrameSide / 2;
            bool inside = lx * lx + ly * ly < (kFrameSide / 2) * (kFrameSide / 2);
            p[0] = uint8_t(40 + f * 13);
            p[1] = uint8_t(200 - f * 9);
            p[2] = uint8_t((x * 5) ^ (y * 3));
            p[3] = inside ? 255 : 0;
        }
    return Texture2D::createWithPixels(side, side, std::move(px), "bench-atlas");
}

// A running scene of 1,000 sprites spread over a 450 x 800 window (480 x 853 design), each
// with an action; a quarter turned, some faded, under a few parent layers as screens have.
class SpriteScene {
  public:
    explicit SpriteScene(bool turned, int count = kSprites) {
        Director::purge();
        director = Director::getInstance();
        auto view = GLView::createWithRect("bench", Rect(0, 0, 450, 800));
        view->setDesignResolutionSize(480, 320, ResolutionPolicy::FixedWidth);
        director->setOpenGLView(view);
        director->setClock(std::make_unique<VirtualClock>());
        atlas = makeAtlas();
        scene = Scene::create();
        Size vis = director->getVisibleSize();
        std::vector<Ptr<Node>> layers;
        for (int i = 0; i < 4; ++i) {
            layers.push_back(Layer::create());
            scene->addChild(layers.back(), i);
        }
        for (int i = 0; i < count; ++i) {
            int f = i % kAtlasFrames;
            Rect r(float((f % 4) * kFrameSide), float((f / 4) * kFrameSide), kFrameSide,
                   kFrameSide);
            auto s = Sprite::createWithTexture(atlas, r);
            s->setAnchorPoint({0.5f, 0.5f});
            s->setPosition(float((i * 37) % int(vis.width)), float((i * 91) % int(vis.height)));
            if (turned) s->setRotation(float(i % 90) + 5);
            if (i % 5 == 0) s->setOpacity(160);
            if (i % 50 == 0) s->setGlobalZOrder(1);
            layers[size_t(i % 4)]->addChild(s, i % 3);
            // Moves that come back, so the scene looks the same frame after frame.
            if (i % 2 == 0)
                s->runAction(RepeatForever::create(Sequence::create(
                    {MoveBy::create(0.5f, {4, 0}), MoveBy::create(0.5f, {-4, 0})})));
            else
                s->runAction(RepeatForever::create(
                    Sequence::create({FadeTo::create(0.5f, 120), FadeTo::create(0.5f, 255)})));
            sprites.push_back(s);
        }
        director->runWithScene(scene);
        director->mainLoopStep();  // enter the stage
    }
    ~SpriteScene() {
        sprites.clear();
        scene.reset();
        Director::purge();
    }
    Director* director = nullptr;
    Ptr<Texture2D> atlas;
    Ptr<Scene> scene;
    std::vector<Ptr<Sprite>> sprites;
};

// Actions and timers of one frame, at 100, 1,000 and 10,000 sprites: the cost
// per sprite should stay flat (no per-frame copy of every running action).
void BM_EngineUpdate(benchmark::State& state) {
    const int count = int(state.range(0));
    SpriteScene s(false, count);
    for (auto _ : state) {
        s.director->getActionManager()->update(kDt);
        s.director->getScheduler()->update(kDt);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EngineUpdate)->Arg(100)->Arg(1000)->Arg(10000);

// Walking the tree: transforms and displayed colours, sprites emitting their quads.
void BM_EngineVisit(benchmark::State& state) {
    const int count = int(state.range(0));
    SpriteScene s(false, count);
    RenderQueue q;
    for (auto _ : state) {
        q.clear();
        s.scene->visit(q, AffineTransform{}, true);
        benchmark::DoNotOptimize(q.getCommands().data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EngineVisit)->Arg(1000)->Arg(10000);

// Command build alone: each sprite's quad from a known world transform.
void BM_EngineCommandBuild(benchmark::State& state) {
    SpriteScene s(false);
    std::vector<AffineTransform> world;
    for (auto& sp : s.sprites) world.push_back(sp->getNodeToWorldTransform());
    RenderQueue q;
    for (auto _ : state) {
        q.clear();
        for (size_t i = 0; i < s.sprites.size(); ++i) s.sprites[i]->draw(q, world[i]);
        benchmark::DoNotOptimize(q.getCommands().data());
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_EngineCommandBuild);

// The stable global-z sort of the frame's commands.
void BM_EngineSort(benchmark::State& state) {
    const int count = int(state.range(0));
    SpriteScene s(false, count);
    RenderQueue visited;
    s.scene->visit(visited, AffineTransform{}, true);
    RenderQueue q;
    for (auto _ : state) {
        state.PauseTiming();
        q.clear();
        for (const auto& c : visited.getCommands()) q.add(c);
        state.ResumeTiming();
        q.sortByGlobalZ();
        benchmark::DoNotOptimize(q.getCommands().data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EngineSort)->Arg(1000)->Arg(10000);

// The whole engine side of a frame: the director's step plus the sorted queue.
void BM_EngineFrameWithoutDrawing(benchmark::State& state) {
    const int count = int(state.range(0));
    SpriteScene s(false, count);
    RenderQueue q;
    for (auto _ : state) {
        s.director->mainLoopStep();
        s.director->buildRenderQueue(q);
        benchmark::DoNotOptimize(q.getCommands().data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EngineFrameWithoutDrawing)->Arg(100)->Arg(1000)->Arg(10000);

// The frame drawn by SDL's software renderer into a 450 x 800 surface (headless runs).
// Arg 1: every sprite turned, so none can be drawn as a rectangle copy.
void BM_EngineFrameSoftwareRender(benchmark::State& state) {
    SpriteScene s(state.range(0) != 0);
    auto renderer = SdlRenderer::createOffscreen(450, 800);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    RenderQueue q;
    for (auto _ : state) {
        s.director->mainLoopStep();
        s.director->buildRenderQueue(q);
        renderer->render(q, *s.director->getOpenGLView());
    }
    state.counters["batches"] = renderer->getLastBatchCount();
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_EngineFrameSoftwareRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Rasterising alone: the same sorted queue drawn again, no engine work.
void BM_SoftwareRasterOnly(benchmark::State& state) {
    SpriteScene s(state.range(0) != 0);
    auto renderer = SdlRenderer::createOffscreen(450, 800);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    RenderQueue q;
    s.director->buildRenderQueue(q);
    for (auto _ : state) renderer->render(q, *s.director->getOpenGLView());
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SoftwareRasterOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Raw SDL: the same 1,000 quads (positions, sizes, turns, alpha) straight to a software
// renderer, one SDL_RenderCopyExF each with its colour and alpha mod, as a hand-written
// SDL game would; Arg 1 turns them as above.
void BM_RawSdlRenderCopy(benchmark::State& state) {
    const bool turned = state.range(0) != 0;
    SpriteScene s(turned);  // for the same placement and picture
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) {
        state.SkipWithError("no software renderer");
        return;
    }
    const Texture2D& atlas = *s.atlas;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       atlas.getPixelsWide(), atlas.getPixelsHigh());
    SDL_UpdateTexture(t, nullptr, atlas.getPixels().data(), atlas.getPixelsWide() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // as the engine's uploads
    struct Quad {
        SDL_Rect src;
        SDL_FRect dst;
        double angle;
        Uint8 alpha;
    };
    const float k = 450.0f / 480.0f, h = 800;
    std::vector<Quad> quads;
    for (int i = 0; i < kSprites; ++i) {
        const Sprite& sp = *s.sprites[size_t(i)];
        Rect tr = sp.getTextureRect();
        float size = kFrameSide * k;
        quads.push_back(
            {SDL_Rect{int(tr.origin.x), int(tr.origin.y), int(tr.size.width), int(tr.size.height)},
             SDL_FRect{sp.getPositionX() * k - size / 2, h - sp.getPositionY() * k - size / 2, size,
                       size},
             double(sp.getRotation()), sp.getDisplayedOpacity()});
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const Quad& q : quads) {
            SDL_SetTextureAlphaMod(t, q.alpha);
            SDL_RenderCopyExF(r, t, &q.src, &q.dst, q.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
    }
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_RawSdlRenderCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
