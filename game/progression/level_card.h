// LevelCard: the picture of one unlocked level on the level atlas.
#pragma once

#include "engine/base/ref.h"
#include "engine/nodes/sprite.h"
#include "game/shell/store_keys.h"

namespace game {

// A sprite showing the enemy race of the level's stage, or the stage's boss on
// its twelfth level, for the current topic stored in the given store.
class LevelCard : public engine::Sprite {
  public:
    // A card for level 1 … 48, or null when it cannot be made.
    static engine::Ptr<LevelCard> create(Store store, int level);
    const char* getClassName() const override { return "LevelCard"; }

    // The topic is read from the store now; the card keeps no hold on it.
    bool initWithPlayerType(Store store, int level);
    ~LevelCard() override;

  protected:
    LevelCard() = default;
};

}  // namespace game
