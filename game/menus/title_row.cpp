// The options and help screens' top row.
#include "game/menus/title_row.h"

#include <utility>

#include "engine/nodes/menu.h"
#include "game/kit/press.h"

namespace game::menus {

// Puts the return button first in a new menu, appends the others while skipping null entries, and
// hangs the menu on the screen. The returned pointers are plain, usable only while the menu lives.
TitleRow addTitleRow(engine::Node& screen, engine::Size visible, std::function<void()> onBack,
                     const std::vector<engine::MenuItem*>& others, int z, int tag) {
    auto back = press::makeReturnButton(visible, std::move(onBack));
    auto menu = engine::Menu::create({back.get()});
    for (engine::MenuItem* item : others)
        if (item) menu->addChild(item);
    menu->setPosition(0, 0);
    screen.addChild(menu, z, tag);
    return {back, menu};
}

}  // namespace game::menus
