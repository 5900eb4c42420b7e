// The image catalog: the board-tile atlas loaded once at start-up.
#pragma once

namespace engine {
class Director;
}

namespace game {

// Puts the frames of the board-tile atlas ("block_white.png" and the rest)
// into the engine's sprite-frame cache. No state of its own beyond the
// director it loads into; the running game's world owns the one instance.
class ResImg {
  public:
    static ResImg* getInstance();
    void prepare();

  private:
    friend class GameWorld;  // the one owner
    explicit ResImg(engine::Director& d) : director(d) {}
    engine::Director& director;
};

}  // namespace game
