// The top row the options and help screens share: the way back and the row's other buttons.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/types.h"
#include "engine/core/node.h"

namespace engine {
class Menu;
class MenuItem;
class MenuItemImage;
}  // namespace engine

namespace game::menus {

struct TitleRow {
    engine::MenuItemImage* back = nullptr;  // the return button of the top-left corner
    engine::Menu* menu = nullptr;           // holding it, then the row's other buttons
};

// Adds to `screen` one menu at the origin, at draw order `z` with `tag`: the
// return button (pressing it runs `onBack`), then `others` in their order.
TitleRow addTitleRow(engine::Node& screen, engine::Size visible, std::function<void()> onBack,
                     const std::vector<engine::MenuItem*>& others, int z,
                     int tag = engine::Node::kInvalidTag);

}  // namespace game::menus
