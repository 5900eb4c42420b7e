// Snow and rain: placement, steady counts, deaths, their own generator and what they draw.
#include "engine/nodes/particles.h"

#include <algorithm>
#include <vector>

#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/platform/rand48.h"
#include "engine/render/texture.h"
#include "tests/engine/nodes/nodes_fixture.h"

namespace nodestest {
namespace {

using engine::ParticleRain;
using engine::ParticleSnow;
using engine::ParticleSystem;
using engine::Ptr;
using engine::QuadCommand;
using engine::Vec2;

// Runs emitters in a scene for simulated seconds and judges them by their particle counts and by
// the quads of the current frame.
class ParticlesTest : public NodesTest {
  protected:
    void SetUp() override {
        NodesTest::SetUp();
        writePng("Weather/snow.png", 32, 32);
        // The height of 48 is also how a test tells rain quads from snow quads.
        writePng("Weather/rain1.png", 12, 48);
        scene = startScene();
    }
    template <class T>
    Ptr<T> make(const char* picture) {
        Ptr<T> s = T::create();
        s->setTexture(director->getTextureCache()->addImage(picture));
        return s;
    }
    // Flattens all corners of the frame into one list in drawing order, which serves as a
    // fingerprint for comparing two runs.
    std::vector<float> corners() {
        std::vector<float> out;
        for (const QuadCommand& c : frameCommands())
            for (const Vec2& p : c.corners) {
                out.push_back(p.x);
                out.push_back(p.y);
            }
        return out;
    }
    Ptr<engine::Scene> scene;
};

TEST_F(ParticlesTest, EmittersSitAboveTheScreenAndFillUpToTheirCap) {
    engine::Size vis = director->getVisibleSize();
    auto snow = make<ParticleSnow>("Weather/snow.png");
    auto rain = make<ParticleRain>("Weather/rain1.png");
    for (ParticleSystem* s :
         {static_cast<ParticleSystem*>(snow), static_cast<ParticleSystem*>(rain)}) {
        // Emitters sit 10 above the top edge. The spread of half the width to either side covers x
        // from 0 to the full width.
        EXPECT_EQ(s->getPosition(), Vec2(vis.width / 2, vis.height + 10));
        EXPECT_EQ(s->getPosVar(), Vec2(vis.width / 2, 0));
    }
    scene->addChild(snow);
    runSeconds(5);
    // About rate x time, none lost yet: the flakes live longer than that.
    EXPECT_NEAR(snow->getParticleCount(), snow->getEmissionRate() * 5, 2);
    scene->addChild(rain);
    // A minute is long enough for births and deaths to settle, after which the count must lie
    // between three quarters of the cap and the cap.
    runSeconds(60);
    EXPECT_LE(snow->getParticleCount(), snow->getTotalParticles());
    EXPECT_GT(snow->getParticleCount(), snow->getTotalParticles() * 3 / 4);
    EXPECT_LE(rain->getParticleCount(), rain->getTotalParticles());
    EXPECT_GT(rain->getParticleCount(), rain->getTotalParticles() * 3 / 4);

    for (const QuadCommand& c : frameCommands()) {
        EXPECT_EQ(c.blend, engine::BlendMode::Additive);
        ASSERT_NE(c.texture, nullptr);
        // Across the screen's width (slanting a little), never above the emitter.
        EXPECT_GT(c.corners[0].x, -100);
        EXPECT_LT(c.corners[0].x, vis.width + 100);
        EXPECT_LT(c.corners[0].y, vis.height + 20);
        // Corner 0 is the bottom left, 1 the bottom right and 2 the top left, so these differences
        // are width and height.
        float w = c.corners[1].x - c.corners[0].x, h = c.corners[2].y - c.corners[0].y;
        // Quads keep their picture's shape: square flakes, streaks four times as tall.
        float shape = c.texture->getPixelsHigh() == 48 ? 4.0f : 1.0f;
        EXPECT_NEAR(h, w * shape, 1e-3);
    }
}

TEST_F(ParticlesTest, ParticlesFallAndDieWhenEmissionStops) {
    auto rain = make<ParticleRain>("Weather/rain1.png");
    scene->addChild(rain);
    runSeconds(1);
    ASSERT_GT(rain->getParticleCount(), 0);
    // The first command must be the same drop in both frames, or the two heights could not be
    // compared.
    float before = frameCommands()[0].corners[0].y;
    runFrames(1);
    float after = frameCommands()[0].corners[0].y;
    EXPECT_LT(after, before);  // the oldest drop moved down
    // A rate of 0 stops new drops, while those in the air live out their time.
    rain->setEmissionRate(0);
    runSeconds(2.2);  // longer than the longest life
    EXPECT_EQ(rain->getParticleCount(), 0);
}

TEST_F(ParticlesTest, SameSeedSameWeatherAndTheSharedGeneratorIsUntouched) {
    // The cast to a reference throws if the director uses another kind of generator.
    auto& shared = dynamic_cast<engine::Rand48&>(engine::Director::getInstance()->getRandom());
    shared.srand48(1234);
    // Compared again after both runs: one number drawn from the shared generator would change it.
    uint64_t state = shared.getState();

    auto a = make<ParticleSnow>("Weather/snow.png");
    scene->addChild(a);
    runSeconds(3);
    std::vector<float> first = corners();
    // Removed so that the next frames hold the second emitter's flakes alone.
    a->removeFromParent();

    auto b = make<ParticleSnow>("Weather/snow.png");
    scene->addChild(b);
    runSeconds(3);
    // Exact float equality is intended: the same starting seed and the same frame steps must
    // repeat each operation.
    EXPECT_EQ(corners(), first);
    // Two empty lists would also be equal, so this shows that something was drawn.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(shared.getState(), state);

    // A new seed clears the living flakes and starts over. After the same three seconds, any
    // difference comes from the seed.
    b->setSeed(99);
    EXPECT_EQ(b->getParticleCount(), 0);
    runSeconds(3);
    EXPECT_NE(corners(), first);
}

TEST_F(ParticlesTest, OffStageNothingMoves) {
    auto snow = make<ParticleSnow>("Weather/snow.png");
    runSeconds(1);
    EXPECT_EQ(snow->getParticleCount(), 0);
    scene->addChild(snow);
    runSeconds(1);
    int count = snow->getParticleCount();
    // Off stage the flakes are kept but neither age nor multiply, and the count grows again from
    // there once the emitter is back.
    snow->removeFromParentAndCleanup(false);
    runSeconds(1);
    EXPECT_EQ(snow->getParticleCount(), count);
    scene->addChild(snow);
    runSeconds(1);
    EXPECT_GT(snow->getParticleCount(), count);
}

}  // namespace
}  // namespace nodestest
