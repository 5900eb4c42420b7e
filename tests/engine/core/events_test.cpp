// Touch and key dispatch: front-most first, claiming and swallowing, priorities, changes.
#include "engine/core/event_dispatcher.h"
#include "engine/nodes/menu.h"
#include "tests/engine/core/engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

// Feeds an event dispatcher made-up touches and keys and checks who hears them, and in what order,
// by comparing lists of strings. The fixture puts a scene on stage before each test; its helpers
// hang logging listeners on child nodes and send one touch through its phases. Callbacks of
// different listeners append to one shared log, so its order is the order of dispatch, and tests
// that check in stages clear it in between. A began that returns true claims the touch, and later
// phases go to claimants; a claimant that swallows also keeps the touch from listeners behind it.
class EventsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = startScene();
        events = director->getEventDispatcher();
    }
    // A listener on `n` that logs "<name> <phase>" and claims with `claim`.
    Ptr<EventListenerTouchOneByOne> listen(Node* n, const std::string& name, bool claim = true,
                                           bool swallow = true) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The callbacks run after this function has returned, so name and claim are captured by
        // value; only the fixture is held by pointer.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        // With a null node the listener comes back unregistered, for the caller to add with a
        // fixed priority.
        if (n) events->addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }
    // Siblings made with equal z differ only by arrival, so the one made last is in front.
    Ptr<Node> child(Node* parent, int z = 0, float globalZ = 0) {
        auto n = Node::create();
        n->setGlobalZOrder(globalZ);
        parent->addChild(n, z);
        return n;
    }
    // Moved and ended are sent even if nobody claimed the touch; a log holding just "began"
    // therefore shows that the listener declined.
    void tap(Vec2 at = {10, 10}) {
        events->dispatchTouch(TouchPhase::Began, 1, at);
        events->dispatchTouch(TouchPhase::Moved, 1, at + Vec2(1, 1));
        events->dispatchTouch(TouchPhase::Ended, 1, at + Vec2(1, 1));
    }
    using Log = std::vector<std::string>;
    Ptr<Scene> scene;
    // Borrowed from the director, not owned.
    EventDispatcher* events = nullptr;
    Log log;
};

TEST_F(EventsTest, FrontMostFirstAndSwallowing) {
    auto back = child(scene);
    auto front = child(scene);
    listen(back, "back");
    listen(front, "front");
    tap();
    EXPECT_EQ(log, (Log{"front began", "front moved", "front ended"}));
}

TEST_F(EventsTest, UnswallowedTouchesReachEveryClaimant) {
    auto back = child(scene);
    auto middle = child(scene);
    auto front = child(scene);
    listen(back, "back");
    // Swallowing is still on here, but it has no effect without a claim: back hears the same
    // touch.
    listen(middle, "middle", false);  // declines
    listen(front, "front", true, false);
    tap();
    EXPECT_EQ(log, (Log{"front began", "middle began", "back began", "front moved", "back moved",
                        "front ended", "back ended"}));
}

TEST_F(EventsTest, PriorityFollowsDrawingOrder) {
    // Drawing order: global z first, then negative local z behind the parent,
    // then local z, then order of arrival.
    auto parent = child(scene, 5);
    auto behindParent = child(parent, -1);
    auto inFront = child(parent, 1);
    auto sibling = child(scene, 2);     // behind `parent` (lower local z) although added later
    auto onTop = child(scene, -10, 1);  // higher global z beats everything
    auto late = child(parent, 1);       // same z as inFront, added later: in front of it
    // The listeners are added in an order unlike the expected one, and each declines, so a single
    // began passes through all six.
    for (auto [n, name] : std::vector<std::pair<Node*, std::string>>{{parent, "parent"},
                                                                     {behindParent, "behind"},
                                                                     {inFront, "inFront"},
                                                                     {sibling, "sibling"},
                                                                     {onTop, "onTop"},
                                                                     {late, "late"}})
        listen(n, name, false);
    events->dispatchTouch(TouchPhase::Began, 1, {});
    // Global z 1 puts onTop first. The parent's subtree (z 5) comes before sibling (z 2); inside
    // it the two children at z 1 precede the parent, and the one at -1 follows it.
    EXPECT_EQ(log, (Log{"onTop began", "late began", "inFront began", "parent began",
                        "behind began", "sibling began"}));
    // Reordering changes it at once.
    log.clear();
    sibling->setLocalZOrder(100);
    events->dispatchTouch(TouchPhase::Began, 2, {});
    // At 100 against the parent's 5, sibling passes that whole subtree but stays behind onTop,
    // whose global z is higher: hence index 1.
    EXPECT_EQ(log[1], "sibling began");
}

