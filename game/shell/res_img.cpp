// The image catalog: loads the board-tile atlas.
#include "game/shell/res_img.h"

#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/director.h"

namespace game {

ResImg* ResImg::getInstance() {
    static ResImg* instance = new ResImg();
    return instance;
}

void ResImg::prepare() {
    engine::Director::getInstance()->getSpriteFrameCache()->addSpriteFramesWithFile(
        "eatSnakeImg/blocks.plist");
}

}  // namespace game
