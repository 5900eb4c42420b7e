// Actions under the fixed 1/60 s frame: timing, composition, easing, tags, removal, shake.
#include "engine/actions/actions.h"

#include <cmath>
#include <vector>

#include "engine/actions/shake.h"
#include "engine/core/action_manager.h"
#include "engine/platform/rand48.h"
#include "tests/engine/core/engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

// Counts its instances, so tests can see when a node is really gone.
class CountedNode : public Node {
  public:
    static inline int alive = 0;
    static Ptr<CountedNode> create() { return Ptr<CountedNode>(new CountedNode()); }
    ~CountedNode() override { --alive; }

  protected:
    CountedNode() { ++alive; }
};

class ActionsTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = startScene();
        node = Node::create();
        scene->addChild(node);
    }
    Ptr<Scene> scene;
    Ptr<Node> node;
};

TEST_F(ActionsTest, IntervalActionsAdvanceFramePerFrameAndEndExactly) {
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);  // done on its last frame
    runFrames(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

TEST_F(ActionsTest, PropertyActionsReachTheirEnds) {
    node->setRotation(350);
    node->setScale(2);
    node->setOpacity(200);
    node->setPosition(10, 10);
    node->runAction(RotateTo::create(0.5f, 10));  // the short way: +20°
    node->runAction(ScaleBy::create(0.5f, 1.5f, 0.5f));
    node->runAction(FadeOut::create(0.5f));
    node->runAction(TintTo::create(0.5f, 255, 0, 128));
    node->runAction(JumpTo::create(0.5f, {110, 10}, 40, 1));
    runFrames(15);
    EXPECT_NEAR(node->getRotation(), 360, 0.01);
    EXPECT_NEAR(node->getPositionY(), 50, 0.01);  // top of the hop half-way
    EXPECT_NEAR(node->getOpacity(), 100, 1);
    runFrames(15);
    EXPECT_NEAR(node->getRotation(), 370, 0.01);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getColor(), (Color3B{255, 0, 128}));
    EXPECT_EQ(node->getPosition(), Vec2(110, 10));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, BlinkTogglesAndRestoresVisibility) {
    node->runAction(Blink::create(1.0f, 2));
    std::vector<bool> seen;
    for (int frames : {10, 10, 20, 10}) {
        runFrames(frames);
        seen.push_back(node->isVisible());
    }
    // Hidden for the first half of each blink, shown for the second.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    node->setVisible(false);
    node->runAction(Blink::create(1.0f, 3));
    runFrames(70);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionsTest, SequenceRunsPartsInTurnOnTheSameClock) {
    std::vector<unsigned> calls;
    node->runAction(Sequence::create({
        CallFunc::create([&] { calls.push_back(director->getTotalFrames()); }),
        MoveBy::create(0.5f, {30, 0}),
        CallFunc::create([&] { calls.push_back(director->getTotalFrames()); }),
        DelayTime::create(0.25f),
        MoveBy::create(0.25f, {0, 10}),
        CallFunc::create([&] { calls.push_back(director->getTotalFrames()); }),
    }));
    unsigned start = director->getTotalFrames();
    runFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(node->getPositionY(), 0);
    runFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(30, 10));
    // First call on the first frame, the others on the frames their predecessors end.
    EXPECT_EQ(calls, (std::vector<unsigned>{start + 1, start + 30, start + 60}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SpawnRunsPartsTogetherAndLastsAsTheLongest) {
    auto spawn = Spawn::create({MoveBy::create(0.5f, {50, 0}), FadeTo::create(1.0f, 55)});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.0f);
    bool after = false;
    node->runAction(Sequence::create({spawn.get(), CallFunc::create([&] { after = true; })}));
    runFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    EXPECT_NEAR(node->getOpacity(), 155, 1);
    EXPECT_FALSE(after);
    runFrames(30);
    EXPECT_EQ(node->getOpacity(), 55);
    EXPECT_TRUE(after);
}

