// The kit's test fixture: a headless game with a screen that owns a kit.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/kit/torvin_func.h"
#include "game/shell/store_keys.h"
#include "tests/support/headless_test.h"

namespace game::testing {

// The screens of the game own their kit as a child; this one does nothing else.
class KitScreen : public engine::Layer {
  public:
    static engine::Ptr<KitScreen> create(const ScreenContext& context) {
        return engine::Ptr<KitScreen>(new KitScreen(context));
    }
    const char* getClassName() const override { return "KitScreen"; }
    TorvinFunc* kit = nullptr;

  private:
    explicit KitScreen(const ScreenContext& context) {
        kit = new TorvinFunc(context);
        addChild(kit);
    }
};

class KitTest : public sltest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setPortraitView();
        scene = engine::Scene::create();
        screen = KitScreen::create(context());
        scene->addChild(screen);
        kit = screen->kit;
        director->runWithScene(scene);
        frames(1);
        W = director->getVisibleSize().width;
        H = director->getVisibleSize().height;
    }

    std::vector<engine::Node*> find(const std::string& picture) const {
        std::vector<engine::Node*> out;
        collect(scene, picture, out);
        return out;
    }
    // Direct children of the kit with a tag.
    int childrenWithTag(int tag) const {
        int n = 0;
        for (const auto& c : kit->getChildren())
            if (c->getTag() == tag) ++n;
        return n;
    }

    engine::Ptr<engine::Scene> scene;
    engine::Ptr<KitScreen> screen;
    TorvinFunc* kit = nullptr;
    float W = 0, H = 0;
};

}  // namespace game::testing
