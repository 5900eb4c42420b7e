// SnakeNode, every object on the snake board, and Shake, the jitter action.
#pragma once

#include <string>

#include "engine/actions/actions.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"

namespace game {

// The head, a body segment, a pickup, an enemy or a boss. The node itself draws
// nothing: its picture is a child sprite scaled to 90 % of a cell, and enemies
// and valued pickups carry their number in the picture's lower-right corner.
class SnakeNode : public engine::Sprite {
  public:
    // Null when the sprite cannot be built.
    static engine::Ptr<SnakeNode> create(int topic, int kind, int value);
    ~SnakeNode() override;
    const char* getClassName() const override { return "SnakeNode"; }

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
    bool init(int topic, int kind, int value);
};

// A float in [min, max) from the process-wide generator.
float fgRangeRand(float min, float max);

// Jitters its target around the place it had when started and puts it back
// when stopped.
class Shake : public engine::ActionInterval {
  public:
    static engine::Ptr<Shake> create(float duration, float strength);
    static engine::Ptr<Shake> create(float duration, float strengthX, float strengthY);
    Shake* clone() const override;
    Shake* reverse() const;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    Shake() = default;
    float strengthX = 0, strengthY = 0;
    engine::Vec2 origin;
};

}  // namespace game
