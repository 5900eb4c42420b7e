// Label text layout: the greedy line breaker shared by every font kind.
#include "engine/nodes/label_layout.h"

#include <string_view>

namespace engine::textlayout {

bool isBreakingSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, CJK punctuation, kana, Han
           (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // extension planes
}

bool isNoLineStart(char32_t c) {
    static constexpr std::u32string_view kClosing = U",.;:!?)]}%，。、；：？！）》」』】〉”’…·～";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool isNoLineEnd(char32_t c) {
    static constexpr std::u32string_view kOpening = U"([{（《「『【〈“‘";
    return kOpening.find(c) != std::u32string_view::npos;
}

namespace {

// One unbreakable piece of a paragraph: a space, a word, or a CJK character,
// with the punctuation that must stay with it.
struct Unit {
    size_t begin, end;
    bool space;
};

class Breaker {
  public:
    Breaker(const std::u32string& text, size_t begin, size_t end, float maxWidth, bool anywhere,
            const MeasureFn& measure)
        : text(text),
          end(end),
          maxWidth(maxWidth),
          anywhere(anywhere),
          measure(measure),
          lineBegin(begin),
          lineEnd(begin),
          cursor(begin) {}

    std::vector<std::pair<size_t, size_t>> run() {
        size_t i = lineBegin;
        while (i < end) {
            Unit u = nextUnit(i);
            i = u.end;
            if (u.space) {
                addSpace(u);
            } else {
                addWord(u);
            }
        }
        lines.emplace_back(lineBegin, lineEnd);
        return std::move(lines);
    }

  private:
    Unit nextUnit(size_t i) const {
        if (isBreakingSpace(text[i])) return {i, i + 1, true};
        size_t j = i + 1;
        if (!anywhere && !isCjk(text[i])) {
            while (j < end && !isBreakingSpace(text[j]) && !isCjk(text[j])) ++j;
        }
        // Closing marks stay on the line of what they close; an opening mark
        // stays with what follows it.
        while (j < end && !isBreakingSpace(text[j]) &&
               (isNoLineStart(text[j]) || isNoLineEnd(text[j - 1]))) {
            ++j;
        }
        return {i, j, false};
    }

    void addSpace(const Unit& u) {
        if (hasContent || firstLine) {
            cursor = u.end;
            if (!hasContent) lineEnd = cursor;  // leading spaces of a paragraph are kept
        } else {
            lineBegin = lineEnd = cursor = u.end;  // a wrapped line starts at its first word
        }
    }

    void addWord(const Unit& u) {
        if (maxWidth <= 0) {
            take(u.end);
            return;
        }
        if (hasContent && measure(lineBegin, u.end) > maxWidth) {
            pushLine();
            lineBegin = lineEnd = cursor = u.begin;
        }
        if (!hasContent && measure(lineBegin, u.end) > maxWidth) {
            // Wider than a whole line: cut it between characters.
            for (size_t k = u.begin; k < u.end; ++k) {
                if (hasContent && measure(lineBegin, k + 1) > maxWidth) {
                    pushLine();
                    lineBegin = lineEnd = cursor = k;
                }
                take(k + 1);
            }
            return;
        }
        take(u.end);
    }

    void take(size_t to) {
        lineEnd = cursor = to;
        hasContent = true;
    }

    void pushLine() {
        lines.emplace_back(lineBegin, lineEnd);
        hasContent = false;
        firstLine = false;
    }

    const std::u32string& text;
    size_t end;
    float maxWidth;
    bool anywhere;
    const MeasureFn& measure;
    size_t lineBegin, lineEnd, cursor;
    bool hasContent = false;
    bool firstLine = true;
    std::vector<std::pair<size_t, size_t>> lines;
};

}  // namespace

std::vector<std::pair<size_t, size_t>> wrapParagraph(const std::u32string& text, size_t begin,
                                                     size_t end, float maxWidth, bool breakAnywhere,
                                                     const MeasureFn& measure) {
    if (end > text.size()) end = text.size();
    if (begin > end) begin = end;
    return Breaker(text, begin, end, maxWidth, breakAnywhere, measure).run();
}

}  // namespace engine::textlayout
