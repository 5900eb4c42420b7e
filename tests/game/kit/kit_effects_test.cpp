// Weather and wind, the touch ripple, the grey tint and the difficulty draw, through a kit.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/director.h"
#include "engine/nodes/particles.h"
#include "engine/nodes/sprite.h"
#include "engine/render/gl_program.h"
#include "tests/game/kit/kit_fixture.h"

namespace game::testing {
namespace {

using T = TorvinFunc;

// Drives a kit through its effects and judges them by what its nodes do on screen. Wind and random
// weather come from scripted draws, so a test can name the kind it gets, and time is then stepped
// until the effect has settled. The wind's strength is worked out by nextFlakeStep() from the
// movement of the flakes, so flakes must be falling before it is called. Other tests count child
// nodes, listeners and scheduled callbacks to show that effects end and do not pile up.
class KitEffectsTest : public KitTest {
  protected:
    // One step of the falling flakes as seen on screen: each flake moves its
    // scale times the wind's drift to the left and falls by `fall`.
    struct FlakeStep {
        int drift = 0;
        // The change in y, so a falling flake gives a negative number, -4 in these tests.
        int fall = 0;
        bool operator==(const FlakeStep&) const = default;
    };
    // Runs frames up to the next step and reads it off the flakes; those the
    // step sent back to the windward side are outvoted by the rest.
    FlakeStep nextFlakeStep() {
        std::map<engine::Node*, std::pair<engine::Vec2, float>> before;
        for (engine::Node* f : find("Weather/snow.png"))
            before[f] = {f->getPosition(), f->getRotation()};
        std::map<std::pair<int, int>, int> votes;
        for (int frame = 0; frame < 6 && votes.empty(); ++frame) {
            frames(1);
            for (engine::Node* f : find("Weather/snow.png")) {
                auto was = before.find(f);
                // A flake that was not there before has no earlier position, and one with the same
                // rotation has not stepped yet; neither may vote.
                if (was == before.end() || f->getRotation() == was->second.second) continue;
                const engine::Vec2 moved = f->getPosition() - was->second.first;
                // Dividing by the scale makes flakes of different sizes agree: at scale 0.5 a move
                // of (-10, -4) votes for drift 20 and fall -4.
                ++votes[{int(std::lround(-moved.x / f->getScale())), int(std::lround(moved.y))}];
            }
        }
        // No step seen gives {0, 0}. It differs from a calm, {0, -4}, only in the fall, so a check
        // of the drift alone cannot tell the two apart.
        if (votes.empty()) return {};
        auto most = std::max_element(votes.begin(), votes.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        });
        return {most->first.first, most->first.second};
    }
};

TEST_F(KitEffectsTest, TheWindTurnsStepByStepAndStops) {
    kit->fallThings(T::weatherFlakes);
    scriptDraws({1});  // kind 2: from the right
    kit->changeWindDir(12);
    seconds(3);
    ASSERT_EQ(nextFlakeStep().drift, 20);
    scriptDraws({2});  // kind 3: from the left
    kit->changeWindDir(12);
    std::vector<int> seen;
    int last = 20;
    // Only changes are recorded. The expected list has 26, so 60 steps leave room to notice a
    // drift that moves on past -20.
    for (int step = 0; step < 20 * 3; ++step) {
        const int drift = nextFlakeStep().drift;
        if (drift != last) seen.push_back(drift);
        last = drift;
    }
    // From 20 the drift falls by 4, by 3 three times and by 2 four times down to -1, then by 1 to
    // -18, with a last step of 2 to -20.
    std::vector<int> expected = {16, 13, 10, 7, 5, 3, 1, -1};
    for (int v = -2; v >= -18; --v) expected.push_back(v);
    expected.push_back(-20);
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(kit->isScheduled("updateWind"));
}

TEST_F(KitEffectsTest, ADrawnWindKindEqualToTheCurrentOneChangesNothing) {
    kit->fallThings(T::weatherFlakes);
    scriptDraws({0});  // kind 1: calm again
    kit->changeWindDir(12);
    EXPECT_FALSE(kit->isScheduled("updateWind"));
    seconds(1);
    EXPECT_EQ(nextFlakeStep(), (FlakeStep{0, -4}));
    scriptDraws({1});  // kind 2: from the right
    kit->changeWindDir(12);
    EXPECT_TRUE(kit->isScheduled("updateWind"));
    seconds(3);
    EXPECT_EQ(nextFlakeStep(), (FlakeStep{20, -4}));
    EXPECT_FALSE(kit->isScheduled("updateWind"));
}

TEST_F(KitEffectsTest, FlakesComeInOneBatchAndAreReused) {
    kit->fallThings(T::weatherFlakes);
    EXPECT_EQ(find("Weather/snow.png").size(), 1u);
    seconds(0.1);
    const std::vector<engine::Node*> batch = find("Weather/snow.png");
    EXPECT_EQ(batch.size(), 101u);
    seconds(20);
    // Compares node pointers in order, so after 20 s the same 101 flakes must still be there, with
    // none added or removed.
    EXPECT_EQ(find("Weather/snow.png"), batch);
    for (engine::Node* f : batch) {
        EXPECT_GE(f->getPositionX(), -10);
        EXPECT_LE(f->getPositionX(), W + 10);
        EXPECT_GE(f->getPositionY(), -10);
        float m = std::min(W, H);
        // Widths run from 0.2 to 0.9 of a thirtieth of the shorter side: for a side of 300 that is
        // 2 to 9. The 0.01 absorbs float rounding.
        EXPECT_GE(f->getContentSize().width * f->getScaleX(), m * 0.2f / 30 - 0.01f);
        EXPECT_LE(f->getContentSize().width * f->getScaleX(), m * 0.9f / 30 + 0.01f);
    }
}

TEST_F(KitEffectsTest, LeavesFallAndRemoveThemselves) {
    kit->fallThings(T::weatherLeaves);
    seconds(0.55);
    auto leaves = find("Weather/leaves1.png");
    ASSERT_EQ(leaves.size(), 1u);
    // An anchor y of 4 puts the pivot three picture heights above the leaf's top, so a rotation
    // swings it along an arc.
    EXPECT_EQ(leaves[0]->getAnchorPoint(), engine::Vec2(0.5f, 4));
    EXPECT_FLOAT_EQ(leaves[0]->getPositionZ(), 50);
    seconds(12);
    // Two a second, each gone after ten seconds.
    EXPECT_NEAR(double(find("Weather/leaves1.png").size()), 20, 1);
}

TEST_F(KitEffectsTest, ParticleWeather) {
    kit->fallThings(T::weatherSnow);
    kit->fallThings(T::weatherRain);
    int systems = 0;
    for (const auto& c : kit->getChildren())
        if (dynamic_cast<engine::ParticleSystem*>(c.get())) ++systems;
    EXPECT_EQ(systems, 2);
}

TEST_F(KitEffectsTest, RandomWeatherPicksOneOfTheFour) {
    scriptDraws({0});
    kit->fallThings(T::weatherRandom);
    EXPECT_TRUE(kit->isScheduled("createLeaves"));
    EXPECT_FALSE(kit->isScheduled("createSnow"));
}

TEST_F(KitEffectsTest, UnknownWeatherOnlyResetsTheWind) {
    kit->fallThings(T::weatherFlakes);
    scriptDraws({1});  // kind 2: from the right
    kit->changeWindDir(12);
    seconds(3);
    ASSERT_EQ(nextFlakeStep(), (FlakeStep{20, -4}));
    size_t before = kit->getChildrenCount();
    // The cast passes a value outside the known kinds. It adds no node, yet the wind drops from 20
    // to 0 by the next step, without the gradual turn that changeWindDir() makes.
    kit->fallThings(T::WeatherNum(9));
    EXPECT_EQ(kit->getChildrenCount(), before);
    // The flakes already falling go on, in a calm.
    EXPECT_EQ(nextFlakeStep(), (FlakeStep{0, -4}));
}

TEST_F(KitEffectsTest, ASecondClickFuncAddsNoListener) {
    kit->clickFunc();
    kit->clickFunc();
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(kit), 1u);
    tap(engine::Vec2(100, 200));
    EXPECT_EQ(childrenWithTag(T::kTagClickAni), 1);
    engine::Node* ripple = kit->getChildByTag(T::kTagClickAni);
    EXPECT_EQ(ripple->getPosition(), engine::Vec2(100, 200));
    seconds(0.6);
    EXPECT_EQ(childrenWithTag(T::kTagClickAni), 0);
    // Called again once ripples have played: still one listener, and a tap lands on its point.
    kit->clickFunc();
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(kit), 1u);
    tap(engine::Vec2(30, 400));
    ripple = kit->getChildByTag(T::kTagClickAni);
    ASSERT_NE(ripple, nullptr);
    EXPECT_EQ(ripple->getPosition(), engine::Vec2(30, 400));
    EXPECT_TRUE(kit->isScheduled("checkClick"));
}

