// Label: TrueType text through SDL_ttf, bitmap-font and character-atlas text as glyph quads.
#include "engine/nodes/label.h"

#include <SDL_ttf.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "engine/assets/bitmap_font.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/director.h"
#include "engine/nodes/label_layout.h"
#include "engine/platform/log.h"
#include "engine/render/render_queue.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

using textlayout::decodeUtf8;

// Rendered text larger than this (per side) is cut; no texture backend takes more.
constexpr int kMaxCanvasSide = 8192;
// Upper limit for a TrueType size: openTrueType clamps to it, so a request for 900 opens the face
// at 512.
constexpr int kMaxFontPixels = 512;

// Both set by the app at start-up; the engine names no font of its own.
std::vector<std::string>& fallbackFontFiles() {
    // Function-local, so the list exists from its first use on. openTrueType reads it while a
    // label is being created; a later change leaves existing labels with the fonts they have.
    static std::vector<std::string> files;
    return files;
}
std::string& systemFontMapFile() {
    static std::string file;
    return file;
}

// Open TrueType faces, one per file and pixel size, for the whole process.
class FontLibrary {
  public:
    // Labels keep the raw TTF_Font pointers handed out here. That works because no face is closed
    // before this one object is destroyed at process exit.
    static FontLibrary& instance() {
        static FontLibrary library;
        return library;
    }

    // Null when the file is missing or unreadable; that is logged once per file
    // unless quiet (fallback fonts are optional).
    TTF_Font* open(const std::string& file, int pixels, bool quiet) {
        // The size is part of the key because a face is opened at a fixed pixel size: the same
        // file at 20 and at 21 pixels gives two entries.
        auto key = std::make_pair(file, pixels);
        auto found = fonts.find(key);
        // A stored null is returned as well, so a file that failed at this size is not tried
        // again.
        if (found != fonts.end()) return found->second;
        TTF_Font* font = nullptr;
        std::string problem;
        if (!ready()) {
            problem = std::string("TrueType support failed to start: ") + TTF_GetError();
        } else {
            std::string path = FileUtils::getInstance().fullPathForFilename(file);
            if (path.empty()) {
                problem = "file not found";
            } else {
                font = TTF_OpenFont(path.c_str(), pixels);
                if (!font) problem = TTF_GetError();
            }
        }
        // The quiet test comes before the insert, so a quiet failure does not mark the file as
        // reported. A later loud failure of the same file at another size still gets its one log
        // line.
        if (!font && !quiet && reported.insert(file).second) {
            logWarning("Label: cannot open font \"%s\" (%s); its labels show nothing", file.c_str(),
                       problem.c_str());
        }
        fonts[key] = font;
        return font;
    }

    // Faces must be closed while SDL_ttf is still running, hence before TTF_Quit. Entries of
    // failed files hold null and are skipped.
    ~FontLibrary() {
        for (auto& entry : fonts) {
            if (entry.second) TTF_CloseFont(entry.second);
        }
        // Balances only a TTF_Init made by ready(). If SDL_ttf was already running when first
        // needed, whoever started it also ends it.
        if (startedTtf) TTF_Quit();
    }

  private:
    bool ready() {
        if (TTF_WasInit()) return true;
        if (TTF_Init() != 0) return false;
        startedTtf = true;
        return true;
    }

    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    std::set<std::string> reported;
    bool startedTtf = false;
};