TEST_F(ActionsTest, RepeatRunsItsRoundsBackToBack) {
    int rounds = 0;
    node->runAction(Repeat::create(
        Sequence::create({MoveBy::create(0.25f, {10, 0}), CallFunc::create([&] { ++rounds; })}),
        3));
    runFrames(15);
    EXPECT_EQ(rounds, 1);
    runFrames(29);
    EXPECT_EQ(rounds, 2);
    runFrames(1);
    EXPECT_EQ(rounds, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    runFrames(60);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverKeepsGoingWithoutDrift) {
    int ticks = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++ticks; })})));
    runSeconds(60);  // an hour of this would drift if rounds lost their leftover time
    EXPECT_EQ(ticks, 120);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // A frame longer than a round runs every round it covers.
    director->setAnimationInterval(1.25);
    runFrames(1);
    EXPECT_EQ(ticks, 122);
    runFrames(1);
    EXPECT_EQ(ticks, 125);
}

// A wait ends on the frame a move of the same length ends on, however the
// frame lengths add up: waits take a shorter path while far from their end.
TEST_F(ActionsTest, AWaitEndsOnTheFrameAMoveOfItsLengthWould) {
    struct Case {
        float seconds, frame;
    };
    for (Case c :
         {Case{0.5f, 1.0f / 60}, Case{1.0f / 3, 1.0f / 60}, Case{7.3f, 1.0f / 60},
          Case{100, 1.0f / 60}, Case{0.0005f, 1.0f / 60}, Case{2, 1.0f / 7}, Case{12.25f, 0.3f}}) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s in frames of " << c.frame << " s");
        director->setAnimationInterval(c.frame);
        unsigned waited = 0, moved = 0, repeated = 0;
        auto at = [this](unsigned& frame) {
            return CallFunc::create([this, &frame] { frame = director->getTotalFrames(); });
        };
        auto other = Node::create();
        scene->addChild(other);
        // Parts before and after the wait, so it starts mid-sequence and hands on.
        node->runAction(Sequence::create({MoveBy::create(0.2f, {}), DelayTime::create(c.seconds),
                                          at(waited), DelayTime::create(1)}));
        other->runAction(Sequence::create({MoveBy::create(0.2f, {}), MoveBy::create(c.seconds, {}),
                                           at(moved), MoveBy::create(1, {})}));
        auto third = Node::create();
        scene->addChild(third);
        third->runAction(RepeatForever::create(
            Sequence::create({DelayTime::create(0.2f + c.seconds), at(repeated)})));
        runFrames(int((c.seconds + 0.2f) / c.frame) + 3);
        EXPECT_NE(moved, 0u);
        EXPECT_EQ(waited, moved);
        EXPECT_EQ(repeated, moved);
        node->stopAllActions();
        other->removeFromParent();
        third->removeFromParent();
    }
}

