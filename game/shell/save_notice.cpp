// The save notices: texts from the store's report, and the line over every screen.
#include "game/shell/save_notice.h"

#include "engine/core/director.h"
#include "game/shell/game_identity.h"
#include "game/shell/text_format.h"

namespace game {

namespace {
// Above everything a screen draws.
constexpr float kNoticeGlobalZ = 1000;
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
    const engine::Settings* settings = engine::Director::getInstance()->getSettings();
    const std::string text = settings ? failingNoticeText(settings->report()) : std::string();
    showing = !text.empty();
    if (!showing) {
        if (label) label->setVisible(false);
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    if (!label) {
        label = engine::Label::createWithBMFont(kEnglishFont, text);
        label->setColor(engine::Color3B::YELLOW);
        label->setGlobalZOrder(kNoticeGlobalZ);
        addChild(label);
    }
    if (label->getString() != text) label->setString(text);
    label->setVisible(true);
    const engine::Size size = label->getContentSize();
    if (size.width > 0) label->setScale(visible.width * 0.9f / size.width);
    label->setPosition(origin.x + visible.width / 2,
                       origin.y + size.height * label->getScaleY() + 8);
}

void SavingOffNotice::visit(engine::RenderQueue& queue,
                            const engine::AffineTransform& parentToWorld, bool parentDirty) {
    refresh();
    if (showing) engine::Node::visit(queue, parentToWorld, parentDirty);
}

}  // namespace game
