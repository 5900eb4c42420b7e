// Scheduler under virtual time: intervals, repeats, delays, pausing, changes from callbacks.
#include "engine/core/scheduler.h"

#include "tests/engine/core/engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

class SchedulerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = startScene();
        node = Node::create();
        scene->addChild(node);
    }
    // Records the frame number of each firing and the time it was given.
    Node::SchedulerFunc recorder(std::vector<unsigned>& frames, std::vector<float>* dts = nullptr) {
        return [this, &frames, dts](float dt) {
            frames.push_back(director->getTotalFrames() - start);
            if (dts) dts->push_back(dt);
        };
    }
    Ptr<Scene> scene;
    Ptr<Node> node;
    unsigned start = 0;
};

struct ScheduleCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<unsigned> frames;  // within the first 100 frames
};
class ScheduleKindTest : public SchedulerTest,
                         public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(ScheduleKindTest, IntervalsRepeatsAndDelaysFireOnTheirFrames) {
    const ScheduleCase& c = GetParam();
    start = director->getTotalFrames();
    std::vector<unsigned> frames;
    node->schedule(recorder(frames), c.interval, c.repeat, c.delay, "t");
    runFrames(100);
    if (c.interval == 0 && c.repeat == Node::kRepeatForever) {
        ASSERT_EQ(frames.size(), 100u) << c.name;
        EXPECT_EQ(frames.front(), 1u) << c.name;
    } else {
        EXPECT_EQ(frames, c.frames) << c.name;
    }
    EXPECT_EQ(node->isScheduled("t"), c.repeat == Node::kRepeatForever) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ScheduleKindTest,
    ::testing::Values(
        ScheduleCase{"EveryHalfSecond", 0.5f, Node::kRepeatForever, 0, {30, 60, 90}},
        ScheduleCase{"EveryFrame", 0, Node::kRepeatForever, 0, {}},
        ScheduleCase{"TwoRepeatsAfterADelay", 0.5f, 2, 0.25f, {15, 45, 75}},
        ScheduleCase{"OneShot", 0, 0, 1.0f, {60}},
        ScheduleCase{
            "IntervalOfAFifth", 0.2f, Node::kRepeatForever, 0, {12, 24, 36, 48, 60, 72, 84, 96}}),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(SchedulerTest, CallbacksGetTheTimeTheyStandFor) {
    std::vector<unsigned> frames;
    std::vector<float> dts;
    node->schedule(recorder(frames, &dts), 0.5f, Node::kRepeatForever, 1.0f, "t");
    std::vector<unsigned> everyFrame;
    std::vector<float> frameDts;
    node->schedule(recorder(everyFrame, &frameDts), 0, "f");
    runSeconds(2);
    ASSERT_EQ(dts.size(), 3u);
    EXPECT_NEAR(dts[0], 1.0f, 1e-6);  // the delay
    EXPECT_NEAR(dts[1], 0.5f, 1e-6);
    EXPECT_NEAR(frameDts.front(), 1.0f / 60, 1e-6);
    // The virtual wall clock moved with the frames.
    auto* clock = director->getClock();
    int64_t before = clock->nowMicros();
    runSeconds(1.5);
    EXPECT_NEAR(double(clock->nowMicros() - before), 1.5e6, 100);
}

TEST_F(SchedulerTest, LongFramesLoseNoInterval) {
    std::vector<unsigned> frames;
    std::vector<float> dts;
    node->schedule(recorder(frames, &dts), 0.1f, "t");
    director->setAnimationInterval(0.25);
    runFrames(4);
    // A second of 0.25 s frames is ten firings of 0.1 s: 2, 3, 2, 3.
    EXPECT_EQ(frames.size(), 10u);
    for (float dt : dts) EXPECT_NEAR(dt, 0.1f, 1e-6);
}

TEST_F(SchedulerTest, OneShotAndUnschedule) {
    int once = 0, repeating = 0;
    node->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    node->schedule([&](float) { ++repeating; }, 0.1f, "rep");
    EXPECT_TRUE(node->isScheduled("once"));
    runSeconds(1);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(node->isScheduled("once"));
    node->unschedule("rep");
    int before = repeating;
    runSeconds(1);
    EXPECT_EQ(repeating, before);
    // A key schedules one callback: scheduling it again replaces it.
    int a = 0, b = 0;
    node->schedule([&](float) { ++a; }, 0.5f, "k");
    node->schedule([&](float) { ++b; }, 0.5f, "k");
    runSeconds(1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    node->unscheduleAllCallbacks();
    EXPECT_FALSE(node->isScheduled("k"));
}

TEST_F(SchedulerTest, ChangesFromInsideCallbacks) {
    int self = 0, victim = 0, fresh = 0, again = 0;
    // Unscheduling itself and another timer due in the same frame; scheduling a new one.
    node->schedule(
        [&](float) {
            ++self;
            node->unschedule("self");
            node->unschedule("victim");
            node->schedule([&](float) { ++fresh; }, 0.5f, "fresh");
        },
        0.5f, "self");
    node->schedule([&](float) { ++victim; }, 0.5f, "victim");
    // A one-shot that schedules its own key again keeps going.
    node->scheduleOnce(
        [&](float) {
            ++again;
            node->scheduleOnce([&](float) { ++again; }, 0.5f, "again");
        },
        0.5f, "again");
    runSeconds(2);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(victim, 0);
    EXPECT_EQ(fresh, 3);
    EXPECT_EQ(again, 2);
}

TEST_F(SchedulerTest, PausedWhileOffStageAndWhilePaused) {
    auto loose = Node::create();
    int ticks = 0;
    loose->schedule([&](float) { ++ticks; }, 0.5f, "t");
    runSeconds(2);
    EXPECT_EQ(ticks, 0);  // never on stage
    scene->addChild(loose);
    runSeconds(1);
    EXPECT_EQ(ticks, 2);
    loose->removeFromParentAndCleanup(false);
    runSeconds(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(loose->isScheduled("t"));
    scene->addChild(loose);
    runFrames(29);
    EXPECT_EQ(ticks, 2);  // the interval resumes where it stopped
    runFrames(1);
    EXPECT_EQ(ticks, 3);
    loose->pause();
    runSeconds(1);
    EXPECT_EQ(ticks, 3);
    loose->resume();
    runSeconds(1);
    EXPECT_EQ(ticks, 5);
    // Removal with cleanup drops its timers for good.
    loose->removeFromParent();
    EXPECT_FALSE(loose->isScheduled("t"));
    scene->addChild(loose);
    runSeconds(1);
    EXPECT_EQ(ticks, 5);
}

// Counts update() calls and can remove itself from inside one.
class Updating : public Node {
  public:
    static Ptr<Updating> create() { return Ptr<Updating>(new Updating()); }
    void update(float dt) override {
        ++updates;
        total += dt;
        if (removeAt && updates == removeAt) removeFromParent();
    }
    int updates = 0, removeAt = 0;
    double total = 0;
    static inline int destroyed = 0;
    ~Updating() override { ++destroyed; }
};

TEST_F(SchedulerTest, UpdateEveryFrameAndRemovalFromInside) {
    Updating::destroyed = 0;
    auto u = Updating::create();
    u->scheduleUpdate();
    u->removeAt = 10;
    scene->addChild(u);
    runFrames(20);
    EXPECT_EQ(u->updates, 10);
    EXPECT_NEAR(u->total, 10.0 / 60, 1e-6);
    // A node whose only owner is its parent, removed from its own timer, lives until it returns.
    {
        auto doomed = Updating::create();
        scene->addChild(doomed);
        Node* raw = doomed.get();
        doomed->schedule(
            [raw](float) {
                raw->removeFromParent();
                raw->setPosition(1, 1);  // still alive here
            },
            0.5f, "t");
    }
    runSeconds(1);
    EXPECT_EQ(Updating::destroyed, 1);
}

// Schedules a one-shot on itself from its first update.
class TimerMaker : public Node {
  public:
    explicit TimerMaker(std::vector<std::string>& l) : log(l) {}
    void update(float) override {
        if (made) return;
        made = true;
        scheduleOnce([this](float) { log.push_back("m"); }, 0, "m");
    }
    std::vector<std::string>& log;
    bool made = false;
};

// Which frame work made inside a frame first runs in, and where a target that
// lost its last timer comes back: the order a recording replays in.
TEST_F(SchedulerTest, WorkMadeDuringAFrameKeepsItsPlace) {
    std::vector<std::string> log;
    auto other = Node::create();
    auto maker = Ptr<TimerMaker>(new TimerMaker(log));
    scene->addChild(other);
    scene->addChild(maker);
    bool first = true;
    node->schedule(
        [&](float) {
            log.push_back("a");
            // Its only timer replaced: the node comes after the others from now on.
            node->schedule([&](float) { log.push_back("a2"); }, 0, "t");
            // Made by a timer: from the next frame.
            if (first) other->scheduleOnce([&](float) { log.push_back("late"); }, 0, "late");
            first = false;
        },
        0, "t");
    other->schedule([&](float) { log.push_back("b"); }, 0, "b");
    maker->scheduleUpdate();  // its timer, made in the update, runs in that frame
    for (int f = 0; f < 3; ++f) {
        runFrames(1);
        log.push_back("|");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "m", "|", "b", "late", "a2", "|", "b", "a2",
                                             "|"}));
}

}  // namespace
}  // namespace enginetest
