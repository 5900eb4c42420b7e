// Shake: jitter within its strength, the target put back, and the half-open range draw.
#include "engine/actions/shake.h"

#include <cmath>

#include "engine/platform/rand48.h"
#include "tests/engine/core/engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

class ShakeTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = startScene();
        node = Node::create();
        scene->addChild(node);
        node->setPosition(100, 200);
    }
    Rand48 random;
    Ptr<Scene> scene;
    Ptr<Node> node;
};

TEST_F(ShakeTest, JittersWithinItsStrengthAndPutsTheTargetBack) {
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

TEST_F(ShakeTest, DrawsFromTheGeneratorItWasGiven) {
    Rand48 twin;
    twin.srand48(7);
    random.srand48(7);
    node->runAction(Shake::create(1, 10, 20, random));
    runFrames(1);
    float dx = fgRangeRand(twin, -10, 10);
    float dy = fgRangeRand(twin, -20, 20);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100 + dx);
    EXPECT_FLOAT_EQ(node->getPositionY(), 200 + dy);
    EXPECT_EQ(random.getState(), twin.getState());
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
