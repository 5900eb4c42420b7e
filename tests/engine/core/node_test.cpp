// Nodes: transforms, bounding boxes, drawing order, cascades, lifecycle, changes mid-walk.
#include <algorithm>

#include "engine/actions/actions.h"
#include "tests/engine/core/engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

::testing::AssertionResult near(Vec2 got, Vec2 want, float tol = 1e-3f) {
    // The tolerance applies to each coordinate separately, not to the distance. A NaN fails the
    // comparison, so a broken transform can't slip through.
    if (std::abs(got.x - want.x) <= tol && std::abs(got.y - want.y) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << got.x << ", " << got.y << ") want (" << want.x << ", " << want.y << ")";
}

::testing::AssertionResult near(Rect got, Rect want, float tol = 1e-3f) {
    // The origin is checked first and a failure there returns at once. The size then goes through
    // the same point comparison, so the pair printed before "size" is width and height.
    auto r = near(got.origin, want.origin, tol);
    if (!r) return r << " origin";
    return near(Vec2(got.size.width, got.size.height), Vec2(want.size.width, want.size.height), tol)
           << " size";
}

class NodeTest : public EngineTest {
  protected:
    std::vector<std::string> log;  // outlives the scenes, which the director drops last
};

TEST_F(NodeTest, BoundingBoxesInTheParentSpace) {
    struct Case {
        const char* name;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        // The upright box around the transformed node, with a positive size even when the node is
        // mirrored.
        Rect box;
    };
    // A 40 x 20 node at (100, 50).
    const Case cases[] = {
        {"plain, anchor bottom-left", {0, 0}, 1, 1, 0, Rect(100, 50, 40, 20)},
        {"centred", {0.5f, 0.5f}, 1, 1, 0, Rect(80, 40, 40, 20)},
        {"scaled about the centre", {0.5f, 0.5f}, 2, 0.5f, 0, Rect(60, 45, 80, 10)},
        {"a quarter turn clockwise", {0.5f, 0.5f}, 1, 1, 90, Rect(90, 30, 20, 40)},
        {"turned about its corner", {0, 0}, 1, 1, 90, Rect(100, 10, 20, 40)},
        {"mirrored", {0, 0}, -1, 1, 0, Rect(60, 50, 40, 20)},
        {"45 degrees",
         {0.5f, 0.5f},
         1,
         1,
         45,
         Rect(100 - 21.2132f, 50 - 21.2132f, 42.4264f, 42.4264f)},
    };
    // The position places the anchor point, so the centred box starts at 100 - 20, 50 - 10. Turned
    // clockwise about its corner, the 40 wide side points down and the box covers y 10 to 50. At
    // 45 degrees each half extent is (20 + 10) * 0.7071 = 21.2132.
    for (const Case& c : cases) {
        auto n = Node::create();
        n->setContentSize({40, 20});
        n->setPosition(100, 50);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        EXPECT_TRUE(near(n->getBoundingBox(), c.box)) << c.name;
    }
}

TEST_F(NodeTest, SpaceConversionsThroughNestedTransforms) {
    auto scene = startScene();
    auto outer = Node::create();
    outer->setContentSize({100, 100});
    outer->setAnchorPoint({0.5f, 0.5f});
    outer->setPosition(200, 200);
    outer->setScale(2);
    outer->setRotation(90);  // clockwise: local +x points down the screen
    scene->addChild(outer);
    auto inner = Node::create();
    inner->setContentSize({10, 10});
    inner->setPosition(60, 50);  // right of outer's centre by 10
    inner->setAnchorPoint({0.5f, 0.5f});
    outer->addChild(inner);
    // inner's centre is 10 right of outer's centre in outer's space: 20 below it on screen.
    EXPECT_TRUE(near(inner->convertToWorldSpaceAR({0, 0}), {200, 180}));
    // The plain form measures from the bottom-left corner and the AR form from the anchor, so (5,
    // 5) in a 10 x 10 node anchored at its centre is the same point as (0, 0) above.
    EXPECT_TRUE(near(inner->convertToWorldSpace({5, 5}), {200, 180}));
    // The way back: 20 below the centre on screen, halved by the scale and turned back, is 10
    // along local x, so 50 + 10 = 60. The AR form below leaves out the anchor's (50, 50) and gives
    // (10, 0).
    EXPECT_TRUE(near(outer->convertToNodeSpace({200, 180}), {60, 50}));
    EXPECT_TRUE(near(outer->convertToNodeSpaceAR({200, 180}), {10, 0}));
    EXPECT_TRUE(near(inner->convertToNodeSpace({200, 180}), {5, 5}));
    // Round trips for a spread of points.
    for (Vec2 p : {Vec2(0, 0), Vec2(-30, 77), Vec2(480, 853), Vec2(12.5f, -3)})
        EXPECT_TRUE(near(inner->convertToNodeSpace(inner->convertToWorldSpace(p)), p, 1e-2f));
    // A scene-like node placed by its corner ignores the anchor for position.
    auto layer = Layer::create();
    layer->setPosition(10, 20);
    scene->addChild(layer);
    EXPECT_TRUE(near(layer->convertToWorldSpace({0, 0}), {10, 20}));
    layer->setScale(0.5f);  // scales about its centre
    Size s = layer->getContentSize();
    // The middle stays where it was at full size. Scaling about the corner would have put it at 10
    // + s.width / 4.
    EXPECT_TRUE(near(layer->convertToWorldSpace({s.width / 2, s.height / 2}),
                     {10 + s.width / 2, 20 + s.height / 2}));
}

TEST_F(NodeTest, DrawingOrderLocalZThenArrivalThenGlobalZ) {
    auto scene = startScene();
    // Adds a quad whose tag also shows up in drawnTags. The local z orders it among its siblings;
    // the global z outranks the tree altogether.
    auto add = [](Node* parent, int tag, int z, float globalZ = 0) {
        auto q = QuadNode::create();
        q->setTag(tag);
        q->setGlobalZOrder(globalZ);
        parent->addChild(q, z, tag);
        return q;
    };
    auto parent = add(scene, 1, 0);
    add(parent, 2, -1);
    add(parent, 3, 1);
    add(parent, 4, 0);
    add(parent, 5, 1);  // same local z as 3: after it
    add(parent, 6, -5);
    add(scene, 7, 0, 2);   // drawn last: highest global z
    add(scene, 8, -1, 0);  // before the parent
    add(scene, 9, 0, -1);  // drawn first
    RenderQueue q;
    director->buildRenderQueue(q);
    // Global z -1 puts 9 first and 2 puts 7 last. The rest keep the visit order: 8 with its lower
    // local z, then the parent's subtree, where children with negative z (6, 2) come before the
    // parent itself (1) and the others (4, 3, 5) after it.
    EXPECT_EQ(drawnTags(q), (std::vector<int>{9, 8, 6, 2, 1, 4, 3, 5, 7}));
    // Reordering and invisibility take effect on the next visit.
    parent->getChildByTag(6)->setLocalZOrder(10);
    parent->getChildByTag(3)->setVisible(false);
    parent->getChildByTag(5)->setVisible(false);
    // The same queue is passed again and only this frame's quads are expected, so building must
    // drop the earlier ones. With local z 10, node 6 moves from before its parent to after 4.
    director->buildRenderQueue(q);
    EXPECT_EQ(drawnTags(q), (std::vector<int>{9, 8, 2, 1, 4, 6, 7}));
}

TEST(RenderQueueTest, SortByGlobalZKeepsTheVisitOrderWithinEachDepth) {
    // Enough commands that an unstable sort would shuffle equal depths; one
    // queue for all, as a frame reuses it.
    struct Case {
        const char* name;
        // Gives the depth of the i-th command added.
        float (*depth)(int i);
    };
    // Each case strains the sort differently: many equal depths, a few outliers, or a last block
    // of 50 commands that must all move to the front. -0.0f and 0.0f compare equal but differ in
    // their bits, so a sort on the raw bits would split them into two depths.
    const Case cases[] = {
        {"three depths interleaved", [](int i) { return float((i * 7) % 3) - 1; }},
        {"a few overlays over a board", [](int i) { return i % 50 == 7 ? 1.0f : 0.0f; }},
        {"the lowest depth last", [](int i) { return i < 250 ? float(i % 4) : -5.0f; }},
        {"signed zeros are one depth", [](int i) { return i % 3 ? -0.0f : (i % 5 ? 0.0f : 2.0f); }},
        {"nothing at depth zero", [](int i) { return i % 4 ? 3.0f : 1.0f; }},
        {"a few below and above zero",
         [](int i) { return i % 60 == 5 ? -2.0f : float(i % 90 == 0); }},
    };
    RenderQueue q;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        q.clear();
        const int n = 300;
        for (int i = 0; i < n; ++i) {
            QuadCommand cmd;
            cmd.globalZ = c.depth(i);
            // The index of adding travels in the texture rectangle, where drawnTags reads it back
            // after the sort.
            cmd.texRect = Rect(float(i), 0, 0, 0);
            q.add(cmd);
        }
        q.sortByGlobalZ();
        std::vector<int> tags = drawnTags(q);
        ASSERT_EQ(int(tags.size()), n);
        std::vector<int> sortedTags = tags;
        std::sort(sortedTags.begin(), sortedTags.end());
        // With the size check above, no repeated tag means that all 300 commands are still there,
        // none lost or copied.
        EXPECT_EQ(std::unique(sortedTags.begin(), sortedTags.end()), sortedTags.end());
        for (int k = 1; k < n; ++k) {
            const QuadCommand& a = q.getCommands()[size_t(k - 1)];
            const QuadCommand& b = q.getCommands()[size_t(k)];
            ASSERT_LE(a.globalZ, b.globalZ) << k;
            // Within one depth the tags must rise, which is the order of adding. Checking
            // neighbours is enough to prove the whole list.
            if (a.globalZ == b.globalZ) {
                ASSERT_LT(tags[size_t(k - 1)], tags[size_t(k)]) << k;
            }
        }
    }
}

