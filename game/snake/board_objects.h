// The snake board's objects as one table: kind, tag, picture, effect on a hit and life span.
#pragma once

#include <string>

namespace game::snake {

// A board object's tag is its kind + 9090; a boss is any kind from 1001 up.
constexpr int kTagOffset = 9090;
constexpr int tagOfKind(int kind) {
    return kind + kTagOffset;
}
constexpr int kindOfTag(int tag) {
    return tag - kTagOffset;
}
constexpr int kFirstBossKind = 1001;
constexpr int kFirstBossTag = tagOfKind(kFirstBossKind);

// The kinds the level names in its code; the rest appear only in the table
// and in the spawn draw.
enum KindId : int {
    kKindHead = 1,
    kKindBody = 2,
    kKindSoldier = 3,
    kKindAddTime = 17,
    kKindSubTime = 18,
};

// The arrows of the time pickups, also shown in the tips of gains and losses.
inline constexpr const char* kArrowUpPicture = "eatSnakeImg/num_Up.png";
inline constexpr const char* kArrowDownPicture = "eatSnakeImg/num_Down.png";

// What running into an object does.
enum class Effect {
    None,        // nothing: the object stays
    Soldiers,    // + amount soldiers (or the number the pickup shows)
    Gold,        // + amount gold, with the gold bonus
    Trap,        // halves gold and soldiers
    SpeedUp,     // the tick a tenth of a second shorter
    Faint,       // the snake stands still for a while
    Confusion,   // steering turned for a while
    Hide,        // doubles or halves gold and soldiers
    TurnLeft,    // turns the head
    TurnRight,   // turns the head
    AddTime,     // + 10 % of the time bar
    SubTime,     // − 10 % of the time bar
    Enemy,       // a fight: enemy soldier or champion
    Boss,        // a fight with the stage boss
    StageEnemy,  // never on the board: the spawner puts the stage's enemy in its place
};

// How the picture is chosen.
enum class Look {
    Picture,    // the file in `picture`
    TopicHead,  // `picture` is a pattern taking the topic
    Champion,   // one of five looks, drawn at creation
    Boss,       // "eatSnakeImg/boss/boss_<kind>.png"
};

struct BoardKind {
    int kind;
    Effect effect;
    // Soldiers or gold a pickup gives; for a stage enemy its lowest strength.
    int amount;
    // A stage enemy's strength is amount + draw % spread.
    int spread;
    Look look;
    const char* picture;
    // Arrow drawn in the picture's lower-right corner, or null.
    const char* badge;
    // Blinks away after its life span; a boss stays until beaten.
    bool expires;
};

// An expiring object waits kLifeWaitMin + draw % kLifeWaitSpread seconds, then
// blinks for kLifeBlinkSeconds and shrinks away in kLifeFadeSeconds.
constexpr int kLifeWaitMin = 3;
constexpr int kLifeWaitSpread = 8;
constexpr float kLifeBlinkSeconds = 2.0f;
constexpr float kLifeFadeSeconds = 1.0f;

// The row of a kind, null for a kind that has none (it shows the picture of
// its number and does nothing).
const BoardKind* boardKind(int kind);
// The row of an object on the board by its tag; null for one already leaving (tag -1).
const BoardKind* boardKindOfTag(int tag);

// A hit on the object is a fight (enemy soldier, champion or boss).
bool isFoeTag(int tag);
// An enemy soldier or champion, not a boss.
bool isEnemyTag(int tag);
bool isBossTag(int tag);
// Whether an object of this kind runs out after its life span.
bool expires(int kind);

// The picture of a kind in a topic; a champion's look is drawn instead.
std::string pictureOfKind(int kind, int topic);

}  // namespace game::snake
