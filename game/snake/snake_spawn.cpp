// Spawning: the free-cell list, the spawn draw, the boss of a boss level and object life spans.
#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/platform/rand48.h"
#include "game/kit/torvin_func.h"
#include "game/snake/eat_snake_scene.h"
#include "game/snake/snake_rules.h"

using engine::Vec2;

namespace game {

// Fills the board with objects and keeps the list of free cells in step with them. addUnUsedPoints
// lists the lower-left corner of each inner cell; newObj then draws how many objects to place and
// of what kind, takes a cell for each out of the list, and starts a life sequence for kinds that
// expire. The removal functions hand a cell back and drop the object from objects, whose size
// helps decide the next pass's count. The list must be built before the first pass; rebuilding it
// later would offer occupied cells again.
void EatSnakeScene::addUnUsedPoints() {
    freeCells.clear();
    freeCells.reserve(200);
    for (int i = 1; i <= grid.cells - 1; ++i) {
        for (int j = 1; j <= grid.cells - 1; ++j) {
            freeCells.emplace_back(i * grid.cellWidth,
                                   j * grid.cellWidth + (grid.y0 - grid.cellWidth));
        }
    }
}

void EatSnakeScene::newObjPT(float) {
    newObj();
}

void EatSnakeScene::newObj() {
    rng.srand48(wallSeconds());
    auto rule = snake::spawnCountRule(int(objects.size()), grid.cells);
    if (rule.modulus == 0) return;
    int count = drawX(rule.modulus) + rule.offset;
    for (int k = 0; k < count; ++k) {
        int d = kit->getDifficultyNumByFactorNum(session.gameLevelNum);
        // For stage 3 and d = 80 the choice is among 10 + 1 + 1 = 12 kinds, so the list's last
        // kind, 21, stays out until stage 4.
        int kind =
            snake::kindForDifficulty(d, terms.stage, [this](int m) { return drawChoice(m); });
        if (int lesson = snake::lessonKind(session.currentTopic, session.gameLevelNum))
            kind = lesson;

        engine::Ptr<SnakeNode> node;
        if (session.gameLevelNum % 12 == 0 && !bossSpawned) {
            auto boss = snake::bossFor(session.currentTopic, terms.stage);
            kind = boss.kind;
            engine::log("boss random==%d", boss.strength);
            node = SnakeNode::create(session.currentTopic, kind, boss.strength, context);
            bossSpawned = true;
        } else {
            int strength = 0;
            const snake::BoardKind* row = snake::boardKind(kind);
            // The strength comes from the drawn kind's row, so it is taken before kind becomes the
            // stage's enemyID, which the tag and life span below then use.
            if (row && row->effect == snake::Effect::StageEnemy) {
                strength = drawX(row->spread) + row->amount;
                kind = terms.enemyID;
            }
            node = SnakeNode::create(session.currentTopic, kind, strength, context);
        }
        if (!node) continue;
        // A full board places nothing rather than stacking objects.
        if (freeCells.empty()) return;
        placeOnFreeCell(node);
        node->setTag(snake::tagOfKind(kind));
        addChild(node);
        objects.push_back(node);
        if (snake::expires(kind)) startLifeSequence(node);
    }
}

void EatSnakeScene::placeOnFreeCell(SnakeNode* node) {
    size_t index = size_t(drawX(int(freeCells.size())));
    Vec2 cell = freeCells[index];
    freeCells.erase(freeCells.begin() + long(index));
    node->setPosition(cell.x + grid.cellWidth / 2, cell.y + grid.cellWidth / 2);
    // The small addend keeps a quotient such as 2.9999998 from truncating to column 2 instead of
    // 3.
    node->setPiece({int(cell.x / grid.cellWidth + 1e-3f), int(cell.y / grid.cellWidth + 1e-3f),
                    node->direction()});
}

void EatSnakeScene::startLifeSequence(SnakeNode* node) {
    int wait = drawX(snake::kLifeWaitSpread) + snake::kLifeWaitMin;
    // The callback has to run before RemoveSelf, while the scene still holds the node: it reads
    // the node's position to free the cell.
    node->runAction(engine::Sequence::create(
        {engine::DelayTime::create(float(wait)), engine::Blink::create(snake::kLifeBlinkSeconds, 4),
         engine::Spawn::create({engine::ScaleTo::create(snake::kLifeFadeSeconds, 0.5f),
                                engine::FadeOut::create(snake::kLifeFadeSeconds)}),
         engine::CallFuncN::create([this](engine::Node* n) { removeAllFactorsWithoutMove(n); }),
         engine::RemoveSelf::create(true)}));
}

namespace {
void eraseObject(std::vector<engine::Ptr<SnakeNode>>& objects, engine::Node* node) {
    objects.erase(
        std::remove_if(objects.begin(), objects.end(),
                       [node](const engine::Ptr<SnakeNode>& o) { return o.get() == node; }),
        objects.end());
}
}  // namespace

void EatSnakeScene::removeAllFactors(engine::Node* node) {
    if (!node) return;
    Vec2 p = node->getPosition();
    freeCells.emplace_back(p.x - grid.cellWidth / 2, p.y - grid.cellWidth / 2 - grid.cellWidth / 2);
    eraseObject(objects, node);
}

void EatSnakeScene::removeAllFactorsWithoutMove(engine::Node* node) {
    if (!node) return;
    Vec2 p = node->getPosition();
    // Undoes placeOnFreeCell's half-cell shift: with 80-wide cells a centre at (120, 140) gives
    // back the corner (80, 100).
    freeCells.emplace_back(p.x - grid.cellWidth / 2, p.y - grid.cellWidth / 2);
    eraseObject(objects, node);
}

}  // namespace game
