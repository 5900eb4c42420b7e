// The image catalog: loads the board-tile atlas.
#include "game/shell/res_img.h"

#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/director.h"
#include "game/shell/game_world.h"

namespace game {

ResImg* ResImg::getInstance() {
    return &GameWorld::running().resImg();
}

void ResImg::prepare() {
    director.getSpriteFrameCache()->addSpriteFramesWithFile("eatSnakeImg/blocks.plist");
}

}  // namespace game
