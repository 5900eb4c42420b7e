// The press the screens' buttons share: the button swells and settles before the press counts.
#pragma once

#include <functional>
#include <utility>

#include "engine/actions/actions.h"
#include "engine/core/node.h"
#include "engine/nodes/menu.h"
#include "game/kit/layout.h"

namespace game::press {

// Swells `button` from `normalScale` by a fifth and back in 0.2 s, then runs `then`.
inline void swellThen(engine::Node* button, float normalScale, std::function<void()> then) {
    button->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, normalScale * 1.2f),
                                                engine::ScaleTo::create(0.1f, normalScale),
                                                engine::CallFunc::create(std::move(then))}));
}

// Presses the first button of `menu`, drawn `shownWidth` wide, as swellThen does;
// without a button (or one without size) `then` runs at once.
inline void pressFirstButton(engine::Node* menu, float shownWidth, std::function<void()> then) {
    engine::Node* button =
        menu && !menu->getChildren().empty() ? menu->getChildren().front().get() : nullptr;
    const float cw = button ? button->getContentSize().width : 0;
    if (!button || cw <= 0) {
        then();
        return;
    }
    swellThen(button, shownWidth / cw, std::move(then));
}

// The half-transparent return button of the top-left corner, a tenth of the
// visible width across, as every screen with a way back shows it.
inline engine::Ptr<engine::MenuItemImage> makeReturnButton(engine::Size visible,
                                                           std::function<void()> onPress) {
    auto item =
        engine::MenuItemImage::create("menuButton/return.png", "menuButton/return2.png",
                                      [onPress = std::move(onPress)](engine::Ref*) { onPress(); });
    layout::scaleToWidth(item, visible.width / 10);
    item->setPosition(visible.width / 20, visible.height - visible.width / 20);
    item->setCascadeOpacityEnabled(true);
    item->setOpacity(128);
    return item;
}

}  // namespace game::press
