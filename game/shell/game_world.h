// The running game the app owns, kept by its director beside the services.
#pragma once

#include <optional>

#include "game/services/app_services.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/navigation.h"
#include "game/shell/res_audio.h"
#include "game/shell/res_img.h"
#include "game/shell/text_tables.h"

namespace game {

// The game's own navigation, or the one a test put in its place: screens keep
// a reference to this router, so a replacement made after they were built
// still takes effect.
class NavigationRouter : public Navigation {
  public:
    void replaceWith(Navigation* other) { replaced = other; }
    void goToSelfScene(GameID id) override;
    void goToBackScene(GameID id) override;
    void goToPauseScene(GameID id) override;
    void goBonusLevelLoadingScene() override;
    void goGameEatSnakeScene() override;

  private:
    Navigation* replaced = nullptr;
};

// What the app hands the game: the screen table, navigation, the session (a
// stand-in until one is installed), the sound and image catalogs and the text
// tables, kept by the director the app built, so that a new director (each
// test) starts with nothing installed. The static helpers called with nothing
// in hand (navigation, the catalogs) reach it through running().
class GameWorld : public AppServices {
  public:
    explicit GameWorld(engine::Director& director);

    // The world the director keeps; made on first use, taking over the
    // services made before it.
    static GameWorld& of(engine::Director& director);
    // The world of the one director.
    static GameWorld& running();

    // The running game from now on: this generator and session, the table as it is then.
    void use(engine::Random& random, GameSession& session);
    const ScreenContext& getContext() const { return *context; }
    ScreenTable& screenTable() { return table; }
    NavigationRouter& router() { return navigation; }
    ResAudio& resAudio() { return audio; }
    ResImg& resImg() { return images; }

  private:
    // Before any install (a tool that builds one scene by hand) the
    // director's generator and this session stand in, so nothing reads
    // through a null pointer.
    GameSession fallbackSession;
    ScreenTable table;
    NavigationRouter navigation;
    ResAudio audio;
    ResImg images;
    TextTables texts;
    std::optional<ScreenContext> context;
};

}  // namespace game
