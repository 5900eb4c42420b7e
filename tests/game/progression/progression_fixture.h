// Headless topic selection and level atlas: build the real screens, find their nodes, tap them.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/transition.h"
#include "engine/nodes/label.h"
#include "engine/nodes/menu.h"
#include "engine/platform/rand48.h"
#include "game/progression/level_info_layer.h"
#include "game/progression/level_select.h"
#include "game/progression/select_topic.h"
#include "game/shell/res_img.h"
#include "game/shell/store_keys.h"
#include "tests/support/headless_test.h"

namespace game::testing {

// Fixture for tests of the two selection screens. Store the progress with finish() and setRank()
// before opening a screen, then look up its nodes, tap them and ask screenAfterChange() where that
// led.
class ProgressionTest : public sltest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setPortraitView();
    }

    // Runs the scene for one frame and takes its first child as the screen. The check is an EXPECT
    // because the function returns a value, so on failure the caller receives null.
    SelectTopic* openTopics() {
        scene = SelectTopic::createScene(context());
        director->runWithScene(scene);
        frames(1);
        topics = dynamic_cast<SelectTopic*>(scene->getChildren().front().get());
        EXPECT_NE(topics, nullptr);
        return topics;
    }

    LevelSelect* openAtlas() {
        // Shares the scene member with openTopics(), so opening one screen gives up the fixture's
        // hold on the other.
        scene = LevelSelect::createScene(context());
        director->runWithScene(scene);
        frames(1);
        atlas = dynamic_cast<LevelSelect*>(scene->getChildren().front().get());
        EXPECT_NE(atlas, nullptr);
        return atlas;
    }

    // The centre of a node in design (touch) coordinates.
    static engine::Vec2 centreOf(const engine::Node* node) {
        // The middle is worked out in the node's own space and then converted, so it does not
        // depend on the anchor or the parents.
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    void tapNode(const engine::Node* node) { tap(centreOf(node)); }

    // One finger, with one move straight to the end point, and no frame between the phases, so the
    // drag takes no time.
    void drag(engine::Vec2 from, engine::Vec2 to) {
        auto* d = director->getEventDispatcher();
        d->dispatchTouch(engine::TouchPhase::Began, 1, from);
        d->dispatchTouch(engine::TouchPhase::Moved, 1, to);
        d->dispatchTouch(engine::TouchPhase::Ended, 1, to);
    }

    // The class of the screen on stage once every scene change has finished.
    std::string screenAfterChange() {
        // Long enough for a scene change to end, so the running scene is the new one.
        seconds(2.5);
        engine::Scene* running = director->getRunningScene();
        if (!running || running->getChildren().empty()) return "";
        return running->getChildren().front()->getClassName();
    }

    // Every descendant of root with the class name.
    static std::vector<engine::Node*> ofClass(engine::Node* root, const std::string& cls) {
        std::vector<engine::Node*> out;
        // Root itself is never listed. Matching children of one node come in child order, but the
        // last child's branch is entered first, so tests should not read the result as top to
        // bottom.
        std::vector<engine::Node*> todo{root};
        while (!todo.empty()) {
            engine::Node* n = todo.back();
            todo.pop_back();
            for (const auto& c : n->getChildren()) {
                // Compares the exact class name; a subclass with its own name is not found.
                if (cls == c->getClassName()) out.push_back(c.get());
                todo.push_back(c.get());
            }
        }
        return out;
    }
    static std::vector<engine::Node*> withPicture(engine::Node* root, const std::string& picture) {
        std::vector<engine::Node*> out;
        collect(root, picture, out);
        return out;
    }
    // Texts of every label under root, depth first.
    static std::vector<std::string> textsUnder(engine::Node* root) {
        std::vector<std::string> out;
        for (engine::Node* n : ofClass(root, "Label")) out.push_back(n->getDumpText());
        return out;
    }

    void finish(int topic, int level) {
        // The keys split a level into its stage and its place there, so tests can pass the plain
        // level number.
        store().setBool(
            keys::levelFinish(kGameSnake, topic, stageOfLevel(level), levelInStage(level)), true);
    }
    // Writes the rank alone; a level that should also count as finished needs finish() too.
    void setRank(int topic, int level, int rank) {
        store().setInt(keys::levelRank(kGameSnake, topic, stageOfLevel(level), levelInStage(level)),
                       rank);
    }

    // Keeps the open screen alive; topics and atlas are plain pointers into it.
    engine::Ptr<engine::Scene> scene;
    SelectTopic* topics = nullptr;
    LevelSelect* atlas = nullptr;
};

}  // namespace game::testing
