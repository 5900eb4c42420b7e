// Steering, the game tick, body moves and length, the board edge and the single level end.
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/platform/log.h"
#include "game/kit/layout.h"
#include "game/kit/torvin_func.h"
#include "game/snake/board_rules.h"
#include "game/snake/eat_snake_scene.h"
#include "game/snake/snake_rules.h"

using engine::Vec2;

namespace game {

namespace {
// Runs one round of the game per tick and turns touches and queued presses into headings.
// gameLogic expires faints and confusions, counts score and missions, takes one queued turn, moves
// the body and then the head, and only then looks at hits, the edge, a bite, the army's size and
// the time. levelOver is tested between these steps, since endLevel stops later ticks but not the
// one running. Nodes carry a logical cell, updated at once, while their pictures glide to it over
// kMoveSeconds.
constexpr float kMoveSeconds = 0.3f;
}  // namespace

bool EatSnakeScene::onSteer(engine::Touch* touch, engine::Event*) {
    started = true;
    // A touch turns the head at once, so waiting turns are dropped; otherwise the next tick would
    // override the touch with an older press.
    queuedTurnCount = 0;
    Vec2 p = convertToNodeSpace(touch->getLocation());
    Vec2 hp = head->getPosition();
    int tc = int(p.x / grid.cellWidth), tr = int(p.y / grid.cellWidth);
    int hc = int(hp.x / grid.cellWidth), hr = int(hp.y / grid.cellWidth);
    // The longer distance wins and a tie goes vertical: from cell (4, 4) a touch at (7, 5) turns
    // right, one at (6, 6) turns up.
    if (std::abs(hr - tr) < std::abs(hc - tc)) {
        head->turnTo(hc < tc ? snake::kRight : snake::kLeft);
    } else {
        head->turnTo(hr < tr ? snake::kUp : snake::kDown);
    }
    return true;
}

void EatSnakeScene::gameLogic(float) {
    if (levelOver) return;
    if (fx.speedUpPending) {
        // The interval is given when the callback is scheduled, so a new one needs the tick
        // scheduled afresh under the same name.
        unschedule("gameLogic");
        fx.tickInterval = snake::quickerTick(fx.tickInterval);
        schedule([this](float dt) { gameLogic(dt); }, fx.tickInterval, "gameLogic");
        fx.speedUpPending = false;
    }
    int64_t now = wallSeconds();
    // Counted in whole seconds: a faint begun at 100 ends on the first tick at 104 or later, since
    // 103 − 100 is not above 3.
    if (fx.fainted && now - fx.faintStart > 3) fx.fainted = false;
    if (fx.confused && now - fx.confusionStart > 5) fx.confused = false;

    scoreUpdate();
    checkMission(4);
    // A tick that ends the level moves and collects nothing more: the head stays
    // where it won, and no pickup tip rises over the results board.
    if (levelOver) return;
    if (!fx.fainted) takeQueuedTurn();
    // Both moves derive from the head's direction and fx, so neither may change between these two
    // calls.
    moveBody();
    checkDir();
    checkHit();
    if (levelOver) return;
    checkOutside();
    if (levelOver) return;
    // Compares stored cells, whereas checkOutside above uses the head's drawn position, which can
    // lag behind.
    if (snake::bitesBody(headPiece(), bodyPieces())) {
        endLevel(TorvinFunc::overGame, kit::LossReason::Body);
        return;
    }
    checkSoldier();
    if (levelOver) return;
    lastBodyLabelUpdate();
    if (timeLeft() <= 0) endLevel(TorvinFunc::overTime, kit::LossReason::Time);
}

void EatSnakeScene::queueTurn(int heading) {
    if (heading < snake::kUp || heading > snake::kRight) return;
    started = true;
    // Pressing the way the head will already go is no new turn: it would only delay the next one.
    int last = queuedTurnCount > 0 ? queuedTurns[size_t(queuedTurnCount - 1)] : head->direction();
    if (heading == last) return;
    // A full queue keeps its length and the newest press replaces the last one: Up, Left and then
    // Right leaves Up, Right.
    if (queuedTurnCount < int(queuedTurns.size())) ++queuedTurnCount;
    queuedTurns[size_t(queuedTurnCount - 1)] = heading;
}

// One turn per tick gives each queued heading its own move, so two quick presses make a two-step
// corner.
void EatSnakeScene::takeQueuedTurn() {
    if (queuedTurnCount == 0) return;
    head->turnTo(queuedTurns[0]);
    queuedTurns[0] = queuedTurns[1];
    --queuedTurnCount;
}

void EatSnakeScene::movePieceNode(SnakeNode* node, const snake::Piece& to) {
    int dc = to.column - node->column(), dr = to.row - node->row();
    if (dc != 0 || dr != 0) {
        node->runAction(engine::MoveBy::create(
            kMoveSeconds, Vec2(float(dc) * grid.cellWidth, float(dr) * grid.cellWidth)));
    }
    node->setPiece(to);
}

void EatSnakeScene::moveBody() {
    if (bodies.empty() || fx.fainted) return;
    std::vector<snake::Piece> body = bodyPieces();
    snake::stepBody(body, snake::headMove(head->direction(), fx));
    for (size_t i = 0; i < bodies.size(); ++i) movePieceNode(bodies[i], body[i]);
}

void EatSnakeScene::checkDir() {
    if (head->direction() == snake::kStill || fx.fainted) return;
    // The stored heading stays; a confusion turns only the move.
    snake::Piece to = headPiece();
    snake::stepPiece(to, snake::headMove(head->direction(), fx));
    movePieceNode(head, to);
}

void EatSnakeScene::checkOutside() {
    if (snake::headOutside(grid, head->getPositionX(), head->getPositionY()))
        endLevel(TorvinFunc::overGame, kit::LossReason::Edge);
}

void EatSnakeScene::checkSoldier() {
    int s = soldiers();
    int p = terms.pointsPerSegment;
    int count = int(bodies.size());
    if (s < 0) {
        setSoldiers(0);
        endLevel(TorvinFunc::overGame, kit::LossReason::Army);
        s = 0;
    }
    // At most one segment is added or removed per call, so a large gain or loss reaches its length
    // over several ticks.
    switch (snake::bodyGrowth(s, p, count)) {
        case snake::Growth::Grow:
            newBody();
            break;
        case snake::Growth::Shrink:
            deleteBody();
            break;
        case snake::Growth::HideFirst:
            if (!bodies.empty()) bodies.front()->setVisible(false);
            break;
        case snake::Growth::Keep:
            break;
    }
    if (soldiers() != 0 && !bodies.empty()) bodies.front()->setVisible(true);
}

// Adds a label without removing an older one, so a caller must first clear kTagTailNumber from a
// segment that has one. In an 80-wide cell a 40-high label is scaled by 80 × 0.25 / 40 = 0.5.
void EatSnakeScene::setTailNumber(SnakeNode* tail, int value) {
    auto label = layout::digitLabel();
    label->setString(std::to_string(value));
    float h = label->getContentSize().height > 0 ? label->getContentSize().height : 31;
    label->setScale(grid.cellWidth * 0.25f / h);
    label->setAnchorPoint(Vec2(1, 0));
    label->setPosition(grid.cellWidth * 0.5f, -grid.cellWidth * 0.5f);
    tail->addChild(label, SnakeNode::kZDigits, kTagTailNumber);
}

void EatSnakeScene::newBody() {
    auto segment = SnakeNode::create(session.currentTopic, snake::kKindBody, 0, context);
    if (!segment) return;
    snake::Piece at = snake::pieceBehind(bodies.empty() ? headPiece() : bodyPieces().back());
    segment->turnTo(at.heading);
    segment->setPositionRC(at.column, at.row);
    addChild(segment, kZBody);
    SnakeNode* previousTail = bodies.empty() ? nullptr : bodies.back().get();
    bodies.push_back(segment);

    int p = terms.pointsPerSegment;
    int s = std::max(0, soldiers());
    segment->hideCounter();
    if (tailLabelShown && previousTail) previousTail->removeChildByTag(kTagTailNumber);
    setTailNumber(segment, s % p);
    tailLabelShown = true;

    if (bodies.size() >= 2) {
        bodyCountersShown = true;
        // The segments ahead of the tail count as full and show p; the tail alone shows a
        // remainder.
        for (size_t i = 0; i + 1 < bodies.size(); ++i) bodies[i]->showCounter(p);
    }
}

void EatSnakeScene::deleteBody() {
    if (bodies.empty()) return;
    bodies.back()->removeFromParent();
    bodies.pop_back();
    if (bodies.empty()) return;
    SnakeNode* tail = bodies.back();
    tail->hideCounter();
    tail->removeChildByTag(kTagTailNumber);
    setTailNumber(tail, std::max(0, soldiers()) % terms.pointsPerSegment);
    tailLabelShown = true;
}

void EatSnakeScene::lastBodyLabelUpdate() {
    if (!tailLabelShown || bodies.empty()) return;
    int p = terms.pointsPerSegment;
    // With p = 10, 23 soldiers show 3 on the tail, and 30 show 10, not 0, because the last segment
    // is then full.
    int rest = std::max(0, soldiers()) % p;
    tailText = std::to_string(rest == 0 ? p : rest);
    if (auto* label = dynamic_cast<engine::Label*>(bodies.back()->getChildByTag(kTagTailNumber))) {
        label->setString(tailText);
    }
}

void EatSnakeScene::endLevel(int overType, kit::LossReason why) {
    if (levelOver) return;
    // Set before gameOver, so a second cause in the same tick, or a call from inside it, cannot
    // end the level twice.
    levelOver = true;
    kit->setLossReason(why);
    kit->gameOver(static_cast<TorvinFunc::overType>(overType), kGameSnake, session.currentTopic,
                  terms.stage, terms.levelInStage, int(timeLeft()), 100, "eatSnakeImg/res");
    session.firstCome = 1;
    if (touchListener) {
        context.director.getEventDispatcher()->removeEventListener(touchListener);
    }
    unscheduleAllCallbacks();
    stopAllActions();
}

}  // namespace game
