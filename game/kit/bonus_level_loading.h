// BonusLevelLoading: the short screen a reward level opens with, drawing a prize or a trap.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/scene.h"
#include "game/shell/draw_layers.h"
#include "game/shell/game_session.h"
#include "game/shell/screen_context.h"

namespace engine {
class Random;
}

namespace game {

class TorvinFunc;

// The ten outcomes of the bonus draw on the held gold and soldiers.
namespace bonus {
constexpr int kOutcomes = 10;
struct Held {
    int32_t gold = 0;
    int32_t soldiers = 0;
};
// 1 … 10 from one draw of the generator.
int outcomeFromDraw(int32_t draw);
// Outcomes 1 … 8 are prizes, 9 and 10 traps.
bool isPrize(int outcome);
// 1–4 add 200, 500, 1000, 2000 gold; 5–8 add 100, 200, 500, 1000 soldiers
// (saturating); 9 and 10 keep 90 % and 80 % of both, truncated.
Held apply(int outcome, Held held);
}  // namespace bonus

// Draws one outcome when it is built, stores it on the held resources at once,
// shows its picture (with a turning light behind a prize), plays its sound and
// blinks its text, and starts the next snake level 4 s later. Takes no input.
class BonusLevelLoading : public engine::Layer {
  public:
    // An empty scene with this layer; the draw comes from the context's
    // generator, reseeded with the wall clock's whole seconds.
    static engine::Ptr<engine::Scene> createScene(const ScreenContext& context);
    static engine::Ptr<BonusLevelLoading> create(const ScreenContext& context);
    const char* getClassName() const override { return "BonusLevelLoading"; }

    void playBonusLevelEff(float dt);
    void playTrapLevelEff(float dt);
    void showBonusLevel(float dt);

    int getOutcome() const { return outcome; }

    static constexpr int kZKit = layers::kZFront;
    static constexpr float kSoundDelay = 0.8f;
    static constexpr float kNextLevelDelay = 4.0f;

  private:
    explicit BonusLevelLoading(const ScreenContext& c) : context(c), session(c.session) {}
    bool init(engine::Random& random);

    const ScreenContext context;
    GameSession& session;
    TorvinFunc* kit = nullptr;
    int outcome = 1;
};

}  // namespace game
