// Font-independent text layout for labels: greedy line breaking over decoded text.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/utf8.h"

namespace engine::textlayout {

using engine::appendUtf8;
using engine::decodeUtf8;

bool isBreakingSpace(char32_t c);
// Han, kana, hangul, CJK punctuation and full-width forms: a line may break
// before and after each of them without a space.
bool isCjk(char32_t c);
// Closing punctuation that must not begin a line ("，", "。", ")", ...).
bool isNoLineStart(char32_t c);
// Opening punctuation that must not end a line ("（", "“", "(", ...).
bool isNoLineEnd(char32_t c);

// Width of text[begin, end) in layout units.
using MeasureFn = std::function<float(size_t begin, size_t end)>;

// Breaks one paragraph (no '\n' in it) into lines no wider than maxWidth
// (maxWidth <= 0: one line). Latin text breaks at spaces, CJK between
// characters, and anywhere when breakAnywhere is set; a word wider than a
// line is cut between characters. Returns [begin, end) ranges into text with
// trailing spaces trimmed; spaces that started a wrapped line are dropped. An
// empty paragraph gives one empty line.
std::vector<std::pair<size_t, size_t>> wrapParagraph(const std::u32string& text, size_t begin,
                                                     size_t end, float maxWidth, bool breakAnywhere,
                                                     const MeasureFn& measure);

}  // namespace engine::textlayout