TEST(RenderQueueTest, ReadBeforeTheSortInVisitOrderAndAddedAfterItOnTop) {
    RenderQueue q;
    auto add = [&](int tag, float depth) {
        QuadCommand cmd;
        cmd.globalZ = depth;
        cmd.texRect = Rect(float(tag), 0, 0, 0);
        q.add(cmd);
    };
    // The second round shows that clear() also resets what the sort left behind: commands added
    // afterwards are sorted afresh instead of being stuck on top.
    for (int round = 0; round < 2; ++round) {  // the second on a reused queue
        q.clear();
        add(0, 1);
        add(1, 0);
        add(2, -1);
        add(3, 0);
        add(4, 2);
        // Reading the queue doesn't sort it, nor does it close it: 5 and 6, added after this read,
        // still take part in the sort.
        EXPECT_EQ(drawnTags(q), (std::vector<int>{0, 1, 2, 3, 4}));
        add(5, 0);
        add(6, 1);
        q.sortByGlobalZ();
        // By depth: 2 at -1, then 1, 3, 5 at 0, then 0, 6 at 1, then 4 at 2.
        EXPECT_EQ(drawnTags(q), (std::vector<int>{2, 1, 3, 5, 0, 6, 4}));
        add(7, -3);  // the notification layer: after the sort, always on top
        add(8, 0);
        // Depth -3 would have put 7 first, but what is added after the sort stays at the end, in
        // the order it came.
        EXPECT_EQ(drawnTags(q), (std::vector<int>{2, 1, 3, 5, 0, 6, 4, 7, 8}));
    }
}

