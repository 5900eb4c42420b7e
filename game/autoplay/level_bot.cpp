// LevelBot: a copy of the level's board read each frame, plans on change, taps beside the head.
#include "game/autoplay/level_bot.h"

#include <cmath>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/platform/clock.h"
#include "game/snake/board_objects.h"
#include "game/snake/board_rules.h"
#include "game/snake/eat_snake_scene.h"
#include "game/snake/snake_rules.h"

namespace game::autoplay {

namespace {
// A tap another layer took (a story page, say) is tried again this many frames later.
constexpr unsigned kRetapFrames = 10;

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

uint64_t LevelBot::signature(const snake::Board& b) const {
    uint64_t h = 1469598103934665603ULL;
    h = mix(h, b.head.column);
    h = mix(h, b.head.row);
    h = mix(h, b.head.heading);
    h = mix(h, int64_t(b.body.size()));
    h = mix(h, b.tally.soldiers);
    h = mix(h, b.tally.gold);
    h = mix(h, b.effects.confused * 2 + b.effects.confusionMode * 4 + b.effects.fainted);
    for (const snake::BoardObject& o : b.objects) {
        // Which object, not where it lives: 0 for one not seen yet.
        const Seen* e = find(o.serial);
        h = mix(h, e ? e->id : 0);
        h = mix(h, o.tag);
        h = mix(h, o.value);
        h = mix(h, o.column * 64 + o.row);
    }
    // The clock's second decides when a confusion ends.
    if (b.effects.confused) h = mix(h, director.getClock()->nowSeconds());
    return h;
}

void LevelBot::look(const snake::Board& b, double now) {
    view.board = b;
    view.board.objects.clear();
    view.seen.clear();
    view.confusionMayEnd = false;

    stillThere.clear();
    for (const snake::BoardObject& o : b.objects) {
        // A tag of -1 marks an object already eaten or beaten and on its way out.
        if (o.tag < 0) continue;
        const Seen* known = find(o.serial);
        Seen entry{o.serial, 0, o.kind, o.value, now};
        // An undead that rose again starts a new life.
        if (known && known->kind == o.kind && known->value == o.value) {
            entry = *known;
        } else {
            entry.id = nextId++;
            const snake::BoardKind* row = snake::boardKind(o.kind);
            if (row && row->effect == snake::Effect::Soldiers)
                offered += snake::soldierWorth(o.value, row->amount);
        }
        stillThere.push_back(entry);
        const bool boss = snake::isBossTag(o.tag);
        if (boss && firstBossCost < 0) {
            const snake::Blow blow = snake::blowAgainst(o.value, o.race, b.terms.attack);
            firstBossCost = blow.cost - blow.refund;
        }
        Sighting sight;
        sight.mortal = !boss;
        sight.ageSeconds = float(now - entry.firstSeen);
        sight.tickSeconds = b.effects.tickInterval;
        view.board.objects.push_back(o);
        view.seen.push_back(sight);
    }
    seen.swap(stillThere);

    // The level lifts a confusion at the first tick more than 5 whole seconds after
    // it began: the clock's second at the next tick decides how the next move turns.
    const HeadEffects& fx = b.effects;
    const engine::Clock* clock = director.getClock();
    const int64_t nowMicros = clock->nowMicros();
    const int64_t step = std::max<int64_t>(1, std::llround(double(fx.tickInterval) * 1e6));
    view.confusionMode = fx.confusionMode;
    if (tickMicros > 0) {
        const int64_t ticksSince = (nowMicros - tickMicros) / step + 1;
        const int64_t nextTick = tickMicros + ticksSince * step;
        view.confused = fx.confused && nextTick / 1000000 - fx.confusionStart <= 5;
    } else {
        // No tick seen yet: the next one falls in this second or the next.
        const int64_t second = nowMicros / 1000000;
        view.confused = fx.confused && second - fx.confusionStart <= 5;
        view.confusionMayEnd =
            view.confused && (nowMicros + step) / 1000000 - fx.confusionStart > 5;
    }
}

void LevelBot::update(EatSnakeScene& s) {
    if (s.hasEnded()) return;
    engine::Director* d = &director;
    if (playing != s.getSerial()) {
        reset();
        playing = s.getSerial();
    }
    const snake::Board b = s.board();
    const uint64_t sig = signature(b);
    const unsigned frame = d->getTotalFrames();
    // A tick has just run when the head or the body has moved on.
    const int moved = b.head.column * 64 + b.head.row +
                      (b.body.empty() ? 0 : 4096 * (b.body.back().column * 64 + b.body.back().row));
    if (moved != lastCells) {
        if (lastCells >= 0) tickMicros = d->getClock()->nowMicros();
        lastCells = moved;
    }
    if (sig != lastSignature) {
        lastSignature = sig;
        look(b, d->getTotalTime());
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
        if (b.head.heading != wanted) tap(s, b, wanted);
        return;
    }
    // The tap did not reach the steering: something above the board took it.
    if (wanted >= 0 && b.head.heading != wanted && frame - lastTapFrame >= kRetapFrames) {
        tap(s, b, wanted);
    }
}

void LevelBot::tap(EatSnakeScene& s, const snake::Board& b, int heading) {
    engine::Director* d = &director;
    // One cell beside the head as it is drawn now: the steering compares the
    // tapped cell with the drawn head's cell, also in the middle of a move.
    const auto delta = snake::headingDelta(heading);
    engine::Vec2 at = s.convertToWorldSpace(engine::Vec2(b.headX, b.headY));
    engine::Vec2 p(at.x + float(delta[0]) * b.grid.cellWidth,
                   at.y + float(delta[1]) * b.grid.cellWidth);
    d->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Began, kBotTouchId, p);
    d->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Ended, kBotTouchId, p);
    lastTapFrame = d->getTotalFrames();
    ++tapCount;
}

}  // namespace game::autoplay
