// The board tags the snake tests name, written out as the dump shows them, so that a test does
// not restate the kind-to-tag rule it checks.
#pragma once

namespace game::testing {

// The +10 soldier pickup (kind 3): the lowest tag of a board object, above the head's and the
// body's 9091 and 9092.
inline constexpr int kSoldierPickupTag = 9093;
// The +10 gold pickup (kind 5).
inline constexpr int kGoldPickupTag = 9095;

}  // namespace game::testing