TEST_F(EventsTest, FixedPrioritiesAroundTheSceneGraph) {
    listen(child(scene), "graph", false);
    auto early = listen(nullptr, "early", false);
    auto late = listen(nullptr, "late", false);
    auto later = listen(nullptr, "later", false);
    // Added as 1, 2, -1 to show that the number decides and not the order of adding: negative ones
    // run before the scene graph, positive ones after it, lowest first.
    events->addEventListenerWithFixedPriority(late, 1);
    events->addEventListenerWithFixedPriority(later, 2);
    events->addEventListenerWithFixedPriority(early, -1);
    events->dispatchTouch(TouchPhase::Began, 1, {});
    EXPECT_EQ(log, (Log{"early began", "graph began", "late began", "later began"}));
    events->removeEventListener(early);
    log.clear();
    events->dispatchTouch(TouchPhase::Began, 2, {});
    EXPECT_EQ(log.front(), "graph began");
}

TEST_F(EventsTest, OnlyListenersOnTheRunningStageHearAnything) {
    auto loose = Node::create();
    listen(loose, "loose");
    auto hidden = child(scene);
    hidden->setVisible(false);  // invisible nodes still listen; the node decides
    listen(hidden, "hidden", false);
    auto paused = child(scene);
    listen(paused, "paused");
    paused->pause();
    auto disabled = listen(child(scene), "disabled");
    disabled->setEnabled(false);
    tap();
    // Hidden declines, so it gets no moved or ended; the other three are silent for being off
    // stage, paused or disabled.
    EXPECT_EQ(log, (Log{"hidden began"}));
    log.clear();
    paused->resume();
    scene->addChild(loose);
    events->dispatchTouch(TouchPhase::Began, 1, {});
    // Added last, loose is now front-most, and it claims and swallows, so the nodes behind it log
    // nothing.
    EXPECT_EQ(log, (Log{"loose began"}));
}

TEST_F(EventsTest, RemovalDuringDispatchIsSafe) {
    auto back = child(scene);
    auto middle = child(scene);
    auto front = child(scene);
    listen(back, "back", true, false);
    listen(middle, "middle", true, false);
    // The front listener removes the middle node (and its listener) and itself.
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("front began");
        middle->removeFromParent();
        // Dropping the test's own reference as well lets the node be freed in the middle of the
        // dispatch.
        middle.reset();
        front->removeFromParent();
        front.reset();
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { log.push_back("front ended"); };
    events->addEventListenerWithSceneGraphPriority(l, front);
    tap();
    // Front returned true, yet its "ended" never comes, because its listener left with its node.
    // Middle was removed before its turn and hears nothing.
    EXPECT_EQ(log, (Log{"front began", "back began", "back moved", "back ended"}));
    EXPECT_EQ(events->getListenerCount(nullptr), 1u);
}

TEST_F(EventsTest, ClaimedTouchEndsWhereItBeganEvenIfTheNodeLeaves) {
    auto n = child(scene);
    listen(n, "n");
    events->dispatchTouch(TouchPhase::Began, 1, {});
    n->removeFromParent();  // cleanup drops its listener and its claim
    events->dispatchTouch(TouchPhase::Ended, 1, {});
    EXPECT_EQ(log, (Log{"n began"}));
    // Touches follow their own ids.
    auto a = child(scene);
    listen(a, "a");
    log.clear();
    // One listener holds two claims at once, and they end in the opposite order to their
    // beginning.
    events->dispatchTouch(TouchPhase::Began, 1, {});
    events->dispatchTouch(TouchPhase::Began, 2, {});
    events->dispatchTouch(TouchPhase::Ended, 2, {});
    events->dispatchTouch(TouchPhase::Ended, 1, {});
    events->dispatchTouch(TouchPhase::Ended, 3, {});  // never began: nobody hears it
    EXPECT_EQ(log, (Log{"a began", "a began", "a ended", "a ended"}));
}

TEST_F(EventsTest, TouchLocationsAndDeltas) {
    auto n = child(scene);
    std::vector<Vec2> seen;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(t->getLocation());
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back(t->getDelta());
        seen.push_back(t->getStartLocation());
    };
    events->addEventListenerWithSceneGraphPriority(l, n);
    events->dispatchTouch(TouchPhase::Began, 1, {10, 20});
    events->dispatchTouch(TouchPhase::Moved, 1, {15, 18});
    events->dispatchTouch(TouchPhase::Moved, 1, {16, 28});
    // A delta is measured from the previous event, not from the start: (15-10, 18-20) = (5, -2),
    // then (16-15, 28-18) = (1, 10). The start location stays (10, 20).
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 20}, {5, -2}, {10, 20}, {1, 10}, {10, 20}}));
}

