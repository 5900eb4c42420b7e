// The save notices: texts from the store's report, and the line over every screen.
#include "game/shell/save_notice.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "engine/assets/plist.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/transition.h"
#include "engine/nodes/layer_color.h"
#include "game/shell/game_identity.h"
#include "game/shell/loading_scene.h"
#include "game/shell/store_keys.h"
#include "game/shell/text_format.h"

namespace game {

namespace {
// Above everything a screen draws.
constexpr float kNoticeGlobalZ = 1000;
// Above the menus' bottom row of buttons.
constexpr float kBottomMargin = 150;
// The Chinese font's size, near the bitmap font's line height.
constexpr float kChineseSize = 20;

// The table's text of `key` with each "{name}" replaced by its value.
std::string fillIn(const engine::ValueMap& texts, const std::string& key,
                   std::initializer_list<std::pair<const char*, std::string>> values) {
    const auto it = texts.find(key);
    std::string text = it == texts.end() ? std::string() : it->second.asString();
    for (const auto& [name, value] : values) {
        const std::string mark = std::string("{") + name + "}";
        const size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), value);
    }
    return text;
}

}  // namespace

engine::ValueMap saveNoticeTexts(const std::string& textFolder) {
    return engine::getValueMapFromFile(textFolder + kSaveNoticeTable);
}

std::string saveNoticeText(const engine::SaveReport& r, const engine::ValueMap& texts) {
    std::string lines;
    const auto add = [&lines](const std::string& line) {
        lines += (lines.empty() ? "" : "\n") + line;
    };
    if (!r.movedAside.empty()) {
        const std::string recovered = formatText("%d", r.recovered);
        add(r.held >= r.recovered
                ? fillIn(texts, "damagedCounted",
                         {{"recovered", recovered}, {"held", formatText("%d", r.held)}})
                : fillIn(texts, "damaged", {{"recovered", recovered}}));
        add(fillIn(texts, "keptAs", {{"file", r.movedAside}}));
    }
    if (r.otherCopy) {
        add(fillIn(texts, "otherCopy", {}));
    } else if (!r.unkept.empty()) {
        add(fillIn(texts, "unkept", {}));
    }
    return lines;
}

std::string failingNoticeText(const engine::SaveReport& r, const engine::ValueMap& texts) {
    if (r.failing.empty() || !r.unkept.empty()) return {};
    return fillIn(texts, "failing", {{"reason", r.failing}});
}

engine::Ptr<engine::Label> makeSaveNoticeLabel(const std::string& text, bool english) {
    engine::Ptr<engine::Label> label =
        english ? engine::Label::createWithBMFont(kEnglishFont, text)
                : engine::Label::createWithTTF(text, kChineseFont, kChineseSize);
    label->setColor(engine::Color3B::YELLOW);
    return label;
}

engine::Ptr<SavingOffNotice> SavingOffNotice::create(engine::Director& director) {
    return engine::Ptr<SavingOffNotice>(new SavingOffNotice(director));
}

void SavingOffNotice::refresh() {
    const engine::Settings* settings = director.getSettings();
    std::string text;
    if (settings) {
        const std::string folder = Store::of(director).textFolder();
        if (folder != textFolder) {
            texts = saveNoticeTexts(folder);
            textFolder = folder;
            // A label of the other language's font is made again below.
            if (label) removeChild(label.get());
            label = nullptr;
        }
        const engine::SaveReport report = settings->report();
        text = failingNoticeText(report, texts);
        // The loading screen is gone in a second or two: the start's notice
        // stays over the next screens a while, so a player can read it.
        if (text.empty() && director.getTotalTime() < kStartNoticeSeconds && !loadingScreenUp())
            text = saveNoticeText(report, texts);
    }
    showing = !text.empty();
    if (!showing) {
        if (label) label->setVisible(false);
        return;
    }
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();
    if (!backing) {
        backing = engine::LayerColor::create(engine::Color4B{0, 0, 0, 170});
        backing->setGlobalZOrder(kNoticeGlobalZ);
        addChild(backing);
    }
    if (!label) {
        label = makeSaveNoticeLabel(text, Store::of(director).isEng());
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

bool SavingOffNotice::loadingScreenUp() const {
    const engine::Scene* scene = director.getRunningScene();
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
    // A transition keeps the scene it leaves outside its children; the fade
    // from the loading screen shows it over its first half.
    if (const auto* change = dynamic_cast<const engine::TransitionScene*>(scene))
        if (change->getOutScene() && isLoading(change->getOutScene()))
            return change->getProgress() < 0.5f;
    return false;
}

void SavingOffNotice::visit(engine::RenderQueue& queue,
                            const engine::AffineTransform& parentToWorld, bool parentDirty) {
    refresh();
    if (showing) engine::Node::visit(queue, parentToWorld, parentDirty);
}

}  // namespace game
