// The same game on every build: update order never follows addresses, and the maths that
// reaches rules (turned nodes, easings, dates) gives the same bits without libm or time_t.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/actions/actions.h"
#include "engine/core/event_dispatcher.h"
#include "engine/platform/clock.h"
#include "engine/platform/portable_math.h"
#include "tests/engine/core/engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

// Logs its number when the scheduler's per-frame update reaches it.
class UpdatingNode : public Node {
  public:
    // Every node gets the same vector by reference, so its contents show the order in which the
    // scheduler reached the nodes, not just that it did.
    static Ptr<UpdatingNode> create(std::vector<int>& log) {
        return Ptr<UpdatingNode>(new UpdatingNode(log));
    }
    void update(float) override { log.push_back(number); }
    int number = -1;

  private:
    explicit UpdatingNode(std::vector<int>& l) : log(l) {}
    std::vector<int>& log;
};

// Sixteen nodes on stage, in the order of their addresses: rising, or falling
// when the parameter says so. Work handed to them in this order must come
// back in it, whichever way the addresses run.
class OrderTest : public EngineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OrderTest, TimersUpdatesActionsAndListenersRunInTheOrderTheyCame) {
    Ptr<Scene> scene = startScene();
    std::vector<int> updates, timers, actions, touches, keys, expected;
    std::vector<Ptr<UpdatingNode>> nodes;
    for (int i = 0; i < 16; ++i) nodes.push_back(UpdatingNode::create(updates));
    // The allocator may hand out addresses in any order, so sorting forces the wanted direction.
    // An engine that ordered its work by pointer would then pass one of the two parameter values
    // at most.
    std::sort(nodes.begin(), nodes.end(), [falling = GetParam()](const auto& a, const auto& b) {
        return falling ? a.get() > b.get() : a.get() < b.get();
    });
    for (int i = 0; i < int(nodes.size()); ++i) {
        UpdatingNode* n = nodes[size_t(i)];
        scene->addChild(n);
        expected.push_back(i);
        // Numbered after the sort, so the number is the place in the order of arrival, not the
        // order of creation.
        n->number = i;
        n->scheduleUpdate();
        // All sixteen timers share the key "once" and fire a single time in the one frame run
        // below.
        n->schedule([&timers, i](float) { timers.push_back(i); }, 0, 0, 0, "once");
        n->runAction(CallFunc::create([&actions, i] { actions.push_back(i); }));
        auto touch = EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [&touches, i](Touch*, Event*) {
            touches.push_back(i);
            return false;  // let the others see it too
        };
        // Every listener has the same priority, 1, so only the order of adding can decide between
        // them.
        director->getEventDispatcher()->addEventListenerWithFixedPriority(touch, 1);
        auto key = EventListenerKeyboard::create();
        key->onKeyReleased = [&keys, i](KeyCode, Event*) { keys.push_back(i); };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(key, 1);
    }
    // One frame drives the updates, timers and actions. Touches and keys don't wait for a frame
    // and are dispatched by hand next.
    runFrames(1);
    director->getEventDispatcher()->dispatchTouch(TouchPhase::Began, 1, {10, 10});
    // The false marks a release, which is what onKeyReleased listens for.
    director->getEventDispatcher()->dispatchKey(KeyCode::Enter, false);

    // Comparing whole vectors checks the count as well as the order: a callback that is skipped or
    // run twice fails too.
    EXPECT_EQ(updates, expected);
    EXPECT_EQ(timers, expected);
    EXPECT_EQ(actions, expected);
    EXPECT_EQ(touches, expected);
    EXPECT_EQ(keys, expected);
}

