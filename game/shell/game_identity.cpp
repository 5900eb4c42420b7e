// The game's names handed to the engine at start-up.
#include "game/shell/game_identity.h"

#include "engine/nodes/label.h"

namespace game {

void configureEngineForGame() {
    engine::Label::setFallbackFonts({kChineseFont, "fonts/DejaVuSans.ttf"});
    engine::Label::setSystemFontMap("fonts/system-fonts.txt");
}

}  // namespace game
