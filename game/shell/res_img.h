// The image catalog: the board-tile atlas loaded once at start-up.
#pragma once

namespace game {

// Puts the frames of the board-tile atlas ("block_white.png" and the rest)
// into the engine's sprite-frame cache. No state of its own.
class ResImg {
  public:
    static ResImg* getInstance();
    void prepare();

  private:
    ResImg() = default;
};

}  // namespace game
