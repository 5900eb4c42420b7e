// Text labels: TrueType, bitmap font (.fnt), system font by name, and character-atlas digit strips.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// The label lays its text out whenever the text or the layout settings change
// (TrueType text is drawn into one texture at the next draw, bitmap-font and
// digit-strip text become glyph quads); its content size is the laid-out
// text's, or the given dimensions. The anchor is the centre. Unknown
// characters are skipped; a missing font logs once and shows nothing.
class Label : public Node {
  public:
    static Ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                    float fontSize, const Size& dimensions = Size(),
                                    TextHAlignment h = TextHAlignment::Left,
                                    TextVAlignment v = TextVAlignment::Top);
    static Ptr<Label> createWithBMFont(const std::string& fntFile, const std::string& text,
                                       TextHAlignment h = TextHAlignment::Left,
                                       float maxLineWidth = 0);
    // System font names ("Arial", ...) map to bundled TrueType fonts through
    // the map file set with setSystemFontMap; an unknown name takes its
    // "default" entry.
    static Ptr<Label> createWithSystemFont(const std::string& text, const std::string& fontName,
                                           float fontSize, const Size& dimensions = Size(),
                                           TextHAlignment h = TextHAlignment::Left,
                                           TextVAlignment v = TextVAlignment::Top);
    // Digit strip: one row of cells itemWidth × itemHeight, the first cell is startChar
    // (further rows, if the picture has them, continue the sequence).
    static Ptr<Label> createWithCharMap(const std::string& pngFile, int itemWidth, int itemHeight,
                                        int startChar);
    const char* getClassName() const override;

    // TrueType fonts tried, in order, for characters the label's own font lacks
    // (none until the app sets them); applies to labels created afterwards.
    static void setFallbackFonts(std::vector<std::string> fontFiles);
    // The asset file of "name=font file" lines behind createWithSystemFont
    // (none until the app sets it: names are then taken as font files);
    // applies to labels created afterwards.
    static void setSystemFontMap(const std::string& mapFile);

    void setString(const std::string& text);
    const std::string& getString() const { return text; }
    void setDimensions(float width, float height);
    void setWidth(float width);  // line width for wrapping; 0 = no wrapping
    void setMaxLineWidth(float width);
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    void setLineBreakWithoutSpace(bool on);  // wrap anywhere (Chinese)
    float getFontSize() const { return fontSize; }
    void setTextColor(const Color4B& c);
    // A ring of `width` units (in the label's own units) in `color` drawn
    // around every glyph, under the text, so it reads over any background.
    // The ring's opacity follows the label's; a width of 0 removes it.
    void enableOutline(const Color4B& color, float width);
    int getStringLength() const;  // in characters
    int getStringNumLines() const;

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;
    std::string getDumpText() const override { return text; }

    ~Label() override;

  protected:
    Label();
    void updateContent();
    struct Impl;
    std::unique_ptr<Impl> impl;
    std::string text;
    float fontSize = 0;
};

}  // namespace engine
