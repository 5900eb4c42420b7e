// Particle systems: emission along the top edge, gravity, colour fade, additive quads.
#include "engine/nodes/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/platform/portable_math.h"
#include "engine/render/render_queue.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// Working in float lets the end value be below the start: 230 to 120 at t = 0.5 gives 175.
uint8_t lerp(uint8_t a, uint8_t b, float t) {
    return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t));
}

// Multiplies two channels as fractions of 255; adding 127 rounds to nearest. 255 leaves the other
// value unchanged, and 200 with 128 gives 100.
uint8_t mul(uint8_t a, uint8_t b) {
    return uint8_t((unsigned(a) * unsigned(b) + 127) / 255);
}

}  // namespace

ParticleSystem::ParticleSystem() {
    anchor = Vec2(0, 0);
}

void ParticleSystem::setTexture(Texture2D* t) {
    texture = Ptr(t);
}

void ParticleSystem::setSeed(unsigned s) {
    seed = s;
    // Live particles and the birth fraction go too, so nothing from the old sequence carries over
    // into the new one.
    particles.clear();
    emitCounter = 0;
}

// A 32-bit linear congruential step of the system's own state.
float ParticleSystem::random01() {
    seed = seed * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result can be 0 but
    // never reaches 1.
    return float(seed >> 8) / 16777216.0f;
}

float ParticleSystem::randomMinus1To1() {
    return random01() * 2 - 1;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // The check keeps a second entry from scheduling the update again.
    if (!updateScheduled) scheduleUpdate();
}

void ParticleSystem::emit() {
    Particle p;
    // Positions are in the node's own space, within posVar either side of its origin, so moving
    // the node moves particles already in flight.
    p.pos = Vec2(posVar.x * randomMinus1To1(), posVar.y * randomMinus1To1());
    float a = angle + angleVar * randomMinus1To1();
    float s = speed + speedVar * randomMinus1To1();
    p.dir = Vec2(cosDegrees(a) * s, sinDegrees(a) * s);
    p.size = std::max(0.0f, startSize + startSizeVar * randomMinus1To1());
    // The lower limit keeps the total above zero, because draw divides by it.
    p.total = std::max(0.01f, life + lifeVar * randomMinus1To1());
    p.life = p.total;
    p.rotation = 0;
    particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (dt <= 0) return;
    // Age and move first, so a particle born this step starts where it was emitted.
    for (size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle fills the gap and i stays put, so the moved one is aged in this
            // same step. The order of the list is not kept.
            particles[i] = particles.back();
            particles.pop_back();
            continue;
        }
        p.dir = p.dir + gravity * dt;
        p.pos = p.pos + p.dir * dt;
        ++i;
    }
    // With no emission rate, births stop but living particles still age and die out.
    if (emissionRate <= 0) return;
    // The fraction carries over between steps. At 21.4 births a second and 60 steps a second, each
    // step adds about 0.36, so the first birth comes on the third step.
    emitCounter += emissionRate * dt;
    while (emitCounter >= 1) {
        emitCounter -= 1;
        if (int(particles.size()) < totalParticles) emit();
    }
    // A full system does not save up births for later.
    emitCounter = std::min(emitCounter, 1.0f);
}

void ParticleSystem::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    if (particles.empty()) return;
    float aspect = 1;  // height over width of the picture
    Rect texRect;
    if (texture && texture->getPixelsWide() > 0) {
        // The particle size is the quad's width; a 64 by 128 texture gives aspect 2, so size 10 is
        // drawn 10 wide and 20 high. Without a texture the quad is square.
        aspect = float(texture->getPixelsHigh()) / float(texture->getPixelsWide());
        texRect = Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    }
    for (const Particle& p : particles) {
        if (p.size <= 0) continue;
        float hw = p.size / 2, hh = p.size * aspect / 2;
        // Runs from 0 at birth towards 1; update has already removed particles whose life ran out,
        // so it stays in the range lerp needs.
        float t = 1 - p.life / p.total;
        QuadCommand c;
        c.globalZ = globalZ;
        c.texture = texture.get();
        c.texRect = texRect;
        c.corners[0] = nodeToWorld.apply({p.pos.x - hw, p.pos.y - hh});
        c.corners[1] = nodeToWorld.apply({p.pos.x + hw, p.pos.y - hh});
        c.corners[2] = nodeToWorld.apply({p.pos.x - hw, p.pos.y + hh});
        c.corners[3] = nodeToWorld.apply({p.pos.x + hw, p.pos.y + hh});
        c.color = {mul(lerp(startColor.r, endColor.r, t), displayedColor.r),
                   mul(lerp(startColor.g, endColor.g, t), displayedColor.g),
                   mul(lerp(startColor.b, endColor.b, t), displayedColor.b),
                   mul(lerp(startColor.a, endColor.a, t), displayedOpacity)};
        c.blend = BlendMode::Additive;
        queue.add(c);
    }
}

namespace {

// Emitters sit just above the visible area and span its width.
void placeAlongTop(ParticleSystem& s) {
    Director* d = Director::getInstance();
    Size vis = d->getVisibleSize();
    Vec2 origin = d->getVisibleOrigin();
    s.setPosition(origin.x + vis.width / 2, origin.y + vis.height + 10);
    // The variation goes both ways, so half the width covers it all: for a width of 960, 480
    // either side of the middle. This is measured once, at construction.
    s.setPosVar(Vec2(vis.width / 2, 0));
}

}  // namespace

// Slow flakes that drift a little sideways and take most of their life to reach the bottom.
ParticleSnow::ParticleSnow() {
    placeAlongTop(*this);
    totalParticles = 300;
    life = 14;
    lifeVar = 3;
    speed = 5;
    speedVar = 1;
    angle = -90;
    angleVar = 10;
    gravity = Vec2(0, -8);
    startSize = 10;
    startSizeVar = 5;
    // Capacity over mean life makes births balance deaths near the limit: 300 / 14 is about 21.4 a
    // second. It is computed once, so changing either value later leaves the rate as it is.
    emissionRate = float(totalParticles) / life;
    startColor = {255, 255, 255, 230};
    endColor = {255, 255, 255, 120};
}

Ptr<ParticleSnow> ParticleSnow::create() {
    return Ptr<ParticleSnow>(new ParticleSnow());
}

// Fast thin streaks, slightly slanted by the wind.
ParticleRain::ParticleRain() {
    placeAlongTop(*this);
    totalParticles = 500;
    life = 1.8f;
    lifeVar = 0.3f;
    speed = 500;
    speedVar = 30;
    // Straight down is -90, so -93 leans left at about 26 units a second; the rightward gravity of
    // 5 takes back about 9 of that over a 1.8 second life.
    angle = -93;
    angleVar = 2;
    gravity = Vec2(5, -10);
    startSize = 4;
    startSizeVar = 1;
    emissionRate = float(totalParticles) / life;
    startColor = {200, 220, 255, 200};
    endColor = {200, 220, 255, 100};
}

Ptr<ParticleRain> ParticleRain::create() {
    return Ptr<ParticleRain>(new ParticleRain());
}

}  // namespace engine
