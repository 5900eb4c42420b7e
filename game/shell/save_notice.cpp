// The save notices: texts from the store's report, and the line over every screen.
#include "game/shell/save_notice.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/nodes/layer_color.h"
#include "game/shell/game_identity.h"
#include "game/shell/loading_scene.h"
#include "game/shell/text_format.h"

namespace game {

namespace {
// Above everything a screen draws.
constexpr float kNoticeGlobalZ = 1000;
// Above the menus' bottom row of buttons.
constexpr float kBottomMargin = 150;
}  // namespace

std::string saveNoticeText(const engine::SaveReport& r) {
    std::string lines;
    const auto add = [&lines](const std::string& line) {
        lines += (lines.empty() ? "" : "\n") + line;
    };
    if (!r.movedAside.empty()) {
        const std::string count = r.held >= r.recovered
                                      ? formatText("%d of %d", r.recovered, r.held)
                                      : formatText("%d", r.recovered);
        add("Your save was damaged: " + count + " values recovered;");
        add("the old file is kept as " + r.movedAside);
    }
    if (r.otherCopy) {
        add("Saving is off: another copy of the game is using this save");
    } else if (!r.unkept.empty()) {
        add("Saving is off: nothing new will be kept");
    }
    return lines;
}

std::string failingNoticeText(const engine::SaveReport& r) {
    if (r.failing.empty() || !r.unkept.empty()) return {};
    return "Saving is off: " + r.failing + "; the game keeps trying";
}

engine::Ptr<SavingOffNotice> SavingOffNotice::create() {
    return engine::Ptr<SavingOffNotice>(new SavingOffNotice());
}

void SavingOffNotice::refresh() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Settings* settings = director->getSettings();
    std::string text;
    if (settings) {
        const engine::SaveReport report = settings->report();
        text = failingNoticeText(report);
        // The loading screen is gone in a second or two: the start's notice
        // stays over the next screens a while, so a player can read it.
        if (text.empty() && director->getTotalTime() < kStartNoticeSeconds && !loadingScreenUp())
            text = saveNoticeText(report);
    }
    showing = !text.empty();
    if (!showing) {
        if (label) label->setVisible(false);
        return;
    }
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    if (!label) {
        backing = engine::LayerColor::create(engine::Color4B{0, 0, 0, 170});
        backing->setGlobalZOrder(kNoticeGlobalZ);
        addChild(backing);
        label = engine::Label::createWithBMFont(kEnglishFont, text);
        label->setColor(engine::Color3B::YELLOW);
        label->setGlobalZOrder(kNoticeGlobalZ);
        addChild(label);
    }
    if (label->getString() != text) label->setString(text);
    label->setVisible(true);
    const engine::Size size = label->getContentSize();
    if (size.width > 0) label->setScale(std::min(1.0f, visible.width * 0.9f / size.width));
    const float height = size.height * label->getScaleY();
    label->setPosition(origin.x + visible.width / 2, origin.y + kBottomMargin + height / 2);
    backing->setContentSize(engine::Size(visible.width, height + 16));
    backing->setPosition(origin.x, origin.y + kBottomMargin - 8);
}

bool SavingOffNotice::loadingScreenUp() {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return true;  // the first screen is not on stage yet
    // The screen, its scene, or a scene change from it.
    const auto isLoading = [](const engine::Node* n) {
        if (dynamic_cast<const LoadingScene*>(n)) return true;
        for (const auto& child : n->getChildren())
            if (dynamic_cast<const LoadingScene*>(child.get())) return true;
        return false;
    };
    if (isLoading(scene)) return true;
    for (const auto& child : scene->getChildren())
        if (isLoading(child.get())) return true;
    return false;
}

void SavingOffNotice::visit(engine::RenderQueue& queue,
                            const engine::AffineTransform& parentToWorld, bool parentDirty) {
    refresh();
    if (showing) engine::Node::visit(queue, parentToWorld, parentDirty);
}

}  // namespace game
