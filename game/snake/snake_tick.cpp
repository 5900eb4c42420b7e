// Steering, the game tick, body moves and length, the board edge and the single level end.
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/platform/log.h"
#include "game/kit/layout.h"
#include "game/kit/torvin_func.h"
#include "game/snake/eat_snake_scene.h"
#include "game/snake/snake_rules.h"

using engine::Vec2;

namespace game {

namespace {
constexpr float kMoveSeconds = 0.3f;
}  // namespace

bool EatSnakeScene::onSteer(engine::Touch* touch, engine::Event*) {
    started = true;
    queuedTurnCount = 0;
    Vec2 p = convertToNodeSpace(touch->getLocation());
    Vec2 hp = head->getPosition();
    int tc = int(p.x / grid.cellWidth), tr = int(p.y / grid.cellWidth);
    int hc = int(hp.x / grid.cellWidth), hr = int(hp.y / grid.cellWidth);
    if (std::abs(hr - tr) < std::abs(hc - tc)) {
        head->direction = hc < tc ? snake::kRight : snake::kLeft;
    } else {
        head->direction = hr < tr ? snake::kUp : snake::kDown;
    }
    return true;
}

void EatSnakeScene::gameLogic(float) {
    if (levelOver) return;
    if (fx.speedUpPending) {
        unschedule("gameLogic");
        fx.tickInterval = std::max(0.1f, fx.tickInterval - 0.1f);
        // Float steps of 0.1 drift; keep the ladder on tenths.
        fx.tickInterval = std::round(fx.tickInterval * 10) / 10;
        schedule([this](float dt) { gameLogic(dt); }, fx.tickInterval, "gameLogic");
        fx.speedUpPending = false;
    }
    int64_t now = wallSeconds();
    if (fx.fainted && now - fx.faintStart > 3) fx.fainted = false;
    if (fx.confused && now - fx.confusionStart > 5) fx.confused = false;

    scoreUpdate();
    checkMission(4);
    // A tick that ends the level moves and collects nothing more: the head stays
    // where it won, and no pickup tip rises over the results board.
    if (levelOver) return;
    if (!fx.fainted) takeQueuedTurn();
    moveBody();
    checkDir();
    checkHit();
    if (levelOver) return;
    checkOutside();
    if (levelOver) return;
    if (head->direction != snake::kStill) {
        for (const auto& segment : bodies) {
            if (segment->row == head->row && segment->column == head->column) {
                endLevel(TorvinFunc::overGame, kit::LossReason::Body);
                return;
            }
        }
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
    int last = queuedTurnCount > 0 ? queuedTurns[size_t(queuedTurnCount - 1)] : head->direction;
    if (heading == last) return;
    if (queuedTurnCount < int(queuedTurns.size())) ++queuedTurnCount;
    queuedTurns[size_t(queuedTurnCount - 1)] = heading;
}

void EatSnakeScene::takeQueuedTurn() {
    if (queuedTurnCount == 0) return;
    head->direction = queuedTurns[0];
    queuedTurns[0] = queuedTurns[1];
    --queuedTurnCount;
}

void EatSnakeScene::moveBody() {
    if (bodies.empty() || fx.fainted) return;
    for (const auto& segment : bodies) {
        int d = segment->direction;
        if (d < 0 || d > 3) continue;
        auto delta = snake::headingDelta(d);
        segment->runAction(engine::MoveBy::create(
            kMoveSeconds, Vec2(delta[0] * grid.cellWidth, delta[1] * grid.cellWidth)));
        segment->column += delta[0];
        segment->row += delta[1];
    }
    for (size_t i = bodies.size() - 1; i >= 1; --i) bodies[i]->direction = bodies[i - 1]->direction;
    int moving = head->direction;
    if (fx.confused && moving != snake::kStill)
        moving = snake::confusedHeading(moving, fx.confusionMode);
    bodies[0]->direction = moving;
}

void EatSnakeScene::checkDir() {
    if (head->direction == snake::kStill || fx.fainted) return;
    int d =
        fx.confused ? snake::confusedHeading(head->direction, fx.confusionMode) : head->direction;
    auto delta = snake::headingDelta(d);
    head->runAction(engine::MoveBy::create(
        kMoveSeconds, Vec2(delta[0] * grid.cellWidth, delta[1] * grid.cellWidth)));
    head->column += delta[0];
    head->row += delta[1];
}

void EatSnakeScene::checkOutside() {
    float x = head->getPositionX(), y = head->getPositionY(), c = grid.cellWidth;
    float lift = grid.y0 - c;
    bool out = x < 1.5f * c - 1 || x > (grid.cells - 1) * c + 0.5f * c + 1 ||
               y < 1.5f * c + lift - 1 || y > (grid.cells - 1) * c + 0.5f * c + lift + 1;
    if (out) endLevel(TorvinFunc::overGame, kit::LossReason::Edge);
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
    if (count <= s / p && s % p != 0) newBody();
    if (count < s / p && s % p == 0) newBody();
    if (s / p < count - 1) deleteBody();
    if (count - 1 == s / p && s % p == 0) {
        if (s == 0) {
            if (!bodies.empty()) bodies.front()->setVisible(false);
        } else {
            deleteBody();
        }
    }
    if (soldiers() != 0 && !bodies.empty()) bodies.front()->setVisible(true);
}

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
    auto segment = SnakeNode::create(session.currentTopic, snake::kKindBody, 0, rng);
    if (!segment) return;
    SnakeNode* behind = bodies.empty() ? head : bodies.back().get();
    int d = behind->direction;
    segment->direction = d;
    int c = behind->column, r = behind->row;
    switch (d) {
        case snake::kUp:
            --r;
            break;
        case snake::kDown:
            ++r;
            break;
        case snake::kLeft:
            ++c;
            break;
        case snake::kRight:
            --c;
            break;
        default:
            break;
    }
    segment->setPositionRC(c, r);
    addChild(segment, kZBody);
    SnakeNode* previousTail = bodies.empty() ? nullptr : bodies.back().get();
    bodies.push_back(segment);

    int p = terms.pointsPerSegment;
    int s = std::max(0, soldiers());
    if (segment->counterDigits) segment->counterDigits->setVisible(false);
    if (tailLabelShown && previousTail) previousTail->removeChildByTag(kTagTailNumber);
    setTailNumber(segment, s % p);
    tailLabelShown = true;

    if (bodies.size() >= 2) {
        bodyCountersShown = true;
        for (size_t i = 0; i + 1 < bodies.size(); ++i) {
            if (auto* digits = bodies[i]->counterDigits) {
                digits->setString(std::to_string(p));
                digits->setVisible(true);
            }
        }
    }
}

void EatSnakeScene::deleteBody() {
    if (bodies.empty()) return;
    bodies.back()->removeFromParent();
    bodies.pop_back();
    if (bodies.empty()) return;
    SnakeNode* tail = bodies.back();
    if (tail->counterDigits) tail->counterDigits->setVisible(false);
    tail->removeChildByTag(kTagTailNumber);
    setTailNumber(tail, std::max(0, soldiers()) % terms.pointsPerSegment);
    tailLabelShown = true;
}

void EatSnakeScene::lastBodyLabelUpdate() {
    if (!tailLabelShown || bodies.empty()) return;
    int p = terms.pointsPerSegment;
    int rest = std::max(0, soldiers()) % p;
    tailText = std::to_string(rest == 0 ? p : rest);
    if (auto* label = dynamic_cast<engine::Label*>(bodies.back()->getChildByTag(kTagTailNumber))) {
        label->setString(tailText);
    }
}

void EatSnakeScene::endLevel(int overType, kit::LossReason why) {
    if (levelOver) return;
    levelOver = true;
    kit->setLossReason(why);
    kit->gameOver(static_cast<TorvinFunc::overType>(overType), kGameSnake, session.currentTopic,
                  terms.stage, terms.levelInStage, int(timeLeft()), 100, "eatSnakeImg/res");
    session.firstCome = 1;
    if (touchListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
    }
    unscheduleAllCallbacks();
    stopAllActions();
}

}  // namespace game