// A flood of taps in one frame keeps only the newest ripples playing.
TEST_F(KitEffectsTest, ABurstOfTapsKeepsABoundedNumberOfRipples) {
    kit->clickFunc();
    // No frame is asked for between the taps, so the limit alone must hold the number down. The x
    // wraps at 400, so the last tap, i = 499, lands at 99.
    for (int i = 0; i < 500; ++i) tap(engine::Vec2(float(i % 400), 300));
    EXPECT_EQ(childrenWithTag(T::kTagClickAni), int(T::kMaxRipples));
    // The newest is still there.
    bool newest = false;
    for (const auto& child : kit->getChildren()) {
        if (child->getTag() == T::kTagClickAni &&
            child->getPosition() == engine::Vec2(499 % 400, 300))
            newest = true;
    }
    EXPECT_TRUE(newest);
    seconds(0.6);
    EXPECT_EQ(childrenWithTag(T::kTagClickAni), 0);
    tap(engine::Vec2(10, 10));
    EXPECT_EQ(childrenWithTag(T::kTagClickAni), 1);
}

TEST_F(KitEffectsTest, TheRippleLetsOtherListenersHaveTheTouch) {
    kit->clickFunc();
    int seen = 0;
    auto other = engine::EventListenerTouchOneByOne::create();
    other->onTouchBegan = [&seen](engine::Touch*, engine::Event*) {
        ++seen;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(other, screen);
    tap(engine::Vec2(10, 10));
    EXPECT_EQ(seen, 1);
}

TEST_F(KitEffectsTest, GreyTintsOnlyTheNodeItself) {
    auto parent = engine::Sprite::create("OverLayer/board.png");
    auto child = engine::Sprite::create("OverLayer/timeOverImg.png");
    // Attached before the tint, so a tint that passed down the tree would reach the child and fail
    // the last check.
    parent->addChild(child);
    kit->addChild(parent);
    kit->spriteToGrey(parent);
    ASSERT_NE(parent->getGLProgram(), nullptr);
    EXPECT_EQ(parent->getGLProgram()->getKind(), engine::GLProgram::Kind::Grey);
    EXPECT_TRUE(parent->getGLProgram()->isLinked());
    // These are the usual luma weights for red, green and blue. They add up to 1, so white keeps
    // its brightness.
    EXPECT_NE(parent->getGLProgram()->getFragmentSource().find("0.299, 0.587, 0.114"),
              std::string::npos);
    EXPECT_TRUE(child->getGLProgram() == nullptr ||
                child->getGLProgram()->getKind() == engine::GLProgram::Kind::Default);
}

// The factor is the lower bound and 99 the top, so factor 99 leaves a single value and larger
// factors are held at 99. The draws are not scripted here, hence the 200 rounds.
TEST_F(KitEffectsTest, DifficultyBounds) {
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(kit->getDifficultyNumByFactorNum(99), 99);
        int d = kit->getDifficultyNumByFactorNum(0);
        EXPECT_GE(d, 0);
        EXPECT_LE(d, 99);
        int e = kit->getDifficultyNumByFactorNum(48);
        EXPECT_GE(e, 48);
        EXPECT_LE(e, 99);
    }
    EXPECT_EQ(kit->getDifficultyNumByFactorNum(100), 99);
    EXPECT_EQ(kit->getDifficultyNumByFactorNum(250), 99);
}

TEST_F(KitEffectsTest, EnteringTheStageReseedsFromTheClock) {
    engine::Rand48 expected;
    expected.srand48(clock->nowSeconds());
    auto other = engine::Scene::create();
    auto second = KitScreen::create(context());
    other->addChild(second);
    director->replaceScene(other);
    frames(1);
    // Equal states mean more than the same seed: a single draw taken after the reseeding would
    // have moved the generator on and broken the match.
    EXPECT_EQ(random->getState(), expected.getState());
}

}  // namespace
}  // namespace game::testing