TEST_F(NodeTest, OpacityAndColourCascadeWhenAsked) {
    auto scene = startScene();
    auto parent = QuadNode::create();
    parent->setTag(1);
    scene->addChild(parent);
    auto kid = QuadNode::create();
    kid->setTag(2);
    kid->setOpacity(128);
    parent->addChild(kid);
    parent->setOpacity(128);
    parent->setColor({255, 0, 0});
    RenderQueue q;
    director->buildRenderQueue(q);
    ASSERT_EQ(q.getCommands().size(), 2u);
    // Command 1 is the kid's: with local z 0 it is drawn after its parent.
    EXPECT_EQ(q.getCommands()[1].color.a, 128);  // no cascade: the kid keeps its own
    EXPECT_EQ(q.getCommands()[1].color.g, 255);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    director->buildRenderQueue(q);
    // 128 * 128 / 255 is about 64. The kid's green is multiplied by the parent's 0.
    EXPECT_EQ(q.getCommands()[1].color.a, 64);
    EXPECT_EQ(q.getCommands()[1].color.g, 0);
    // A fade on the parent fades the kid along.
    parent->runAction(FadeOut::create(0.5f));
    // Thirty frames of 1/60 s cover the whole half-second fade.
    runFrames(30);
    director->buildRenderQueue(q);
    EXPECT_EQ(q.getCommands()[1].color.a, 0);
    EXPECT_EQ(kid->getDisplayedOpacity(), 0);
}

