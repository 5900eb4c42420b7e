// LevelCard: the picture of one unlocked level on the level atlas.
#pragma once

#include "engine/base/ref.h"
#include "engine/nodes/sprite.h"

namespace game {

// A sprite showing the enemy race of the level's stage, or the stage's boss on
// its twelfth level, for the stored current topic.
class LevelCard : public engine::Sprite {
  public:
    // A card for level 1 … 48, or null when it cannot be made.
    static engine::Ptr<LevelCard> create(int level);
    const char* getClassName() const override { return "LevelCard"; }

    bool initWithPlayerType(int level);
    ~LevelCard() override;

  protected:
    LevelCard();
};

}  // namespace game
