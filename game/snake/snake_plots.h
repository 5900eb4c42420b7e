// Which story plot a level shows: the opening one and the one of a level won for the first time.
#pragma once

namespace game::snake {

// The plot of a won level L of a topic (its lines 51 and up): the slot index
// of plotSlots(), or -1 when the table has none.
int wonLevelPlotSlot(int topic, int L);

// The last level of a topic, whose won-level plot closes the topic.
inline constexpr int kClosingLevel = 48;

}  // namespace game::snake
