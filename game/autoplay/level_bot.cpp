// LevelBot: the board read from the level's public state, plans on change, taps beside the head.
#include "game/autoplay/level_bot.h"

#include <cmath>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/platform/clock.h"
#include "game/snake/board_objects.h"
#include "game/snake/eat_snake_scene.h"
#include "game/snake/snake_rules.h"

namespace game::autoplay {

namespace {
// A tap another layer took (a story page, say) is tried again this many frames later.
constexpr unsigned kRetapFrames = 10;
constexpr int kDx[4] = {0, 0, -1, 1};
constexpr int kDy[4] = {1, -1, 0, 0};

uint64_t mix(uint64_t h, int64_t v) {
    h ^= uint64_t(v) + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    return h;
}
}  // namespace

void LevelBot::reset() {
    playing = 0;
    seen.clear();
    nextId = 1;
    lastSignature = 0;
    wanted = -1;
    lastTapFrame = 0;
    lastCells = -1;
    tickMicros = 0;
    offered = 0;
    firstBossCost = -1;
}

const LevelBot::Seen* LevelBot::find(uint64_t node) const {
    for (const Seen& e : seen)
        if (e.node == node) return &e;
    return nullptr;
}

uint64_t LevelBot::signature(const EatSnakeScene& s) const {
    uint64_t h = 1469598103934665603ULL;
    h = mix(h, s.head->column);
    h = mix(h, s.head->row);
    h = mix(h, s.head->direction);
    h = mix(h, int64_t(s.bodies.size()));
    h = mix(h, s.soldiers());
    h = mix(h, s.gold());
    h = mix(h, s.effects().confused * 2 + s.effects().confusionMode * 4 + s.effects().fainted);
    for (const auto& o : s.objects) {
        // Which object, not where it lives: 0 for one not seen yet.
        const Seen* e = find(o->getSerial());
        h = mix(h, e ? e->id : 0);
        h = mix(h, o->getTag());
        h = mix(h, o->random);
        h = mix(h, o->column * 64 + o->row);
    }
    // The clock's second decides when a confusion ends.
    if (s.effects().confused) h = mix(h, engine::Director::getInstance()->getClock()->nowSeconds());
    return h;
}

void LevelBot::look(EatSnakeScene& s, double now) {
    BoardView& v = view;
    v.body.clear();
    v.objects.clear();
    v.confusionMayEnd = false;
    v.size = s.geometry().cells - 1;
    v.topic = EatSnakeScene::getCurrentTopic();
    v.level = EatSnakeScene::getGameLevelNum();
    v.headX = s.head->column - 1;
    v.headY = s.head->row - 3;
    v.headHeading = s.head->direction;
    v.body.reserve(s.bodies.size());
    for (const auto& b : s.bodies) v.body.push_back({b->column - 1, b->row - 3, b->direction});

    stillThere.clear();
    for (const auto& o : s.objects) {
        // A tag of -1 marks an object already eaten or beaten and on its way out.
        if (o->getTag() < 0) continue;
        const Seen* known = find(o->getSerial());
        Seen entry{o->getSerial(), 0, o->kind, o->random, now};
        // An undead that rose again starts a new life.
        if (known && known->kind == o->kind && known->value == o->random) {
            entry = *known;
        } else {
            entry.id = nextId++;
            const snake::BoardKind* row = snake::boardKind(o->kind);
            if (row && row->effect == snake::Effect::Soldiers)
                offered += o->random != 0 ? o->random : row->amount;
        }
        stillThere.push_back(entry);
        SeenObject so;
        so.x = o->column - 1;
        so.y = o->row - 3;
        so.kind = o->kind;
        so.value = o->random;
        so.race = o->raceID;
        so.boss = o->getTag() >= snake::kFirstBossTag;
        if (so.boss && firstBossCost < 0) {
            firstBossCost = snake::enemyCost(o->random, o->raceID) -
                            snake::attackShare(o->random, s.levelTerms().attack);
        }
        so.mortal = !so.boss;
        so.ageSeconds = float(now - entry.firstSeen);
        so.tickSeconds = s.effects().tickInterval;
        v.objects.push_back(so);
    }
    seen.swap(stillThere);

    v.soldiers = s.soldiers();
    v.gold = s.gold();
    v.enemyBeaten = s.counters().enemyBeaten;
    v.bossBeaten = s.counters().bossBeaten;
    for (size_t i = 1; i <= 4; ++i) {
        v.target[i] = s.counters().missionTarget[i];
        v.done[i] = s.counters().missionDone[i];
    }
    v.pointsPerSegment = s.levelTerms().pointsPerSegment;
    v.goldBonusPercent = s.levelTerms().goldBonusPercent;
    v.attack = s.levelTerms().attack;
    v.timeLeft = s.timeLeft();
    v.tickSeconds = s.effects().tickInterval;

    // The level lifts a confusion at the first tick more than 5 whole seconds after
    // it began: the clock's second at the next tick decides how the next move turns.
    const engine::Clock* clock = engine::Director::getInstance()->getClock();
    const int64_t nowMicros = clock->nowMicros();
    const int64_t step = std::max<int64_t>(1, std::llround(double(s.effects().tickInterval) * 1e6));
    v.confusionMode = s.effects().confusionMode;
    if (tickMicros > 0) {
        const int64_t ticksSince = (nowMicros - tickMicros) / step + 1;
        const int64_t nextTick = tickMicros + ticksSince * step;
        v.confused = s.effects().confused && nextTick / 1000000 - s.effects().confusionStart <= 5;
    } else {
        // No tick seen yet: the next one falls in this second or the next.
        const int64_t second = nowMicros / 1000000;
        v.confused = s.effects().confused && second - s.effects().confusionStart <= 5;
        v.confusionMayEnd =
            v.confused && (nowMicros + step) / 1000000 - s.effects().confusionStart > 5;
    }
}

void LevelBot::update(EatSnakeScene& s) {
    if (s.levelOver || !s.head) return;
    engine::Director* d = engine::Director::getInstance();
    if (playing != s.getSerial()) {
        reset();
        playing = s.getSerial();
    }
    const uint64_t sig = signature(s);
    const unsigned frame = d->getTotalFrames();
    // A tick has just run when the head or the body has moved on.
    const int moved =
        s.head->column * 64 + s.head->row +
        (s.bodies.empty() ? 0 : 4096 * (s.bodies.back()->column * 64 + s.bodies.back()->row));
    if (moved != lastCells) {
        if (lastCells >= 0) tickMicros = d->getClock()->nowMicros();
        lastCells = moved;
    }
    if (sig != lastSignature) {
        lastSignature = sig;
        look(s, d->getTotalTime());
        Plan plan = planMove(view);
        nodes += plan.nodes;
        int tapHeading = tapForMove(plan.move, view.confused, view.confusionMode);
        if (view.confusionMayEnd) {
            // Either the turned move or the plain one happens: take the tap that is
            // best on the average of the two.
            double best = -1e300;
            for (int t = 0; t < 4; ++t) {
                double turned = plan.scores[size_t(snake::confusedHeading(t, view.confusionMode))];
                double plain = plan.scores[size_t(t)];
                double worst = (turned + plain) / 2;
                if (worst > best) {
                    best = worst;
                    tapHeading = t;
                }
            }
        }
        wanted = tapHeading;
        if (s.head->direction != wanted) tap(s, wanted);
        return;
    }
    // The tap did not reach the steering: something above the board took it.
    if (wanted >= 0 && s.head->direction != wanted && frame - lastTapFrame >= kRetapFrames) {
        tap(s, wanted);
    }
}

void LevelBot::tap(EatSnakeScene& s, int heading) {
    engine::Director* d = engine::Director::getInstance();
    // One cell beside the head as it is drawn now: the steering compares the
    // tapped cell with the drawn head's cell, also in the middle of a move.
    engine::Vec2 at = s.convertToWorldSpace(s.head->getPosition());
    engine::Vec2 p(at.x + float(kDx[heading]) * s.geometry().cellWidth,
                   at.y + float(kDy[heading]) * s.geometry().cellWidth);
    d->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Began, kBotTouchId, p);
    d->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Ended, kBotTouchId, p);
    lastTapFrame = d->getTotalFrames();
    ++tapCount;
}

}  // namespace game::autoplay
