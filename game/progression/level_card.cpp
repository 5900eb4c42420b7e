// LevelCard: picks the race or boss picture of a level and shows it.
#include "game/progression/level_card.h"

#include "engine/assets/sprite_frame.h"
#include "engine/render/gl_program.h"
#include "engine/render/texture.h"
#include "game/progression/progression_rules.h"
#include "game/shell/store_keys.h"

namespace game {

// Turns a level number and the stored topic into a sprite's texture. create builds the object,
// then initWithPlayerType checks the level before looking up a picture, and a failure there makes
// create return null.
LevelCard::~LevelCard() = default;

engine::Ptr<LevelCard> LevelCard::create(Store store, int level) {
    engine::Ptr<LevelCard> card(new LevelCard());
    if (!card->initWithPlayerType(store, level)) return nullptr;
    return card;
}

bool LevelCard::initWithPlayerType(Store store, int level) {
    if (level < 1 || level > progression::kLevelsPerTopic) return false;
    const int topic = progression::topicInRange(store.topicID());
    const std::string picture = progression::cardPicture(topic, level);
    // An empty picture name counts as failure, so no card without a texture is handed out.
    if (picture.empty()) return false;
    setTexture(picture);
    return true;
}

}  // namespace game
