// Collisions and pickup effects, enemy fights, race and topic powers, drains and the undead.
#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "game/kit/torvin_func.h"
#include "game/shell/res_audio.h"
#include "game/snake/board_rules.h"
#include "game/snake/eat_snake_scene.h"
#include "game/snake/snake_rules.h"

using engine::Vec2;

namespace game {

namespace {
constexpr const char* kGold = "eatSnakeImg/res1.png";
constexpr const char* kUp = snake::kArrowUpPicture;
constexpr const char* kDown = snake::kArrowDownPicture;
constexpr const char* kSkill = "eatSnakeImg/spriteSkill.png";

}  // namespace

// Shows a floating picture tip at the object's current position. n matches the number of non-empty
// pictures, and the callers here pad the rest with empty strings. A null node means no tip, so an
// effect can run without an object on the board.
void EatSnakeScene::tip(int n, const std::string& p1, const std::string& p2, const std::string& p3,
                        const std::string& p4, float size, SnakeNode* at) {
    if (!at) return;
    kit->showTipImg(n, p1.c_str(), p2.c_str(), p3.c_str(), p4.c_str(), size, at->getPosition());
}

// Eaten or beaten: rise half a cell while growing and fading, free the cell, leave.
void EatSnakeScene::runRemoval(SnakeNode* node) {
    // Its life span must not free the cell a second time.
    node->stopAllActions();
    // Rise, growth and fade run together for 0.2 s, and removeAllFactors is called after that,
    // while the node is still in the scene. Until then the object still stands on its cell, which
    // is why the callers set its tag to -1.
    node->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveBy::create(0.2f, Vec2(0, grid.cellWidth * 0.5f)),
                                engine::ScaleTo::create(0.2f, 1.2f),
                                engine::FadeOut::create(0.2f)}),
         engine::CallFuncN::create([this](engine::Node* n) { removeAllFactors(n); }),
         engine::RemoveSelf::create(true)}));
}

// The rocking of a fought enemy, then whatever follows it.
void EatSnakeScene::runFight(SnakeNode* node) {
    // Seven turns of 0.05 s last 0.35 s, the same as the scaling beside them, and the last one
    // brings the node back upright.
    auto rock = engine::Sequence::create(
        {engine::RotateTo::create(0.05f, 15), engine::RotateTo::create(0.05f, -15),
         engine::RotateTo::create(0.05f, 15), engine::RotateTo::create(0.05f, -15),
         engine::RotateTo::create(0.05f, 15), engine::RotateTo::create(0.05f, -15),
         engine::RotateTo::create(0.05f, 0)});
    // createUnDead runs 1 s after the hit (0.35 s of rocking plus 0.65 s of waiting) and decides
    // there whether the enemy rises or becomes soldiers. Nothing here stops actions already
    // running, so hitEnemy does that first; otherwise the life span could end during the wait.
    node->runAction(engine::Sequence::create(
        {engine::Spawn::create({rock, engine::ScaleTo::create(0.35f, 1.0f)}),
         engine::DelayTime::create(0.65f),
         engine::CallFuncN::create([this](engine::Node* n) { createUnDead(n); })}));
}

// Finds the first object on the head's cell and lets its board kind choose the effect. Pickups
// share the removal at the end of the method, while enemies and bosses leave it to hitEnemy
// whether they go.
void EatSnakeScene::checkHit() {
    if (!started) return;
    SnakeNode* hit = nullptr;
    for (const auto& object : objects) {
        if (object->row() == head->row() && object->column() == head->column()) {
            hit = object;
            break;
        }
    }
    if (!hit) return;
    // Hold the object while its effects may remove it from the list.
    engine::Ptr<SnakeNode> keep(hit);
    // The lookup goes by tag, not by the node's kind, so setting the tag to -1 is enough to retire
    // an object that is still fading out.
    const snake::BoardKind* row = snake::boardKindOfTag(hit->getTag());
    if (!row) return;
    switch (row->effect) {
        case snake::Effect::Enemy:
        case snake::Effect::Boss:
            // Returns instead of breaking, because a fought enemy may dodge, rise again or survive
            // a strike and must not fall through to the removal below.
            hitEnemy(hit);
            return;
        case snake::Effect::Soldiers:
            spSoldierFunction(row->amount, hit);
            break;
        case snake::Effect::Gold:
            spGoldFunction(row->amount, hit);
            break;
        case snake::Effect::Trap:
            spTrapFunction(hit);
            break;
        case snake::Effect::SpeedUp:
            spSpeedUpFunction(hit);
            break;
        case snake::Effect::Faint:
            spFaintFunction(hit);
            break;
        case snake::Effect::Confusion:
            spConfusionFunction(hit);
            break;
        case snake::Effect::Hide:
            spHideFunction(hit);
            break;
        case snake::Effect::TurnLeft:
            spTurnLeft(hit);
            break;
        case snake::Effect::TurnRight:
            spTurnRight(hit);
            break;
        case snake::Effect::AddTime:
            spAddTime(hit);
            break;
        case snake::Effect::SubTime:
            spSubTime(hit);
            break;
        case snake::Effect::None:
        case snake::Effect::StageEnemy:
            return;
    }
    // An object already leaving (second tick on the same cell) is not eaten twice.
    hit->setTag(-1);
    runRemoval(hit);
}