TEST_F(ActionsTest, EaseInOutFollowsItsRate) {
    struct Case {
        float rate;
        int frame;
        float x;
    };
    // x = 100 * ease(t); ease(t) = (2t)^rate / 2 before half-way, mirrored after.
    const Case cases[] = {{2, 15, 12.5f},  {2, 30, 50}, {2, 45, 87.5f}, {3, 15, 6.25f},
                          {3, 45, 93.75f}, {1, 15, 25}, {2, 60, 100}};
    for (const Case& c : cases) {
        auto n = Node::create();
        scene->addChild(n);
        n->runAction(EaseInOut::create(MoveBy::create(1.0f, {100, 0}), c.rate));
        runFrames(c.frame);
        EXPECT_NEAR(n->getPositionX(), c.x, 0.01) << "rate " << c.rate << " frame " << c.frame;
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, RemoveSelfMidSequenceEndsTheSequenceAndFreesTheNode) {
    CountedNode::alive = 0;
    bool afterRemoval = false;
    {
        auto n = CountedNode::create();
        scene->addChild(n);
        n->runAction(Sequence::create({MoveBy::create(0.25f, {5, 0}), RemoveSelf::create(),
                                       CallFunc::create([&] { afterRemoval = true; }),
                                       MoveBy::create(0.25f, {5, 0})}));
        n->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    }
    runFrames(14);
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    runFrames(1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // only `node` is left
    EXPECT_EQ(CountedNode::alive, 0);          // its other action let go of it too
    EXPECT_FALSE(afterRemoval);
    runFrames(30);
    EXPECT_FALSE(afterRemoval);
}

TEST_F(ActionsTest, RemoveSelfWithoutCleanupLetsTheRestRun) {
    bool afterRemoval = false;
    node->runAction(Sequence::create({RemoveSelf::create(false), DelayTime::create(0.1f),
                                      CallFunc::create([&] { afterRemoval = true; })}));
    runFrames(1);
    EXPECT_EQ(node->getParent(), nullptr);
    // Off stage the rest of the sequence waits; back on stage it runs.
    runFrames(5);
    EXPECT_FALSE(afterRemoval);
    scene->addChild(node);
    runFrames(6);
    EXPECT_TRUE(afterRemoval);
}

TEST_F(ActionsTest, RelativeMovesOnOneNodeAddUp) {
    node->setPosition(100, 100);
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    node->runAction(MoveBy::create(0.5f, {0, 30}));
    node->runAction(JumpBy::create(1.0f, {0, -20}, 10, 2));
    runFrames(30);
    node->setPosition(node->getPosition() + Vec2(1000, 0));  // a jump by hand is kept too
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 1160, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 110, 1e-3);
    // An absolute move ends where it was told, whatever else moved the node.
    node->runAction(MoveTo::create(0.5f, {0, 0}));
    node->runAction(MoveBy::create(0.25f, {7, 7}));
    runFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

TEST_F(ActionsTest, TagsFindAndStopActions) {
    auto tagged = [](Action* a, int tag) {
        a->setTag(tag);
        return a;
    };
    node->runAction(tagged(MoveBy::create(1, {60, 0}), 7));
    node->runAction(tagged(RotateBy::create(1, 60), 7));
    node->runAction(tagged(ScaleTo::create(1, 3), 8));
    node->runAction(FadeOut::create(1));
    EXPECT_NE(node->getActionByTag(8), nullptr);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    runFrames(30);
    node->stopActionByTag(7);  // the first with the tag only
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_FLOAT_EQ(node->getRotation(), 60);

    node->runAction(tagged(MoveBy::create(1, {1, 0}), 7));
    node->runAction(tagged(MoveBy::create(1, {1, 0}), 7));
    node->runAction(tagged(RotateBy::create(1, 1), 5));
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    runFrames(60);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
}

TEST_F(ActionsTest, StoppingFromInsideAStepIsSafe) {
    auto other = Node::create();
    scene->addChild(other);
    other->runAction(MoveBy::create(1, {100, 0}));
    // This node's callback stops everything on both nodes and removes the other one.
    node->runAction(Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] {
                                          other->stopAllActions();
                                          other->removeFromParent();
                                          node->stopAllActions();
                                      }),
                                      MoveBy::create(1, {100, 0})}));
    runFrames(30);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_NEAR(other->getPositionX(), 25, 1e-3);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActionsInTarget(other), 0u);
}

TEST_F(ActionsTest, ANodeDestroyedByAnEarlierActionOfTheSameFrameIsSkipped) {
    CountedNode::alive = 0;
    Node* raw = nullptr;
    {
        auto victim = CountedNode::create();
        scene->addChild(victim);
        raw = victim.get();
    }
    // Actions step in order of arrival: this one runs first and frees the victim,
    // whose own action is still in the frame's list.
    node->runAction(Sequence::create(
        {DelayTime::create(0.25f), CallFunc::create([&] { raw->removeFromParent(); })}));
    int victimSteps = 0;
    raw->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++victimSteps; })})));
    // And a timer of a node that an earlier timer frees in the same frame.
    Node* rawTimed = nullptr;
    {
        auto timed = CountedNode::create();
        scene->addChild(timed);
        rawTimed = timed.get();
    }
    int timedTicks = 0;
    node->scheduleOnce([&](float) { rawTimed->removeFromParent(); }, 0.5f, "free");
    rawTimed->schedule([&](float) { ++timedTicks; }, 0.5f, "tick");
    runFrames(60);
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_EQ(victimSteps, 0);
    EXPECT_EQ(timedTicks, 0);
}