// Strips spaces, tabs and the '\r' of Windows line ends; text made up of these alone gives an
// empty string.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The bundled TrueType file behind a system font name, from the "name=path" map.
std::string systemFontFile(const std::string& name) {
    static std::map<std::string, std::string> map;
    static std::string loaded;  // the map file read into `map`
    // The map is read again only when the configured path changes. Both strings start empty, so
    // nothing is read until a path is set. `loaded` is updated before the read, so a missing map
    // is logged once and not at each lookup.
    if (loaded != systemFontMapFile()) {
        loaded = systemFontMapFile();
        map.clear();
        if (loaded.empty()) {
            // No map given: system font names are looked up as files.
        } else if (auto text = FileUtils::getInstance().getStringFromFile(loaded)) {
            size_t start = 0;
            // With `<=` a last line without '\n' is read too: for "a=b" the end is 3, start
            // becomes 4 and the loop stops. A text ending in '\n' gives one more, empty line,
            // which is skipped below.
            while (start <= text->size()) {
                size_t end = text->find('\n', start);
                if (end == std::string::npos) end = text->size();
                std::string line = trim(text->substr(start, end - start));
                start = end + 1;
                size_t eq = line.find('=');
                // The empty test must come before line[0] is read. Lines starting with '#' and
                // lines without '=' are ignored.
                if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
                // The first '=' splits the line, so a path may itself contain one. If a name
                // occurs twice, the later line wins.
                map[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
            }
        } else {
            logWarning("Label: no system font map \"%s\"; system fonts are looked up as files",
                       loaded.c_str());
        }
    }
    // Lookup order: exact name, name in any letter case, a font file of that name, the "default"
    // entry, then the name itself as a file.
    auto found = map.find(name);
    if (found != map.end()) return found->second;
    for (const auto& entry : map) {
        if (strcasecmp(entry.first.c_str(), name.c_str()) == 0) return entry.second;
    }
    // The length test asks for at least one character before the extension. This check stands
    // ahead of "default" so that an existing font file is not replaced by the default font.
    if (name.size() > 4 && (name.ends_with(".ttf") || name.ends_with(".TTF")) &&
        FileUtils::getInstance().isFileExist(name)) {
        return name;
    }
    found = map.find("default");
    // An unresolved name is passed on as a file name; FontLibrary::open then does the logging if
    // there is no such file.
    return found != map.end() ? found->second : name;
}

// Parsed .fnt files by path; a failed one is remembered (and logged) once.
std::shared_ptr<const BitmapFontData> loadBitmapFont(const std::string& file) {
    static std::map<std::string, std::shared_ptr<const BitmapFontData>> cache;
    auto found = cache.find(file);
    if (found != cache.end()) return found->second;
    std::shared_ptr<const BitmapFontData> result;
    auto text = FileUtils::getInstance().getStringFromFile(file);
    if (!text) {
        logWarning("Label: cannot read bitmap font \"%s\"; its labels show nothing", file.c_str());
    } else {
        auto data = std::make_shared<BitmapFontData>();
        std::string error;
        // A font that parses but has no positive line height is rejected too, since
        // layoutBitmapFont moves down by it from line to line. The error text is empty in that
        // case, which selects the "no line height" message.
        if (parseBitmapFont(*text, *data, &error) && data->lineHeight > 0) {
            result = data;
        } else {
            logWarning("Label: bitmap font \"%s\" is damaged (%s); its labels show nothing",
                       file.c_str(), error.empty() ? "no line height" : error.c_str());
        }
    }
    // Null is stored for a failed file as well, and the early return above hands it out without
    // reading or logging again.
    cache[file] = result;
    return result;
}

TextureCache* textureCache() {
    return Director::getInstance()->getTextureCache();
}

// Multiplies two 0 … 255 channel values as if they were 0 … 1, rounding to nearest. 255 leaves the
// other value unchanged; 200 and 100 give (20000 + 127) / 255 = 78.
uint8_t mul8(unsigned a, unsigned b) {
    return uint8_t((a * b + 127) / 255);
}

}  // namespace

// Chooses the layout function in updateContent. CharMap labels ignore dimensions, alignment and
// wrapping, so the setters for those store the value but skip the layout.
enum class LabelKind { TrueType, BitmapFont, CharMap };

// The texture pointer does not own anything: `pages`, `atlas` or `rendered` in Label::Impl keeps
// the texture alive, so quads have to be rebuilt whenever one of those is replaced.
struct GlyphQuad {
    Rect rect;     // in the label's space, y up
    Rect texRect;  // in page pixels, origin top-left
    Texture2D* texture = nullptr;
};

// A stretch of one line drawn with one font of the chain.
struct TextRun {
    // Index into Label::Impl::fonts.
    int font = 0;
    std::string utf8;
    int width = 0;
};

// The width is the sum of the run widths. The position is filled in later by placeTrueTypeLines,
// once the widest line is known.
struct TextLine {
    std::vector<TextRun> runs;
    int width = 0;
    int x = 0, top = 0;  // canvas pixels, origin top-left
};

// The drawable characters of a text, each with the index of the font that draws it.
struct FontedText {
    // Both members have the same length and are indexed together. '\n' is kept as an entry of its
    // own so that breakLines can find the paragraphs.
    std::u32string glyphs;
    std::vector<int> fontOf;
};

// State for all three kinds of label. `kind` is set at creation, and only the fields of that kind
// are filled; the text itself and the font size live in Label.
struct Label::Impl {
    LabelKind kind = LabelKind::TrueType;
    std::string file;
    Size dimensions;
    float maxLineWidth = 0;
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
    bool breakAnywhere = false;
    Color4B textColor;
    Color4B outlineColor;
    float outlineWidth = 0;
    int lineCount = 0;