// Like the other effects that change amounts, this takes a copy from tally(), lets a snake:: rule
// change it and puts it back with writeTally(). Without the write-back the change is lost.
void EatSnakeScene::spSoldierFunction(int amount, SnakeNode* node) {
    ResAudio::getInstance()->effGet();
    snake::Tally t = tally();
    snake::eatSoldiers(t, node ? node->number() : 0, amount);
    writeTally(t);
    tip(2, soldierPicture(), kUp, "", "", grid.cellWidth * 0.4f, node);
}

void EatSnakeScene::spGoldFunction(int amount, SnakeNode* node) {
    ResAudio::getInstance()->effGet();
    snake::Tally t = tally();
    snake::eatGold(t, amount, terms.goldBonusPercent, session.currentTopic);
    writeTally(t);
    if (node) tip(2, kGold, kUp, "", "", grid.cellWidth * 0.4f, node);
}

void EatSnakeScene::spTrapFunction(SnakeNode* node) {
    ResAudio::getInstance()->effTrap();
    snake::Tally t = tally();
    snake::springTrap(t);
    writeTally(t);
    // soldiers() is read after the write-back, so the test sees the count the trap has left; below
    // zero no tip appears.
    if (soldiers() >= 0) tip(4, kGold, kDown, soldierPicture(), kDown, grid.cellWidth * 0.4f, node);
}

void EatSnakeScene::spSpeedUpFunction(SnakeNode* node) {
    ResAudio::getInstance()->effSpeedUp();
    // Raises a flag and leaves the pace as it is; the new pace applies once the tick is next
    // scheduled.
    fx.speedUpPending = true;
    tip(1, "eatSnakeImg/snakeNodeFiles10.png", "", "", "", grid.cellWidth * 1.2f, node);
}

void EatSnakeScene::spFaintFunction(SnakeNode* node) {
    ResAudio::getInstance()->effFaint();
    fx.fainted = true;
    // The start is kept in wall-clock seconds, not in ticks, and fainting again restarts it.
    fx.faintStart = wallSeconds();
    tip(1, "status/ef_dizzy.png", "", "", "", grid.cellWidth * 1.2f, node);
}

void EatSnakeScene::spConfusionFunction(SnakeNode* node) {
    ResAudio::getInstance()->effConfusion();
    // A toggle: a second such pickup while confused switches the confusion off again. The start
    // time and the mode, 1 or 2, are drawn afresh either way.
    fx.confused = !fx.confused;
    fx.confusionStart = wallSeconds();
    fx.confusionMode = drawX(2) + 1;
    tip(1, "eatSnakeImg/snakeNodeFiles12.png", "", "", "", grid.cellWidth * 1.2f, node);
}

void EatSnakeScene::spHideFunction(SnakeNode* node) {
    // Draws 6 to 9 are the good outcome, four in ten; 0 to 5 are the bad one. The one draw settles
    // the amounts, the sound and the arrows, so they agree.
    const bool doubles = drawX(10) >= 6;
    snake::Tally t = tally();
    snake::openHiddenBox(t, doubles);
    writeTally(t);
    if (doubles) {
        ResAudio::getInstance()->effGet();
        tip(4, kGold, kUp, soldierPicture(), kUp, grid.cellWidth * 0.4f, node);
    } else {
        ResAudio::getInstance()->effTrap();
        tip(4, kGold, kDown, soldierPicture(), kDown, grid.cellWidth * 0.4f, node);
    }
}

// Turns relative to the present heading. The node is not needed here, as checkHit removes the
// pickup afterwards.
void EatSnakeScene::spTurnLeft(SnakeNode*) {
    head->turnTo(snake::turnLeft(head->direction()));
}

void EatSnakeScene::spTurnRight(SnakeNode*) {
    head->turnTo(snake::turnRight(head->direction()));
}

void EatSnakeScene::spAddTime(SnakeNode* node) {
    ResAudio::getInstance()->effGet();
    snake::Tally t = tally();
    snake::changeTime(t, 10);
    writeTally(t);
    tip(2, snake::pictureOfKind(snake::kKindAddTime, session.currentTopic), kUp, "", "",
        grid.cellWidth * 0.4f, node);
}