TEST_F(EventsTest, SceneChangeCancelsTouchesInFlight) {
    listen(child(scene), "old");
    events->dispatchTouch(TouchPhase::Began, 1, {});
    director->replaceScene(Scene::create());
    runFrames(1);
    events->dispatchTouch(TouchPhase::Ended, 1, {});
    // The fixture still holds the old scene, so the cancel comes from the change itself and not
    // from nodes being destroyed. It also ends the claim: the later ended reaches nobody.
    EXPECT_EQ(log, (Log{"old began", "old cancelled"}));
}

TEST_F(EventsTest, MenusInFrontTakeTheirTouchesFirst) {
    // A board layer that claims every touch, with a button menu on it, as the game screens have.
    auto board = child(scene);
    listen(board, "board");
    int pressed = 0;
    auto item = MenuItemSprite::create(QuadNode::create(40, 40), QuadNode::create(40, 40), nullptr,
                                       [&](Ref*) { ++pressed; });
    auto menu = Menu::create({item.get()});
    board->addChild(menu);
    // Taking the point from the item keeps the test independent of where the menu places it.
    Vec2 button = item->convertToWorldSpaceAR({});
    tap(button);
    EXPECT_EQ(pressed, 1);
    // The menu is a child of the board and so in front of it; the board does not even hear began.
    EXPECT_TRUE(log.empty());
    // 100 to the right is well clear of a button 40 wide.
    tap(button + Vec2(100, 0));  // off the button: the board has it
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(log, (Log{"board began", "board moved", "board ended"}));
    // A modal layer over the menu swallows touches on the button.
    log.clear();
    // At z 10 against the board's 0, the modal is in front of the board's whole subtree, menu
    // included.
    auto modal = child(scene, 10);
    listen(modal, "modal");
    tap(button);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(log, (Log{"modal began", "modal moved", "modal ended"}));
    // Once it closes the button works again.
    modal->removeFromParent();
    tap(button);
    EXPECT_EQ(pressed, 2);
}

TEST_F(EventsTest, KeysReachEveryLiveKeyboardListener) {
    std::vector<std::string> keys;
    auto add = [&](Node* n, const std::string& name) {
        auto k = EventListenerKeyboard::create();
        k->onKeyReleased = [&keys, name](KeyCode c, Event*) {
            keys.push_back(name + " " + std::to_string(int(c)));
        };
        k->onKeyPressed = [&keys, name](KeyCode, Event*) { keys.push_back(name + " down"); };
        events->addEventListenerWithSceneGraphPriority(k, n);
    };
    auto a = child(scene);
    auto b = child(scene);
    add(a, "a");
    add(b, "b");
    // This node never joins the scene, so its name must not show up in keys.
    add(Node::create(), "loose");
    events->dispatchKey(KeyCode::Back, true);
    events->dispatchKey(KeyCode::Back, false);
    // Keys go front-most first like touches, but there is no claiming: b's handler does not keep
    // the key from a.
    EXPECT_EQ(keys, (std::vector<std::string>{"b down", "a down", "b 1", "a 1"}));
    keys.clear();
    b->removeFromParent();
    events->dispatchKey(KeyCode::Enter, false);
    EXPECT_EQ(keys, (std::vector<std::string>{"a " + std::to_string(int(KeyCode::Enter))}));
    // A key handler that removes its own node (a back key closing a layer) is safe.
    keys.clear();
    auto c = child(scene);
    auto k = EventListenerKeyboard::create();
    k->onKeyReleased = [&](KeyCode, Event*) {
        c->removeFromParent();
        c.reset();
        keys.push_back("closed");
    };
    events->addEventListenerWithSceneGraphPriority(k, c);
    events->dispatchKey(KeyCode::Back, false);
    events->dispatchKey(KeyCode::Back, false);
    // The first key reaches c, which is in front, and still goes on to a after c has removed
    // itself; the second finds only a.
    EXPECT_EQ(keys, (std::vector<std::string>{"closed", "a 1", "a 1"}));
}

TEST_F(EventsTest, CleanupRemovesTheListenersOfTheWholeSubtree) {
    auto parent = child(scene);
    auto kid = child(parent);
    listen(parent, "parent", false);
    listen(kid, "kid", false);
    EXPECT_EQ(events->getListenerCount(kid), 1u);
    parent->removeFromParent();
    // The test still holds both nodes, so it is the removal that drops the listeners, the kid's
    // included, and not the nodes' destruction.
    EXPECT_EQ(events->getListenerCount(nullptr), 0u);
}

}  // namespace
}  // namespace enginetest