    // TrueType: the label's font first, then the fallbacks.
    std::vector<TTF_Font*> fonts;
    // The size after clamping, which may differ from the label's fontSize; wrapTrueType takes its
    // safety margin from it.
    int pixelSize = 0;
    std::vector<TextLine> lines;
    // Largest ascent of the fonts in use: the distance from a line's top to its baseline.
    int ascent = 0;
    // Size of the rendered texture in whole pixels. It is capped at kMaxCanvasSide, whereas the
    // content size is not.
    int canvasW = 0, canvasH = 0;
    Ptr<Texture2D> rendered;
    // Set by each layout and cleared by render(), which draw() calls. Several changes between two
    // frames thus cost several layouts but only one rendering.
    bool renderDirty = false;

    // Bitmap font and character atlas
    std::shared_ptr<const BitmapFontData> bitmapFont;
    // In the order of the font file's page list, so a character's page number is the index here.
    std::vector<Ptr<Texture2D>> pages;
    Ptr<Texture2D> atlas;
    int itemWidth = 0, itemHeight = 0, startChar = 0;

    std::vector<GlyphQuad> quads;

    // A fixed width takes precedence over the maximum line width; 0 comes back when neither is
    // set.
    float wrapWidth() const { return dimensions.width > 0 ? dimensions.width : maxLineWidth; }
    // Each axis is decided on its own: dimensions of 200 x 0 around a text of 120 x 40 give a box
    // of 200 x 40.
    Size boxFor(float textW, float textH) const {
        return Size(dimensions.width > 0 ? dimensions.width : textW,
                    dimensions.height > 0 ? dimensions.height : textH);
    }
    // Negative when a line is wider than the box: a centred line of 140 in a box of 100 starts at
    // -20 and sticks out equally on both sides.
    float lineOffset(float boxW, float lineW) const {
        switch (hAlign) {
            case TextHAlignment::Center:
                return (boxW - lineW) / 2;
            case TextHAlignment::Right:
                return boxW - lineW;
            default:
                return 0;
        }
    }
    // Also negative when the text is taller than the box, which moves the first line above the
    // box's top.
    float blockOffset(float boxH, float textH) const {  // from the top
        switch (vAlign) {
            case TextVAlignment::Center:
                return (boxH - textH) / 2;
            case TextVAlignment::Bottom:
                return boxH - textH;
            default:
                return 0;
        }
    }

    Size layoutTrueType(const std::string& text);
    FontedText assignFonts(const std::string& text) const;
    std::vector<TextRun> runsOf(const FontedText& text, size_t b, size_t e) const;
    std::vector<std::pair<size_t, size_t>> wrapTrueType(const FontedText& text) const;
    Size placeTrueTypeLines(const std::set<int>& usedFonts, int textW);
    Size layoutBitmapFont(const std::string& text);
    Size layoutCharMap(const std::string& text);
    void render();
    void openTrueType(const std::string& fontFile, float fontSize);
};

