// Test fixture for engine-core tests: a fresh director with a portrait view and virtual time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/clock.h"
#include "engine/render/render_queue.h"

namespace enginetest {

// Each test starts from a new director (purged before and after) with a
// 450x800 view under the 480-wide fixed-width design and a virtual clock.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::purge();
        director = engine::Director::getInstance();
        auto view = engine::GLView::createWithRect("test", engine::Rect(0, 0, 450, 800));
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FixedWidth);
        director->setOpenGLView(view);
        director->setClock(std::make_unique<engine::VirtualClock>());
    }
    void TearDown() override { engine::Director::purge(); }

    void runFrames(int n) {
        for (int i = 0; i < n; ++i) director->mainLoopStep();
    }
    void runSeconds(double s) { runFrames(int(s * 60 + 0.5)); }

    // A running scene (entered on the first frame) to put nodes on stage.
    engine::Ptr<engine::Scene> startScene() {
        auto scene = engine::Scene::create();
        director->runWithScene(scene);
        runFrames(1);
        return scene;
    }

    engine::Director* director = nullptr;
};

// A node that draws one flat quad over its content rectangle, so that tests can
// see what a frame shows; the quad's colour alpha is the displayed opacity.
class QuadNode : public engine::Node {
  public:
    static engine::Ptr<QuadNode> create(float w = 10, float h = 10) {
        engine::Ptr<QuadNode> n(new QuadNode());
        n->setContentSize({w, h});
        return n;
    }
    const char* getClassName() const override { return "QuadNode"; }
    void draw(engine::RenderQueue& q, const engine::AffineTransform& t) override {
        engine::QuadCommand c;
        c.globalZ = getGlobalZOrder();
        c.corners[0] = t.apply({0, 0});
        c.corners[1] = t.apply({getContentSize().width, 0});
        c.corners[2] = t.apply({0, getContentSize().height});
        c.corners[3] = t.apply({getContentSize().width, getContentSize().height});
        c.color = {getDisplayedColor().r, getDisplayedColor().g, getDisplayedColor().b,
                   getDisplayedOpacity()};
        c.texRect = engine::Rect(float(getTag()), 0, 0, 0);  // identifies the node
        q.add(c);
    }

  protected:
    QuadNode() = default;
};

// Tags of the quads in a queue, in drawing order.
inline std::vector<int> drawnTags(const engine::RenderQueue& q) {
    std::vector<int> tags;
    for (const auto& c : q.getCommands()) tags.push_back(int(c.texRect.origin.x));
    return tags;
}

}  // namespace enginetest
