// What the player reads about the save: the first screen's notice and the
// "Saving is off" line shown over every screen while writes fail.
#pragma once

#include <string>

#include "engine/assets/value.h"
#include "engine/core/node.h"
#include "engine/nodes/label.h"
#include "engine/nodes/layer_color.h"
#include "engine/store/settings.h"

namespace engine {
class Director;
}

namespace game {

// The notices' texts in a language folder ("plist/eng/" or "plist/chn/").
inline constexpr const char* kSaveNoticeTable = "saveNotice.plist";
engine::ValueMap saveNoticeTexts(const std::string& textFolder);

// The first screen's lines about the save ("" when there is nothing to say):
// a damaged save moved aside, a second copy, or a store that keeps nothing.
std::string saveNoticeText(const engine::SaveReport& report, const engine::ValueMap& texts);

// The line while the latest writes fail ("" while they are stored).
std::string failingNoticeText(const engine::SaveReport& report, const engine::ValueMap& texts);

// A notice label in the font of the language (the bitmap font has no Chinese).
engine::Ptr<engine::Label> makeSaveNoticeLabel(const std::string& text, bool english);

// Drawn over every screen by the director: failingNoticeText() of the
// director's store while it is not empty, and the first screen's notice over
// the screens after it for the first kStartNoticeSeconds of the run.
class SavingOffNotice : public engine::Node {
  public:
    // The notice of the given director's store.
    static engine::Ptr<SavingOffNotice> create(engine::Director& director);
    const char* getClassName() const override { return "SavingOffNotice"; }
    void visit(engine::RenderQueue& queue, const engine::AffineTransform& parentToWorld,
               bool parentDirty = true) override;
    // Reads the store again (the visit does so before each frame is drawn).
    void refresh();
    bool isShowing() const { return showing; }
    static constexpr double kStartNoticeSeconds = 12;
    std::string text() const { return label ? label->getString() : std::string(); }

  private:
    explicit SavingOffNotice(engine::Director& d) : director(d) {}
    bool loadingScreenUp() const;
    engine::Director& director;
    engine::Ptr<engine::Label> label;
    engine::Ptr<engine::LayerColor> backing;
    bool showing = false;
    std::string textFolder;  // the language of `texts` and of the label's font
    engine::ValueMap texts;  // read again only when the language changes
};

}  // namespace game