namespace {

// Splits text into paragraphs at '\n' and wraps each; returns [begin, end) line ranges.
std::vector<std::pair<size_t, size_t>> breakLines(const std::u32string& glyphs, float width,
                                                  bool anywhere,
                                                  const textlayout::MeasureFn& measure) {
    std::vector<std::pair<size_t, size_t>> lines;
    // The '\n' itself belongs to no range: "ab\ncd" is wrapped as [0, 2) and [3, 5). The measure
    // callbacks rely on this, as they look up each character of a range in the font.
    size_t start = 0;
    while (true) {
        size_t end = glyphs.find(U'\n', start);
        if (end == std::u32string::npos) end = glyphs.size();
        auto part = textlayout::wrapParagraph(glyphs, start, end, width, anywhere, measure);
        lines.insert(lines.end(), part.begin(), part.end());
        // Tested after wrapping, so an empty text or an empty paragraph after a final '\n' still
        // goes through wrapParagraph once.
        if (end == glyphs.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Only measures and places the lines; the pixels are drawn later by render(). The order is fixed:
// assign fonts, wrap, build runs, then place, since placing needs the widest line and the set of
// used fonts.
Size Label::Impl::layoutTrueType(const std::string& text) {
    lines.clear();
    renderDirty = true;
    // `fonts` is empty when the label's own font did not open. The label then keeps its fixed
    // dimensions, if it has any, and draws nothing.
    if (fonts.empty() || text.empty()) {
        lineCount = 0;
        canvasW = canvasH = 0;
        return boxFor(0, 0);
    }
    FontedText fonted = assignFonts(text);
    // Font 0 always counts, so lines are never lower than the label's own font asks for, even when
    // fallbacks draw all the characters.
    std::set<int> used{0};
    int textW = 0;
    for (auto [b, e] : wrapTrueType(fonted)) {
        TextLine line;
        line.runs = runsOf(fonted, b, e);
        for (const TextRun& r : line.runs) {
            line.width += r.width;
            used.insert(r.font);
        }
        textW = std::max(textW, line.width);
        lines.push_back(std::move(line));
    }
    return placeTrueTypeLines(used, textW);
}

// Each character goes to the first font of the chain that has it; the rest are skipped.
FontedText Label::Impl::assignFonts(const std::string& text) const {
    FontedText out;
    for (char32_t c : decodeUtf8(text)) {
        int font = -1;
        // A line break needs no glyph; it gets font 0 just to keep the two arrays in step.
        if (c == U'\n') {
            font = 0;
        } else if (c >= 0x20 && c != 0x7F) {
            // The loop ends as soon as a font is found, so fallbacks are asked only about
            // characters the earlier fonts lack.
            for (size_t f = 0; f < fonts.size() && font < 0; ++f) {
                if (TTF_GlyphIsProvided32(fonts[f], c)) font = int(f);
            }
        }
        if (font < 0) continue;
        out.glyphs.push_back(c);
        out.fontOf.push_back(font);
    }
    return out;
}

// Characters [b, e) as runs of one font each, shaped for their widths.
std::vector<TextRun> Label::Impl::runsOf(const FontedText& text, size_t b, size_t e) const {
    std::vector<TextRun> runs;
    for (size_t k = b; k < e; ++k) {
        if (runs.empty() || runs.back().font != text.fontOf[k])
            runs.push_back({text.fontOf[k], {}, 0});
        textlayout::appendUtf8(runs.back().utf8, text.glyphs[k]);
    }
    for (TextRun& r : runs) {
        int w = 0, h = 0;
        // If measuring fails the width stays 0, and the next run starts at the same place.
        if (TTF_SizeUTF8(fonts[size_t(r.font)], r.utf8.c_str(), &w, &h) == 0) r.width = w;
    }
    return runs;
}

std::vector<std::pair<size_t, size_t>> Label::Impl::wrapTrueType(const FontedText& text) const {
    // The breaker only compares widths with the line width: a line whose summed
    // advances stay an em short of it fits for sure, so only lines near the
    // limit are shaped in full.
    const std::u32string& glyphs = text.glyphs;
    // Running sums, so the width of any range is one subtraction: advances 10, 12, 8 give 0, 10,
    // 22, 30, and characters [1, 3) measure 30 - 10 = 20. A '\n' adds nothing.
    std::vector<float> advanceBefore(glyphs.size() + 1, 0);
    for (size_t k = 0; k < glyphs.size(); ++k) {
        int advance = 0;
        if (glyphs[k] != U'\n') {
            TTF_GlyphMetrics32(fonts[size_t(text.fontOf[k])], glyphs[k], nullptr, nullptr, nullptr,
                               nullptr, &advance);
        }
        advanceBefore[k + 1] = advanceBefore[k] + float(advance);
    }
    const float wrap = wrapWidth();
    // One em, but at least 4 pixels, to cover the difference between summed advances and shaped
    // text. At size 20 and a wrap width of 200, an estimate of 179 is used as it is, while 180 is
    // measured exactly.
    const float slack = float(std::max(4, pixelSize));
    auto measure = [&](size_t b, size_t e) {
        float estimate = advanceBefore[e] - advanceBefore[b];
        if (estimate + slack < wrap) return estimate;
        float exact = 0;
        for (const TextRun& r : runsOf(text, b, e)) exact += float(r.width);
        return exact;
    };
    return breakLines(glyphs, wrap, breakAnywhere, measure);
}

// Lines are spaced for the tallest font in use, all on one baseline.
Size Label::Impl::placeTrueTypeLines(const std::set<int>& usedFonts, int textW) {
    // Example: fonts with ascents 18 and 22 and line skips 24 and 28 give a common ascent of 22
    // and a skip of 28, so three lines are 84 high.
    ascent = 0;
    int lineSkip = 0;
    for (int f : usedFonts) {
        ascent = std::max(ascent, TTF_FontAscent(fonts[size_t(f)]));
        lineSkip = std::max(lineSkip, TTF_FontLineSkip(fonts[size_t(f)]));
    }
    lineCount = int(lines.size());
    int textH = lineCount * lineSkip;
    Size box = boxFor(float(textW), float(textH));
    // Rounded up so that a fractional box does not lose its last pixel column or row.
    canvasW = std::min(kMaxCanvasSide, int(std::ceil(box.width)));
    canvasH = std::min(kMaxCanvasSide, int(std::ceil(box.height)));
    int top = int(std::lround(blockOffset(box.height, float(textH))));
    for (TextLine& line : lines) {
        // Offsets are rounded because glyph surfaces are copied to whole canvas pixels.
        line.x = int(std::lround(lineOffset(box.width, float(line.width))));
        line.top = top;
        top += lineSkip;
    }
    // The uncapped and possibly fractional box becomes the content size.
    return box;
}

namespace {

// Takes the alpha of a rendered run into the canvas at (x, y), clipped; true if any ink landed.
bool inkSurface(SDL_Surface* s, int x, int y, std::vector<uint8_t>& canvas, int canvasW,
                int canvasH) {
    const SDL_PixelFormat* f = s->format;
    // The loop below reads each pixel as 32 bits and needs an alpha mask; surfaces in other
    // formats are left out.
    if (f->BytesPerPixel != 4 || f->Amask == 0) return false;
    // Clips to the part of the surface that lies on the canvas. With x = -3, a surface 10 wide and
    // a canvas 5 wide, columns 3 … 7 go to canvas columns 0 … 4.
    int sx0 = std::max(0, -x), sx1 = std::min(s->w, canvasW - x);
    int sy0 = std::max(0, -y), sy1 = std::min(s->h, canvasH - y);
    if (sx0 >= sx1 || sy0 >= sy1) return false;
    bool inked = false;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int sy = sy0; sy < sy1; ++sy) {
        // Rows are stepped by pitch, not by width, as a surface may pad its rows.
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + sy * s->pitch;
        // The + 3 points at the alpha byte of the first RGBA pixel; the white colour bytes stay
        // untouched.
        uint8_t* out = canvas.data() + (size_t(y + sy) * size_t(canvasW) + size_t(x + sx0)) * 4 + 3;
        for (int sx = sx0; sx < sx1; ++sx, out += 4) {
            uint32_t px;
            // The masks apply to a pixel in native byte order, so the four bytes are loaded as one
            // integer; memcpy does that without alignment or aliasing trouble.
            std::memcpy(&px, row + sx * 4, sizeof px);
            uint8_t a = uint8_t((px & f->Amask) >> f->Ashift);
            // Keeps the larger alpha, so where neighbouring runs overlap the transparent border of
            // one does not erase the ink of the other.
            if (a > *out) {
                *out = a;
                inked = true;
            }
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return inked;
}

}  // namespace

// Draws the laid-out lines into one white texture; the label colour tints it when drawn.
void Label::Impl::render() {
    renderDirty = false;
    // The old texture goes first. If there turns out to be nothing to draw, this stays null and
    // draw() makes no quad.
    rendered = nullptr;
    if (canvasW <= 0 || canvasH <= 0 || lines.empty()) return;
    std::vector<uint8_t> pixels(size_t(canvasW) * size_t(canvasH) * 4, 0);
    // Transparent pixels are white as well, so smoothing at the glyph edges mixes in no dark
    // colour.
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    bool inked = false;
    for (const TextLine& line : lines) {
        int x = line.x;
        for (const TextRun& run : line.runs) {
            TTF_Font* font = fonts[size_t(run.font)];
            // The pen moves on before the skips below, so a run that cannot be rendered still
            // takes up its width and later runs keep their places.
            int runX = x;
            x += run.width;
            if (run.utf8.empty()) continue;
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), {255, 255, 255, 255});
            if (!s) continue;
            // Puts each font on the common baseline. With a line top of 28, a common ascent of 22
            // and a font ascent of 18, drawing starts at 32, and 32 + 18 = 28 + 22 = 50.
            int y0 = line.top + ascent - TTF_FontAscent(font);
            // inkSurface has to be the left operand: with `inked` first, the || would skip drawing
            // all runs after the first one that left ink.
            inked = inkSurface(s, runX, y0, pixels, canvasW, canvasH) || inked;
            SDL_FreeSurface(s);
        }
    }
    // Text without visible ink, such as spaces only, gets no texture but keeps its measured size.
    if (inked) rendered = Texture2D::createWithPixels(canvasW, canvasH, std::move(pixels));
}

Size Label::Impl::layoutBitmapFont(const std::string& text) {
    quads.clear();
    if (!bitmapFont) {
        lineCount = 0;
        return boxFor(0, 0);
    }
    const BitmapFontData& font = *bitmapFont;
    std::u32string glyphs;
    for (char32_t c : decodeUtf8(text)) {
        // Characters the font lacks are dropped here, which makes the chars.at() calls below
        // valid. Their neighbours then count as adjacent for kerning.
        if (c == U'\n' || font.chars.count(int(c))) glyphs.push_back(c);
    }
    auto kerning = [&](char32_t a, char32_t b) {
        if (font.kernings.empty()) return 0;
        auto k = font.kernings.find({int(a), int(b)});
        return k == font.kernings.end() ? 0 : k->second;
    };
    auto measure = [&](size_t b, size_t e) {
        int pen = 0;
        for (size_t k = b; k < e; ++k) {
            // Kerning applies only inside the range; the first character of a line is not kerned
            // against the last one of the line before.
            if (k > b) pen += kerning(glyphs[k - 1], glyphs[k]);
            pen += font.chars.at(int(glyphs[k])).xadvance;
        }
        return float(pen);
    };
    auto ranges = breakLines(glyphs, wrapWidth(), breakAnywhere, measure);
    lineCount = int(ranges.size());
    float textW = 0;
    for (auto [b, e] : ranges) textW = std::max(textW, measure(b, e));
    float textH = float(lineCount * font.lineHeight);
    Size box = boxFor(textW, textH);
    // The y axis points up, so lines start at the top and go down: a text 40 high, centred in a
    // box of 100, starts at 100 - 30 = 70.
    float top = box.height - blockOffset(box.height, textH);
    for (auto [b, e] : ranges) {
        float pen = lineOffset(box.width, measure(b, e));
        for (size_t k = b; k < e; ++k) {
            // The pen must advance just as in measure(), or centred and right-aligned lines would
            // be off.
            if (k > b) pen += float(kerning(glyphs[k - 1], glyphs[k]));
            const BitmapFontChar& c = font.chars.at(int(glyphs[k]));
            Texture2D* page = c.page >= 0 && size_t(c.page) < pages.size()
                                  ? pages[size_t(c.page)].get()
                                  : nullptr;
            // Spaces have no area and give no quad. A missing page or a placeholder gives none
            // either, but the pen still advances, so the layout stays the same.
            if (c.width > 0 && c.height > 0 && page && !page->isPlaceholder()) {
                GlyphQuad q;
                // yoffset counts down from the line's top, while the rect wants its lower edge:
                // top 70, yoffset 3 and height 12 give 70 - 15 = 55.
                q.rect = Rect(pen + float(c.xoffset), top - float(c.yoffset + c.height),
                              float(c.width), float(c.height));
                q.texRect = Rect(float(c.x), float(c.y), float(c.width), float(c.height));
                q.texture = page;
                quads.push_back(q);
            }
            pen += float(c.xadvance);
        }
        top -= float(font.lineHeight);
    }
    return box;
}

Size Label::Impl::layoutCharMap(const std::string& text) {
    quads.clear();
    // An atlas label has a single line; '\n' is looked up by its code like any other character.
    lineCount = text.empty() ? 0 : 1;
    // Also guards the divisions below.
    if (itemWidth <= 0 || itemHeight <= 0) return Size();
    // A missing strip still lays out its cells so that sizes stay sane; it just draws nothing.
    bool drawable = atlas && !atlas->isPlaceholder();
    // Whole cells only: a strip 64 pixels wide with cells of 10 has 6 columns.
    int cols = drawable ? atlas->getPixelsWide() / itemWidth : 0;
    int rows = drawable ? atlas->getPixelsHigh() / itemHeight : 0;
    int cells = 0;
    for (char32_t c : decodeUtf8(text)) {
        long index = long(c) - startChar;
        if (index < 0) continue;
        if (drawable) {
            // Characters outside the strip are skipped without leaving a gap, because `cells`
            // counts only those that are kept.
            if (index >= long(cols) * long(rows)) continue;
            GlyphQuad q;
            q.rect = Rect(float(cells * itemWidth), 0, float(itemWidth), float(itemHeight));
            // Cells are numbered row by row from the top left: with 10 columns, index 13 is column
            // 3 of row 1.
            q.texRect =
                Rect(float(int(index % cols) * itemWidth), float(int(index / cols) * itemHeight),
                     float(itemWidth), float(itemHeight));
            q.texture = atlas.get();
            quads.push_back(q);
        } else if (c > 0x7F) {
            continue;
        }
        // Reached only by characters that take a cell. Without a strip the number of cells is
        // unknown, so every ASCII character from startChar on counts.
        ++cells;
    }
    return Size(float(cells * itemWidth), float(itemHeight));
}

// ---------------------------------------------------------------------------

Label::Label() : impl(std::make_unique<Impl>()) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
Label::~Label() = default;

const char* Label::getClassName() const {
    return "Label";
}

// Affects labels created afterwards. The files are not opened here, only when a TrueType label is
// made.
void Label::setFallbackFonts(std::vector<std::string> fontFiles) {
    fallbackFontFiles() = std::move(fontFiles);
}

// Just stores the path; systemFontFile reads the map at its next call if the path has changed.
void Label::setSystemFontMap(const std::string& mapFile) {
    systemFontMapFile() = mapFile;
}

// The label's own font, then the fallbacks at the same size for what it lacks.
void Label::Impl::openTrueType(const std::string& fontFile, float fontSize) {
    kind = LabelKind::TrueType;
    file = fontFile;
    // Rounded to whole pixels and kept within 1 … kMaxFontPixels: 17.5 becomes 18 and 0 becomes 1.
    int pixels = std::clamp(int(std::lround(fontSize)), 1, kMaxFontPixels);
    pixelSize = pixels;
    FontLibrary& library = FontLibrary::instance();
    TTF_Font* primary = library.open(fontFile, pixels, false);
    // Without the label's own font the fallbacks are not tried, so `fonts` stays empty and the
    // layout yields no lines.
    if (!primary) return;
    fonts.push_back(primary);
    for (const std::string& fallback : fallbackFontFiles()) {
        TTF_Font* f = fallback == fontFile ? nullptr : library.open(fallback, pixels, true);
        // A fallback listed twice comes back from the library as the same pointer and is added
        // only once.
        if (f && std::find(fonts.begin(), fonts.end(), f) == fonts.end()) fonts.push_back(f);
    }
}

Ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions, TextHAlignment h,
                                TextVAlignment v) {
    Ptr<Label> label(new Label());
    label->fontSize = fontSize;
    // Negative sizes become 0, which means "not fixed" on that axis.
    label->impl->dimensions =
        Size(std::max(0.f, dimensions.width), std::max(0.f, dimensions.height));
    label->impl->hAlign = h;
    label->impl->vAlign = v;
    label->impl->openTrueType(fontFile, fontSize);
    // Assigned directly and followed by one updateContent(), after fonts, box and alignment are in
    // place. setString() would return early for an empty text and leave the content size unset.
    label->text = text;
    label->updateContent();
    return label;
}

Ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions, TextHAlignment h,
                                       TextVAlignment v) {
    return createWithTTF(text, systemFontFile(fontName), fontSize, dimensions, h, v);
}

Ptr<Label> Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment h, float maxLineWidth) {
    Ptr<Label> label(new Label());
    Impl& impl = *label->impl;
    impl.kind = LabelKind::BitmapFont;
    impl.file = fntFile;
    impl.hAlign = h;
    impl.maxLineWidth = std::max(0.f, maxLineWidth);
    impl.bitmapFont = loadBitmapFont(fntFile);
    if (impl.bitmapFont) {
        label->fontSize = float(impl.bitmapFont->size);
        size_t slash = fntFile.find_last_of('/');
        // Page images are named relative to the .fnt file: for "fonts/a.fnt" the folder is
        // "fonts/", and without a slash it is empty.
        std::string folder = slash == std::string::npos ? "" : fntFile.substr(0, slash + 1);
        for (const std::string& page : impl.bitmapFont->pages) {
            impl.pages.emplace_back(textureCache()->addImage(folder + page));
        }
    }
    label->text = text;
    label->updateContent();
    return label;
}

