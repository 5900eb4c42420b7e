// SnakeNode: every object on the snake board.
#pragma once

#include <string>

#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"

namespace game {

struct ScreenContext;

// The head, a body segment, a pickup, an enemy or a boss. The node itself draws
// nothing: its picture is a child sprite scaled to 90 % of a cell, and enemies
// and valued pickups carry their number in the picture's lower-right corner.
class SnakeNode : public engine::Sprite {
  public:
    // Null when the sprite cannot be built. The cell comes from the window and the
    // stored second skill; a champion draws its look and strength from the
    // context's generator here. The node keeps neither.
    static engine::Ptr<SnakeNode> create(int topic, int kind, int value,
                                         const ScreenContext& context);
    ~SnakeNode() override;
    const char* getClassName() const override { return "SnakeNode"; }

    // Draw order of the numbers on a node: above everything of the board.
    static constexpr int kZDigits = 999999;

    // Stores the cell and centres the node on it.
    void setPositionRC(int column, int row);
    // Shows `random` again after a change.
    void updateRandomDigits();

    int kind = 0;
    int direction = 4;
    int row = 0;
    int column = 0;
    float cellWidth = 0;
    int random = 0;  // strength of an enemy or boss, worth of a soldier pickup
    int raceID = 0;
    int hitPower = 0;  // strength figure of the last hit, for the undead revival
    engine::Sprite* picture = nullptr;
    engine::Label* randomDigits = nullptr;   // only when random ≠ 0 at creation
    engine::Label* counterDigits = nullptr;  // body segments only

  private:
    SnakeNode() = default;
    bool init(int topic, int kind, int value, const ScreenContext& context);
};

}  // namespace game
