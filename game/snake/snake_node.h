// SnakeNode: every object on the snake board.
#pragma once

#include <string>

#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "game/snake/board_state.h"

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
    // Shows number() again after a change.
    void updateRandomDigits();

    // The kind code it was made with, and its race (0: none).
    int kind() const { return kindCode; }
    int race() const { return raceID; }
    // Its cell and heading as the rules see them; the picture may still be on its way there.
    const snake::Piece& piece() const { return place; }
    int column() const { return place.column; }
    int row() const { return place.row; }
    int direction() const { return place.heading; }
    // The cell and heading the rules give it; the caller moves the node there.
    void setPiece(const snake::Piece& to) { place = to; }
    void turnTo(int heading) { place.heading = heading; }
    float cellWidth() const { return cellW; }

    // Its number: the strength of an enemy or boss, the worth of a soldier pickup.
    int number() const { return random; }
    // The label keeps the old number until updateRandomDigits.
    void setNumber(int n) { random = n; }
    // The strength figure of the last hit on it, which an undead rises with.
    int lastHitPower() const { return hitPower; }
    void rememberHit(int power) { hitPower = power; }
    // An undead rises with a new strength, shown at once; the hit is spent.
    void rise(int strength);

    // A body segment's own counter (nothing on other nodes).
    void showCounter(int amount);
    void hideCounter();

    // Its picture and labels, for what looks at the board.
    const engine::Sprite* picture() const { return shownPicture; }
    const engine::Label* numberLabel() const { return randomDigits; }
    const engine::Label* counterLabel() const { return counterDigits; }

  private:
    SnakeNode() = default;
    bool init(int topic, int kind, int value, const ScreenContext& context);

    int kindCode = 0;
    snake::Piece place;
    float cellW = 0;
    int random = 0;
    int raceID = 0;
    int hitPower = 0;
    engine::Sprite* shownPicture = nullptr;
    engine::Label* randomDigits = nullptr;   // only when the number is not 0 at creation
    engine::Label* counterDigits = nullptr;  // body segments only
};

}  // namespace game