TEST_F(ActionsTest, ActionsStartedOrRestartedWithinAFrameStepFromTheNext) {
    auto other = Node::create();
    scene->addChild(other);
    // A callback of the first frame starts a move on another node and on itself,
    // and stops and restarts a move on a third node that already ran.
    auto third = Node::create();
    scene->addChild(third);
    Ptr<Action> move = MoveBy::create(1, {60, 0});
    third->runAction(move);
    node->runAction(CallFunc::create([&] {
        other->runAction(MoveBy::create(1, {60, 0}));
        node->runAction(MoveBy::create(1, {0, 60}));
        third->stopAllActions();
        third->runAction(MoveBy::create(1, {0, 60}));
    }));
    runFrames(1);
    EXPECT_EQ(other->getPositionX(), 0);
    EXPECT_EQ(node->getPositionY(), 0);
    EXPECT_EQ(third->getPositionY(), 0);
    // The stopped move ran its first step before the callback (third arrived
    // first) and never again.
    runFrames(1);
    EXPECT_NEAR(other->getPositionX(), 1, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 1, 1e-3);
    EXPECT_NEAR(third->getPositionY(), 1, 1e-3);
    EXPECT_NEAR(third->getPositionX(), 1, 1e-3);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActionsInTarget(third), 1u);
}

// Many nodes finish, many start from inside a step, and the manager closes up
// the finished ones' places: every later pause, stop and move still reaches its
// own node.
TEST_F(ActionsTest, ManyNodesComingAndGoingKeepTheirOwnActions) {
    std::vector<Ptr<Node>> quick, slow, fresh;
    for (int i = 0; i < 60; ++i) {
        quick.push_back(Node::create());
        scene->addChild(quick.back());
        quick.back()->runAction(MoveBy::create(0.1f, {6, 0}));
    }
    for (int i = 0; i < 4; ++i) {
        slow.push_back(Node::create());
        scene->addChild(slow.back());
        slow.back()->runAction(MoveBy::create(1, {60, 0}));
    }
    // A step that starts forty more (the list grows under the walk).
    node->runAction(CallFunc::create([&] {
        for (int i = 0; i < 40; ++i) {
            fresh.push_back(Node::create());
            scene->addChild(fresh.back());
            fresh.back()->runAction(MoveBy::create(1, {0, 60}));
        }
    }));
    runFrames(12);  // the quick moves and the call have ended: most places are free
    slow[1]->stopAllActions();
    slow[2]->pause();
    fresh[7]->stopAllActions();
    quick[3]->runAction(MoveBy::create(1, {0, -60}));  // back, as the last to arrive
    runFrames(30);
    for (auto& q : quick) EXPECT_NEAR(q->getPositionX(), 6, 1e-3);
    EXPECT_NEAR(quick[3]->getPositionY(), -30, 1e-3);
    EXPECT_NEAR(quick[4]->getPositionY(), 0, 1e-3);
    EXPECT_NEAR(slow[0]->getPositionX(), 42, 1e-3);
    EXPECT_NEAR(slow[1]->getPositionX(), 12, 1e-3);
    EXPECT_NEAR(slow[2]->getPositionX(), 12, 1e-3);
    EXPECT_NEAR(slow[3]->getPositionX(), 42, 1e-3);
    slow[2]->resume();
    runFrames(6);
    EXPECT_NEAR(slow[2]->getPositionX(), 18, 1e-3);
    // The fresh moves began the frame after the call: 11 + 30 + 6 frames.
    EXPECT_NEAR(fresh[7]->getPositionY(), 11, 1e-3);
    for (size_t i : {size_t(0), size_t(6), size_t(8), size_t(39)})
        EXPECT_NEAR(fresh[i]->getPositionY(), 47, 1e-3) << i;
    auto* manager = director->getActionManager();
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(slow[1]), 0u);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(slow[2]), 1u);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(quick[3]), 1u);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(quick[5]), 0u);
}

TEST_F(ActionsTest, ActionsWaitWhileTheNodeIsOffStage) {
    auto loose = Node::create();
    loose->runAction(MoveBy::create(0.5f, {30, 0}));
    runFrames(60);
    EXPECT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose);
    runFrames(15);
    EXPECT_NEAR(loose->getPositionX(), 15, 1e-3);
    loose->removeFromParentAndCleanup(false);  // kept, paused
    runFrames(30);
    EXPECT_NEAR(loose->getPositionX(), 15, 1e-3);
    scene->addChild(loose);
    runFrames(15);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 30);
}

