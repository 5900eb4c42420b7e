// The press the screens' buttons share: the button swells and settles before the press counts.
#pragma once

#include <functional>
#include <utility>

#include "engine/actions/actions.h"
#include "engine/core/node.h"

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

}  // namespace game::press