INSTANTIATE_TEST_SUITE_P(Addresses, OrderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Falling" : "Rising"; });

TEST(PortableMathTest, SinesAndCosinesMatchTheTrueValuesAndQuarterTurnsAreExact) {
    // Three full turns each way. The step doesn't divide 90, so the samples fall at shifting
    // places within each quadrant. Rounding that builds up in deg does no harm, as the reference
    // is computed from the same deg.
    for (float deg = -1080; deg <= 1080; deg += 0.37f) {
        const double r = double(deg) * 3.14159265358979323846 / 180;
        EXPECT_NEAR(sinDegrees(deg), std::sin(r), 2e-7) << deg;
        EXPECT_NEAR(cosDegrees(deg), std::cos(r), 2e-7) << deg;
        // Both sides take the angle already rounded to float. Near 1080 degrees (18.85 radians)
        // neighbouring floats are about 1.9e-6 apart, so comparing against the unrounded r could
        // miss the 2e-7 tolerance through the input alone.
        const float rad = float(r);
        EXPECT_NEAR(sinRadians(rad), std::sin(double(rad)), 2e-7) << rad;
        EXPECT_NEAR(cosRadians(rad), std::cos(double(rad)), 2e-7) << rad;
    }
    const struct {
        float degrees, sin, cos;
    } quarters[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {-90, -1, 0}, {720, 0, 1}};
    // Compared with EXPECT_EQ, with no tolerance: a node turned by 90 degrees must not pick up a
    // tiny stray cosine. Since -0 equals 0, the sign of a zero isn't checked.
    for (const auto& q : quarters) {
        EXPECT_EQ(sinDegrees(q.degrees), q.sin) << q.degrees;
        EXPECT_EQ(cosDegrees(q.degrees), q.cos) << q.degrees;
    }
    EXPECT_TRUE(std::isnan(sinDegrees(NAN)));
    EXPECT_TRUE(std::isnan(cosRadians(INFINITY)));
}

TEST(PortableMathTest, WholePowers) {
    // These results are exact in binary floating point, so equality is fair. A negative exponent
    // gives the reciprocal: 2 to the -2 is 1/4. 0.9 has no exact float, hence the looser
    // comparison in the last check.
    EXPECT_EQ(powInt(0.5f, 3), 0.125f);
    EXPECT_EQ(powInt(2, 10), 1024.0f);
    EXPECT_EQ(powInt(2, -2), 0.25f);
    EXPECT_EQ(powInt(7, 0), 1.0f);
    EXPECT_FLOAT_EQ(powInt(0.9f, 7), std::pow(0.9f, 7.0f));
}

TEST(CivilDateTest, AgreesWithTheCLibraryAcrossCenturiesLeapDaysAndNegativeTimes) {
    const int64_t day = 86400;
    // Negative times need division that rounds down: -1 is 1969-12-31 23:59:59, not a moment in
    // 1970. The third value goes back 25550 days and 17 seconds, to 1900-01-17 23:59:43. 951868799
    // is the last second of the leap day, and 2100 is a century year without one.
    const int64_t moments[] = {0,
                               -1,
                               -day * 365 * 70 - 17,
                               951782400,  // 2000-02-29
                               951868799,
                               4107542400,  // 2100-03-01
                               VirtualClock::kDefaultEpoch,
                               253402300799,  // 9999-12-31 23:59:59
                               1767225600 + 3607 * 5};
    for (int64_t t : moments) {
        std::time_t tt = static_cast<std::time_t>(t);
        std::tm tm{};
        ASSERT_TRUE(gmtime_r(&tt, &tm));
        LocalDate d = civilDate(t);
        // The fields count as in std::tm: years from 1900, months from 0.
        EXPECT_EQ(d.year, tm.tm_year) << t;
        EXPECT_EQ(d.month, tm.tm_mon) << t;
        EXPECT_EQ(d.day, tm.tm_mday) << t;
        EXPECT_EQ(d.hour, tm.tm_hour) << t;
        EXPECT_EQ(d.minute, tm.tm_min) << t;
        EXPECT_EQ(d.second, tm.tm_sec) << t;
    }
    VirtualClock clock(VirtualClock::kDefaultEpoch);
    clock.setUtcOffset(-3600);  // an hour west: still New Year's Eve
    // The offset is in seconds and is added before the date is split up, so the year goes back
    // too: 125 is 2025.
    EXPECT_EQ(clock.localDate().year, 125);
    EXPECT_EQ(clock.localDate().hour, 23);
}

}  // namespace
}  // namespace enginetest
