// What the engine is told about this game at start-up: the data folder's name and the fonts.
#pragma once

namespace game {

// The folder of the saved settings under the user's data directory.
inline constexpr const char* kDataFolderName = "serpent-legion";

// The game's two text fonts: the bitmap font of English text and the
// TrueType font of Chinese text (which carries Latin letters too).
inline constexpr const char* kEnglishFont = "fonts/boundsTestFont.fnt";
inline constexpr const char* kChineseFont = "fonts/fzFont.ttf";

// Gives the engine the game's fonts: the Chinese font, then the Latin one, for
// characters a label's own font lacks, and the map from system font names to
// the bundled fonts. The app calls it once before the first label; so does
// every test that draws the game's labels.
void configureEngineForGame();

}  // namespace game
