// The table of board objects and the lookups the spawner, the nodes and the hit handler share.
#include "game/snake/board_objects.h"

#include "game/shell/text_format.h"

namespace game::snake {

namespace {

constexpr const char* kUp = kArrowUpPicture;
constexpr const char* kDown = kArrowDownPicture;

// clang-format off
constexpr BoardKind kTable[] = {
    // kind  effect              amount spread look              picture                                badge  expires
    {1,  Effect::None,       0,  0,  Look::TopicHead, "eatSnakeImg/spHead%d_1.png",       nullptr, true},
    {2,  Effect::None,       0,  0,  Look::TopicHead, "eatSnakeImg/spHead%d_3.png",       nullptr, true},
    {3,  Effect::Soldiers,   10, 0,  Look::Picture,   "eatSnakeImg/res2.png",             nullptr, true},
    {4,  Effect::Soldiers,   30, 0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles4.png",  nullptr, true},
    {5,  Effect::Gold,       10, 0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles5.png",  nullptr, true},
    {6,  Effect::Gold,       30, 0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles6.png",  nullptr, true},
    {7,  Effect::StageEnemy, 7,  7,  Look::Picture,   "eatSnakeImg/snakeNodeFiles7.png",  nullptr, true},
    {8,  Effect::StageEnemy, 20, 20, Look::Picture,   "eatSnakeImg/snakeNodeFiles8.png",  nullptr, true},
    {9,  Effect::Trap,       0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles9.png",  nullptr, true},
    {10, Effect::SpeedUp,    0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles10.png", nullptr, true},
    {11, Effect::Faint,      0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles11.png", nullptr, true},
    {12, Effect::Confusion,  0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles12.png", nullptr, true},
    {13, Effect::None,       0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles13.png", nullptr, true},
    {14, Effect::Hide,       0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles14.png", nullptr, true},
    {15, Effect::TurnLeft,   0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles15.png", nullptr, true},
    {16, Effect::TurnRight,  0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles16.png", nullptr, true},
    {17, Effect::AddTime,    0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles17.png", kUp,     true},
    {18, Effect::SubTime,    0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles17.png", kDown,   true},
    {19, Effect::Enemy,      0,  0,  Look::Champion,  nullptr,                            nullptr, true},
    {20, Effect::Enemy,      0,  0,  Look::Champion,  nullptr,                            nullptr, true},
    {21, Effect::Enemy,      0,  0,  Look::Champion,  nullptr,                            nullptr, true},
    // Gold 100 and the unused kind 22 borrow the pictures of other pieces.
    {22, Effect::None,       0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles3.png",  nullptr, true},
    {23, Effect::Gold,       100, 0, Look::Picture,   "eatSnakeImg/snakeNodeFiles7.png",  nullptr, true},
    {50, Effect::Enemy,      0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles50.png", nullptr, true},
    {51, Effect::Enemy,      0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles51.png", nullptr, true},
    {52, Effect::Enemy,      0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles52.png", nullptr, true},
    {53, Effect::Enemy,      0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles53.png", nullptr, true},
    {54, Effect::Enemy,      0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles54.png", nullptr, true},
    {55, Effect::Enemy,      0,  0,  Look::Picture,   "eatSnakeImg/snakeNodeFiles55.png", nullptr, true},
};
// clang-format on

// Every boss kind shares this row.
constexpr BoardKind kBoss = {kFirstBossKind, Effect::Boss, 0,       0,
                             Look::Boss,     nullptr,      nullptr, false};

}  // namespace

// Bosses are answered before the table is searched, and they share one row, so the kind in that
// row is 1001 whichever boss was asked for. Other numbers are looked up one by one; those in the
// gaps, such as 24 to 49, give null, which callers must test.
const BoardKind* boardKind(int kind) {
    if (kind >= kFirstBossKind) return &kBoss;
    for (const BoardKind& row : kTable)
        if (row.kind == kind) return &row;
    return nullptr;
}

// Tag 9107 is kind 17, the time gain. A negative tag is answered at once, without being turned
// into a kind.
const BoardKind* boardKindOfTag(int tag) {
    return tag < 0 ? nullptr : boardKind(kindOfTag(tag));
}

// True for kinds 19 to 21 and 50 to 55, that is tags 9109 to 9111 and 9140 to 9145. Kinds 7 and 8
// have the effect StageEnemy and do not count.
bool isEnemyTag(int tag) {
    const BoardKind* row = boardKindOfTag(tag);
    return row && row->effect == Effect::Enemy;
}

// Compares the tag alone: the first boss tag is 1001 + 9090 = 10091, and there is no upper limit.
bool isBossTag(int tag) {
    return tag >= kFirstBossTag;
}

bool isFoeTag(int tag) {
    return isEnemyTag(tag) || isBossTag(tag);
}

// A kind without a row expires like an ordinary piece; the boss row is the one that says false.
bool expires(int kind) {
    const BoardKind* row = boardKind(kind);
    return row ? row->expires : true;
}

// A kind without a row still gets a file name made from its number, so 30 gives
// "eatSnakeImg/snakeNodeFiles30.png".
std::string pictureOfKind(int kind, int topic) {
    const BoardKind* row = boardKind(kind);
    if (!row) return formatText("eatSnakeImg/snakeNodeFiles%d.png", kind);
    switch (row->look) {
        case Look::TopicHead:
            // The row's picture serves as the printf pattern here, so a TopicHead row must hold
            // exactly one %d. Kind 2 in topic 4 gives "eatSnakeImg/spHead4_3.png".
            return formatText(row->picture, topic);
        case Look::Boss:
            // Uses the kind passed in, because the shared row would name boss 1001 for every boss.
            return formatText("eatSnakeImg/boss/boss_%d.png", kind);
        case Look::Champion:
            // Champion rows have a null picture, which must not reach the conversion to
            // std::string at the end. The caller gets an empty name and has to choose the look
            // itself.
            return {};
        case Look::Picture:
            break;
    }
    // Reached by Look::Picture rows alone, so each of those needs a picture that is not null.
    return row->picture;
}

}  // namespace game::snake