Ptr<Label> Label::createWithCharMap(const std::string& pngFile, int itemWidth, int itemHeight,
                                    int startChar) {
    Ptr<Label> label(new Label());
    Impl& impl = *label->impl;
    impl.kind = LabelKind::CharMap;
    impl.file = pngFile;
    impl.itemWidth = itemWidth;
    impl.itemHeight = itemHeight;
    impl.startChar = startChar;
    if (itemWidth <= 0 || itemHeight <= 0) {
        logWarning("Label: digit strip \"%s\" with cells %d x %d; the label shows nothing",
                   pngFile.c_str(), itemWidth, itemHeight);
    } else {
        impl.atlas = Ptr(textureCache()->addImage(pngFile));
    }
    // The text is still empty here, so with a valid cell size the label starts 0 wide and one cell
    // high.
    label->updateContent();
    return label;
}

// Has to run after any change to the text or to a layout setting, since quads, lines and content
// size all come from it.
void Label::updateContent() {
    Size size;
    switch (impl->kind) {
        case LabelKind::TrueType:
            size = impl->layoutTrueType(text);
            break;
        case LabelKind::BitmapFont:
            size = impl->layoutBitmapFont(text);
            break;
        case LabelKind::CharMap:
            size = impl->layoutCharMap(text);
            break;
    }
    // The qualified name calls Node's own version, whatever a derived class overrides.
    Node::setContentSize(size);
}