TEST_F(ActionsTest, InstantsAndTargetedActions) {
    auto other = Node::create();
    scene->addChild(other);
    Node* seen = nullptr;
    node->runAction(Sequence::create(
        {Hide::create(), TargetedAction::create(other, MoveBy::create(0.5f, {8, 0})),
         CallFuncN::create([&](Node* n) { seen = n; }), Show::create()}));
    runFrames(1);
    EXPECT_FALSE(node->isVisible());
    runFrames(29);
    EXPECT_FLOAT_EQ(other->getPositionX(), 8);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(seen, node.get());
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, ClonesRunIndependently) {
    auto proto = Sequence::create({MoveBy::create(0.5f, {10, 0}), ScaleTo::create(0.5f, 2)});
    auto other = Node::create();
    scene->addChild(other);
    node->runAction(proto->clone());
    runFrames(30);
    other->runAction(proto->clone());
    runFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
    EXPECT_FLOAT_EQ(other->getPositionX(), 10);
    EXPECT_FLOAT_EQ(other->getScale(), 1);
}

TEST_F(ActionsTest, OrbitCameraTurnsTheNodeInProjection) {
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 200);
    // A quarter turn about the vertical axis and on to a half turn.
    node->runAction(OrbitCamera::create(1.0f, 1, 0, 0, 180, 0, 0));
    auto width = [&] { return node->getBoundingBox().size.width; };
    runFrames(20);  // 60°
    EXPECT_NEAR(width(), 50, 0.1);
    EXPECT_NEAR(node->getBoundingBox().size.height, 50, 0.1);
    EXPECT_NEAR(node->getBoundingBox().getMidX(), 200, 0.01);  // turns about its anchor
    runFrames(10);                                             // 90°: edge on
    EXPECT_NEAR(width(), 0, 0.1);
    runFrames(30);  // 180°: the back, mirrored
    EXPECT_NEAR(width(), 100, 0.1);
    AffineTransform t = node->getNodeToParentTransform();
    EXPECT_NEAR(t.apply({0, 0}).x, 250, 0.01);  // the left edge is on the right
    EXPECT_NEAR(t.apply({100, 0}).x, 150, 0.01);
    // Turning about the horizontal axis (angle X 90) foreshortens the height instead.
    auto flat = Node::create();
    flat->setContentSize({100, 50});
    scene->addChild(flat);
    flat->runAction(OrbitCamera::create(0.5f, 1, 0, 0, 60, 90, 0));
    runFrames(30);
    EXPECT_NEAR(flat->getBoundingBox().size.width, 100, 0.1);
    EXPECT_NEAR(flat->getBoundingBox().size.height, 25, 0.1);
}

TEST_F(ActionsTest, ShakeJittersWithinItsStrengthAndPutsTheTargetBack) {
    Rand48 random;
    node->setPosition(100, 200);
    node->runAction(Shake::create(0.1f, 10, random));
    bool moved = false;
    for (int i = 0; i < 5; ++i) {
        runFrames(1);
        Vec2 p = node->getPosition();
        moved = moved || p != Vec2(100, 200);
        EXPECT_LE(std::abs(p.x - 100), 10);
        EXPECT_LE(std::abs(p.y - 200), 10);
    }
    EXPECT_TRUE(moved);
    runFrames(3);
    EXPECT_EQ(node->getPosition(), Vec2(100, 200));
    // Removed early, it goes back as well.
    auto* shake = node->runAction(Shake::create(5, 3, 8, random));
    runFrames(2);
    node->stopAction(shake);
    EXPECT_EQ(node->getPosition(), Vec2(100, 200));
}

TEST_F(ActionsTest, ShakeDrawsFromTheGeneratorItWasGiven) {
    Rand48 random, twin;
    node->setPosition(100, 200);
    twin.srand48(7);
    random.srand48(7);
    node->runAction(Shake::create(1, 10, 20, random));
    runFrames(1);
    float dx = fgRangeRand(twin, -10, 10);
    float dy = fgRangeRand(twin, -20, 20);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100 + dx);
    EXPECT_FLOAT_EQ(node->getPositionY(), 200 + dy);
    EXPECT_EQ(random.getState(), twin.getState());
    node->stopAllActions();  // before the generator goes
}

TEST(RangeDrawTest, StaysInTheHalfOpenRange) {
    Rand48 random;
    for (int i = 0; i < 1000; ++i) {
        float v = fgRangeRand(random, -10, 10);
        EXPECT_GE(v, -10);
        EXPECT_LT(v, 10);
    }
    // Where floats are coarse a draw near the top used to round up to max itself.
    for (int i = 0; i < 1000; ++i) EXPECT_LT(fgRangeRand(random, 1000000, 1000001), 1000001);
}

}  // namespace
}  // namespace enginetest