void EatSnakeScene::spSubTime(SnakeNode* node) {
    ResAudio::getInstance()->effTrap();
    snake::Tally t = tally();
    snake::changeTime(t, -10);
    writeTally(t);
    // Uses the same picture as the time gain; the down arrow marks the loss.
    tip(2, snake::pictureOfKind(snake::kKindAddTime, session.currentTopic), kDown, "", "",
        grid.cellWidth * 0.4f, node);
}

// Works in three stages: the enemy's race picks a rise, a dodge or a removal; the topic then picks
// a free strike or a paid fight; topic 3 finally replaces the outcome with a conversion. Later
// stages may cancel actions started by earlier ones, so their order matters.
void EatSnakeScene::hitEnemy(SnakeNode* enemy) {
    engine::log("hitenemy");
    // Stored on the enemy because createUnDead needs the hit power a second later to work out the
    // strength it rises with.
    enemy->rememberHit(snake::blowAgainst(enemy->number(), enemy->race(), terms.attack).hitPower);

    bool removing = false;
    bool fighting = false;
    if (snake::risesAgain(enemy->race(), enemy->lastHitPower())) {
        engine::log("undead  ---");
        enemy->stopAllActions();
        runFight(enemy);
        fighting = true;
    } else if (enemy->race() == 2) {
        // A draw of 0 or 1, two in ten, is a dodge: no removal starts and fx.dodged tells
        // spEnemyFunction to hold back the reward.
        if (drawX(10) <= 1) {
            fx.dodged = true;
            tip(1, kSkill, "", "", "", grid.cellWidth * 0.8f, enemy);
        } else {
            runRemoval(enemy);
            removing = true;
        }
    } else {
        engine::log("normal");
        // In topic 3 no removal starts here, since the last stage turns the enemy into soldiers
        // instead.
        if (session.currentTopic != 3) {
            runRemoval(enemy);
            removing = true;
        }
    }

    // Copied now because spEnemyFunction clears fx.dodged, and the topic 3 test below still needs
    // to know.
    bool dodgedThisHit = fx.dodged;
    if (session.currentTopic == 2) {
        engine::log("TopicID == 2");
        if (drawX(10) <= 1) {
            elvesStrike(enemy);
            // The strike replaces the fight: a dodge must not cost the next fight its reward.
            fx.dodged = false;
            // elvesStrike has already started the removal of a felled enemy, which also stopped
            // any rise under way.
            if (enemy->number() <= 0) removing = true;
            // A strike that leaves the enemy standing must not let the removal
            // started above take it (a boss so lost could never be beaten).
            if (removing && enemy->number() > 0) {
                enemy->stopAllActions();
                removing = false;
                // The removal had stopped the old life span too, so an ordinary enemy gets a new
                // one. A boss has none.
                if (!snake::isBossTag(enemy->getTag())) startLifeSequence(enemy);
            }
        } else {
            // A dodging elf and a rising undead stay on their cell.
            bool stays = fighting || fx.dodged;
            // This call clears fx.dodged, so stays has to be worked out before it.
            spEnemyFunction(enemy);
            if (!removing && !stays) {
                runRemoval(enemy);
                removing = true;
            }
        }
    } else {
        spEnemyFunction(enemy);
    }

    if (session.currentTopic == 3) {
        engine::log("TopicID==%d--------xn", 3);
        // A boss that dodged is not beaten; turned into soldiers it would leave
        // its level unwinnable.
        if (!(dodgedThisHit && snake::isBossTag(enemy->getTag()))) {
            // Cancels a removal or life span still running; otherwise the node could leave before
            // createUnDead converts it.
            enemy->stopAllActions();
            runFight(enemy);
        }
    }
    // Already handled this tick: a second tick on the same cell must not fight it again.
    if (removing) enemy->setTag(-1);
}

void EatSnakeScene::spEnemyFunction(SnakeNode* enemy) {
    ResAudio::getInstance()->effFight();
    int v = enemy->number();
    snake::Tally t = tally();
    // The result is written back before the dodge is looked at, so a dodged fight still costs what
    // payFight took and loses just the reward.
    const bool paid = snake::payFight(t, snake::blowAgainst(v, enemy->race(), terms.attack));
    writeTally(t);
    if (!paid || fx.dodged) {
        fx.dodged = false;
        return;
    }
    kit->addComboSys(5, 2);
    // The bonus is read after addComboSys, so it reflects this fight as well.
    setGold(saturatingAdd(gold(), kit->combo().bonus));
    engine::log("gk->combo_Bonus==%d", kit->combo().bonus);
    // Read again because the earlier copy lacks the combo bonus; writing that copy back would undo
    // it.
    t = tally();
    snake::bankBeaten(t, v, snake::isBossTag(enemy->getTag()));
    writeTally(t);
    tip(4, kGold, kUp, soldierPicture(), kDown, grid.cellWidth * 0.3f, enemy);
}