void Label::setString(const std::string& t) {
    // Setting the same text again costs only this comparison, so callers may do it in every frame.
    if (t == text) return;
    text = t;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    // Clamped before the comparison, so going from 0 to a negative size counts as no change.
    Size d(std::max(0.f, width), std::max(0.f, height));
    if (d == impl->dimensions) return;
    impl->dimensions = d;
    if (impl->kind != LabelKind::CharMap) updateContent();
}

void Label::setWidth(float width) {
    setDimensions(width, impl->dimensions.height);
}

void Label::setMaxLineWidth(float width) {
    width = std::max(0.f, width);
    if (width == impl->maxLineWidth) return;
    // Has no visible effect while a fixed width is set, because wrapWidth() prefers that one.
    impl->maxLineWidth = width;
    if (impl->kind != LabelKind::CharMap) updateContent();
}

void Label::setAlignment(TextHAlignment h) {
    setHorizontalAlignment(h);
}

// The other alignment setters all end up here, so the comparison and the new layout exist in one
// place.
void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == impl->hAlign && v == impl->vAlign) return;
    impl->hAlign = h;
    impl->vAlign = v;
    if (impl->kind != LabelKind::CharMap) updateContent();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    setAlignment(h, impl->vAlign);
}

void Label::setVerticalAlignment(TextVAlignment v) {
    setAlignment(impl->hAlign, v);
}

