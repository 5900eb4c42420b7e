// Draw orders and tags the screens share: the front and top layers and the standard menus.
#pragma once

namespace game::layers {

// In front of a screen's own nodes: its kit, its cards and the labels over them.
inline constexpr int kZFront = 9999999;
// Over everything a screen draws, the front included: the story and what blinks over it.
inline constexpr int kZTop = 99999999;

// A screen's menu of buttons: its tag and its draw order.
inline constexpr int kTagButtonMenu = 30400;
inline constexpr int kZButtonMenu = 30400;
// The menu holding a screen's return button.
inline constexpr int kTagReturnMenu = 606;

}  // namespace game::layers
