// Particle systems: falling snow and rain over the screen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/node.h"

namespace engine {

class Texture2D;

// A point emitter along the top edge (position is the emitter's centre; posVar
// its spread). Particles live, move under gravity and fade; drawn additively
// from one small texture.
class ParticleSystem : public Node {
  public:
    const char* getClassName() const override { return "ParticleSystem"; }
    void setTexture(Texture2D* t);
    void setPosVar(Vec2 v) { posVar = v; }
    Vec2 getPosVar() const { return posVar; }
    void setLife(float l) { life = l; }
    void setLifeVar(float l) { lifeVar = l; }
    void setEmissionRate(float r) { emissionRate = r; }
    float getEmissionRate() const { return emissionRate; }
    void setSpeed(float s) { speed = s; }
    void setSpeedVar(float s) { speedVar = s; }
    void setGravity(Vec2 g) { gravity = g; }
    void setAngle(float a) { angle = a; }
    void setAngleVar(float a) { angleVar = a; }
    void setStartSize(float s) { startSize = s; }
    void setStartSizeVar(float s) { startSizeVar = s; }
    void setTotalParticles(int n) { totalParticles = n; }
    int getTotalParticles() const { return totalParticles; }
    int getParticleCount() const { return int(particles.size()); }
    // The systems draw from their own generator, never from the game's shared
    // one, so that weather does not change the game's draws. Reseeding empties
    // the system.
    void setSeed(unsigned s);
    void setStartColor(const Color4B& c) { startColor = c; }
    void setEndColor(const Color4B& c) { endColor = c; }
    void update(float dt) override;
    void onEnter() override;
    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

  protected:
    ParticleSystem();
    float random01();         // [0, 1)
    float randomMinus1To1();  // [-1, 1)
    void emit();
    struct Particle {
        Vec2 pos, dir;
        float size, life, total;
        float rotation;
    };
    std::vector<Particle> particles;
    Ptr<Texture2D> texture;
    Vec2 posVar, gravity;
    float life = 4, lifeVar = 1, emissionRate = 10, speed = 100, speedVar = 30;
    float angle = -90, angleVar = 5, startSize = 10, startSizeVar = 5;
    int totalParticles = 200;
    float emitCounter = 0;
    unsigned seed = 1;
    Color4B startColor{255, 255, 255, 255}, endColor{255, 255, 255, 0};
};

class ParticleSnow : public ParticleSystem {
  public:
    static Ptr<ParticleSnow> create();
    const char* getClassName() const override { return "ParticleSnow"; }

  protected:
    ParticleSnow();
};

class ParticleRain : public ParticleSystem {
  public:
    static Ptr<ParticleRain> create();
    const char* getClassName() const override { return "ParticleRain"; }

  protected:
    ParticleRain();
};

}  // namespace engine