void Label::setLineBreakWithoutSpace(bool on) {
    if (on == impl->breakAnywhere) return;
    impl->breakAnywhere = on;
    if (impl->kind != LabelKind::CharMap) updateContent();
}

void Label::setTextColor(const Color4B& c) {
    // No new layout or rendering is needed: draw() multiplies the colour in.
    impl->textColor = c;
}

int Label::getStringLength() const {
    // Counts code points of the text as set, including line breaks and characters that no font can
    // draw.
    return int(decodeUtf8(text).size());
}

int Label::getStringNumLines() const {
    return impl->lineCount;
}

// A width of 0 or less turns the outline off. The content size does not grow with it, so the ring
// reaches past the label's box.
void Label::enableOutline(const Color4B& color, float width) {
    impl->outlineColor = color;
    impl->outlineWidth = std::max(0.0f, width);
}

void Label::draw(RenderQueue& queue, const AffineTransform& nodeToWorld) {
    if (impl->kind == LabelKind::TrueType) {
        // Rendering must come before the quad is built, as it replaces the texture the quad points
        // to.
        if (impl->renderDirty) impl->render();
        // The TrueType quad is rebuilt on each draw; the quads of the other two kinds stay as the
        // last layout left them.
        impl->quads.clear();
        if (impl->rendered) {
            GlyphQuad q;
            float h = float(impl->canvasH);
            // Lines the canvas up with the top of the content: a content height of 40.5 has a
            // canvas of 41, so the quad starts at -0.5.
            q.rect = Rect(0, contentSize.height - h, float(impl->canvasW), h);
            q.texRect = Rect(0, 0, float(impl->canvasW), h);
            q.texture = impl->rendered.get();
            impl->quads.push_back(q);
        }
    }
    Color3B tint = getDisplayedColor();
    const Color4B& text = impl->textColor;
    Color4B color{mul8(tint.r, text.r), mul8(tint.g, text.g), mul8(tint.b, text.b),
                  mul8(getDisplayedOpacity(), text.a)};
    // A fully transparent text colour also suppresses the outline, which is queued only after this
    // test.
    if (color.a == 0) return;
    auto emit = [&](Vec2 shift, const Color4B& tint) {
        for (const GlyphQuad& q : impl->quads) {
            QuadCommand c;
            c.globalZ = getGlobalZOrder();
            c.texture = q.texture;
            c.texRect = q.texRect;
            Rect r(q.rect.origin.x + shift.x, q.rect.origin.y + shift.y, q.rect.size.width,
                   q.rect.size.height);
            // Corner order before the transform: lower left, lower right, upper left, upper right.
            c.corners[0] = nodeToWorld.apply(Vec2(r.getMinX(), r.getMinY()));
            c.corners[1] = nodeToWorld.apply(Vec2(r.getMaxX(), r.getMinY()));
            c.corners[2] = nodeToWorld.apply(Vec2(r.getMinX(), r.getMaxY()));
            c.corners[3] = nodeToWorld.apply(Vec2(r.getMaxX(), r.getMaxY()));
            c.color = tint;
            queue.add(c);
        }
    };
    if (impl->outlineWidth > 0 && impl->outlineColor.a > 0) {
        // The glyphs' own shape shifted around all eight ways makes the ring.
        const Color4B& o = impl->outlineColor;
        // The ring takes over the node's opacity but not its tint, so tinting a label leaves the
        // outline colour alone.
        Color4B ring{o.r, o.g, o.b, mul8(getDisplayedOpacity(), o.a)};
        // 0.7071 is about 1/√2, which makes the diagonal shifts as long as the straight ones: for
        // width 2, about 1.41 along each axis.
        const float d = impl->outlineWidth, e = d * 0.7071f;
        for (Vec2 shift : {Vec2(-d, 0), Vec2(d, 0), Vec2(0, -d), Vec2(0, d), Vec2(-e, -e),
                           Vec2(e, -e), Vec2(-e, e), Vec2(e, e)})
            emit(shift, ring);
    }
    // Queued last, after the ring, with the same global z. A text of 5 quads with an outline adds
    // 8 x 5 + 5 = 45 commands.
    emit(Vec2(0, 0), color);
}

}  // namespace engine