// Logs lifecycle calls under a name.
class LifeNode : public Node {
  public:
    static Ptr<LifeNode> create(std::string name, std::vector<std::string>* log) {
        Ptr<LifeNode> n(new LifeNode());
        n->name = std::move(name);
        n->log = log;
        return n;
    }
    void onEnter() override {
        // The base call comes first and passes the event on to the children, so a child logs
        // before its parent.
        Node::onEnter();
        log->push_back(name + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log->push_back(name + " finish");
    }
    void onExit() override {
        Node::onExit();
        log->push_back(name + " exit");
    }
    std::string name;
    // Not owned. Nodes still on stage write through it when the director is purged in TearDown,
    // after the test body's locals are gone, so it must not point at a local.
    std::vector<std::string>* log = nullptr;
};

TEST_F(NodeTest, LifecycleFollowsTheStage) {
    auto a = LifeNode::create("a", &log);
    auto b = LifeNode::create("b", &log);
    // Neither node is on stage yet, so adding one to the other enters nothing.
    a->addChild(b);
    EXPECT_TRUE(log.empty());
    auto scene = startScene();
    scene->addChild(a);  // added to a running scene: enters at once
    // Two passes over the subtree: everyone has entered before the first finish call comes.
    EXPECT_EQ(log, (std::vector<std::string>{"b enter", "a enter", "b finish", "a finish"}));
    EXPECT_TRUE(b->isRunning());
    log.clear();
    a->removeChild(b);
    EXPECT_EQ(log, (std::vector<std::string>{"b exit"}));
    EXPECT_EQ(b->getParent(), nullptr);
    // A node can have one parent.
    auto other = Node::create();
    // The second addChild has no effect on a, which stays under the scene. To move a node, remove
    // it from its old parent first.
    other->addChild(a);
    EXPECT_EQ(a->getParent(), scene.get());
}

// Removes the given nodes from its parent while being visited (and counts draws).
class Saboteur : public QuadNode {
  public:
    static Ptr<Saboteur> create() { return Ptr<Saboteur>(new Saboteur()); }
    void draw(RenderQueue& q, const AffineTransform& t) override {
        QuadNode::draw(q, t);
        // The list holds owning pointers, so a victim outlives its own removal from the parent.
        // Clearing the list afterwards lets it go while the parent is still walking its children.
        for (auto& n : victims) n->removeFromParent();
        victims.clear();
    }
    std::vector<Ptr<Node>> victims;
};

TEST_F(NodeTest, TreeChangesDuringCallbacksAreSafe) {
    auto scene = startScene();
    // A sibling removed by an earlier sibling's draw is not drawn afterwards.
    auto s = Saboteur::create();
    s->setTag(1);
    scene->addChild(s);
    auto victim = QuadNode::create();
    victim->setTag(2);
    scene->addChild(victim);
    s->victims.push_back(victim);
    // Without this the test's own reference would keep the victim alive, and a walk that touched a
    // freed sibling could go unnoticed.
    victim.reset();
    RenderQueue q;
    director->buildRenderQueue(q);
    EXPECT_EQ(drawnTags(q), (std::vector<int>{1}));

    // An action callback that empties its parent, itself included.
    auto holder = Node::create();
    scene->addChild(holder);
    // All five wait for the same 0.1 s. The first callback to run removes every child, including
    // the node whose action is running and the four whose callbacks are due. Ten frames, about
    // 0.17 s, are enough to get there.
    for (int i = 0; i < 5; ++i) {
        auto n = Node::create();
        holder->addChild(n);
        n->runAction(Sequence::create(
            {DelayTime::create(0.1f),
             CallFuncN::create([holder = holder.get()](Node*) { holder->removeAllChildren(); })}));
    }
    runFrames(10);
    EXPECT_EQ(holder->getChildrenCount(), 0u);

    // A child whose onExit removes its sibling while the parent removes everyone.
    struct Exiter : Node {
        Node* sibling = nullptr;
        void onExit() override {
            Node::onExit();
            // The sibling may already be off its parent, so that is checked first. The pointer is
            // not owning; the test's sib keeps the node alive.
            if (sibling && sibling->getParent()) sibling->removeFromParent();
        }
    };
    auto box = Node::create();
    // The box must be on a running scene, or its children would not be running and removing them
    // would not call onExit.
    scene->addChild(box);
    Ptr<Exiter> e(new Exiter());
    auto sib = Node::create();
    e->sibling = sib;
    box->addChild(e);
    box->addChild(sib);
    // Removing e alone empties the box: its onExit takes sib out of the same child list while this
    // removal is still under way.
    box->removeChild(e);
    EXPECT_EQ(box->getChildrenCount(), 0u);
    EXPECT_EQ(sib->getParent(), nullptr);
}

TEST_F(NodeTest, TagsAndNames) {
    auto n = Node::create();
    auto a = Node::create();
    a->setName("a");
    // The arguments after the child are its local z and its tag.
    n->addChild(a, 0, 42);
    EXPECT_EQ(n->getChildByTag(42), a.get());
    EXPECT_EQ(n->getChildByName("a"), a.get());
    EXPECT_EQ(n->getChildByTag(7), nullptr);
    n->removeChildByTag(42);
    EXPECT_EQ(n->getChildrenCount(), 0u);
    // The test's reference keeps a alive after the removal. Without a parent there is no scene to
    // find, and the answer is null.
    EXPECT_EQ(a->getScene(), nullptr);
}

}  // namespace
}  // namespace enginetest