void EatSnakeScene::elvesStrike(SnakeNode* enemy) {
    ResAudio::getInstance()->effFight();
    tip(1, kSkill, "", "", "", grid.cellWidth * 0.8f, enemy);
    int v = enemy->number();
    int s = soldiers();
    // The blow is the soldiers plus their attack share, and no soldiers are spent on it. With 20
    // soldiers and a share of 5 it is 25: an enemy of 40 keeps 15 and 25 is banked, while an enemy
    // of 10 falls and 10 is banked, not 25.
    int blow = s + snake::attackShare(s, terms.attack);
    enemy->setNumber(v - blow);
    snake::Tally t = tally();
    if (enemy->number() <= 0) {
        runRemoval(enemy);
        snake::bankBeaten(t, v, snake::isBossTag(enemy->getTag()));
    } else {
        enemy->updateRandomDigits();
        snake::bankBeaten(t, blow, snake::isBossTag(enemy->getTag()));
    }
    writeTally(t);
}

void EatSnakeScene::darkSkill(float) {
    if (!started) return;
    for (const auto& o : objects) {
        int tag = o->getTag();
        // Draining stops at 1, so an enemy is not worn down to nothing and still has to be met by
        // the head. Race 5 is exempt.
        if (snake::isEnemyTag(tag) && o->number() > 1 && o->race() != 5) {
            o->setNumber(o->number() - 1);
            o->updateRandomDigits();
            setSoldiers(saturatingAdd(soldiers(), 1));
        }
        if (snake::isBossTag(tag) && o->number() > 1 && o->race() != 5) {
            o->setNumber(o->number() - 1);
            o->updateRandomDigits();
            // Strength drained from a boss counts as beaten at once, because the later fight banks
            // just what is left: a boss of 50 drained 5 times gives 5 here and 45 in the fight.
            bossBeaten = saturatingAdd(bossBeaten, 1);
            setSoldiers(saturatingAdd(soldiers(), 1));
        }
    }
}

void EatSnakeScene::darkEnemySkill(float) {
    enemyDarkSkill();
}

void EatSnakeScene::enemyDarkSkill() {
    if (!started || session.currentTopic == 5) return;
    for (const auto& o : objects) {
        if (o->race() != 5) continue;
        // Tested anew for each object, since an earlier one may have taken the last soldier to
        // spare. With 3 soldiers and three race 5 enemies, two gain 1 each, the third gains
        // nothing and 1 soldier stays.
        if (soldiers() > 1) {
            setSoldiers(soldiers() - 1);
            o->setNumber(saturatingAdd(o->number(), 1));
            o->updateRandomDigits();
        }
    }
}

// Ends the rocking started by runFight. Race 3 may rise in place with new strength; other races
// are replaced by a soldier pickup on the same cell.
void EatSnakeScene::createUnDead(engine::Node* n) {
    auto* node = dynamic_cast<SnakeNode*>(n);
    if (!node) return;
    engine::log("createUnDead");
    if (node->race() == 3) {
        engine::log("newSnakeNode->raceID==3");
        if (!snake::risesAgain(node->race(), node->lastHitPower())) return;
        node->rise(snake::riseStrength(node->lastHitPower()));
        // A boss has no life span: one that ran out would leave its level unwinnable.
        if (snake::expires(node->kind())) startLifeSequence(node);
        return;
    }
    int w = snake::convertedWorth(node->number());
    engine::log("newSnakeNode->random * 3 / 10==%d", w);
    auto soldier = SnakeNode::create(session.currentTopic, snake::kKindSoldier, w, context);
    if (!soldier) return;
    soldier->setTag(snake::tagOfKind(snake::kKindSoldier));
    Vec2 p = node->getPosition();
    soldier->setPosition(p);
    // Turns the centre position back into a cell: with a cell width of 40, x = 100 gives (100 -
    // 20) / 40 = 2. The small addition keeps a rounding result such as 1.99999 from being cut down
    // to 1.
    soldier->setPiece({int((p.x - grid.cellWidth / 2) / grid.cellWidth + 1e-3f),
                       int((p.y - grid.cellWidth / 2) / grid.cellWidth + 1e-3f),
                       soldier->direction()});
    addChild(soldier);
    objects.push_back(soldier);
    // Erasing drops the list's reference, and node is still used after that.
    engine::Ptr<SnakeNode> keep(node);
    objects.erase(
        std::remove_if(objects.begin(), objects.end(),
                       [node](const engine::Ptr<SnakeNode>& o) { return o.get() == node; }),
        objects.end());
    // The cell is not freed here, unlike in runRemoval, because the new soldier already stands on
    // it.
    node->runAction(engine::RemoveSelf::create(true));
    startLifeSequence(soldier);
}

}  // namespace game
