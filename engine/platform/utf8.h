// UTF-8: the one decoder every reader of text uses, and the encoder beside it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The well-formed sequence at text[i]: its length in bytes (1 … 4), with its
// code point in `codePoint`; 0 when the bytes there are no character (a stray
// continuation byte, an invalid lead, a sequence cut short, an overlong form, a
// surrogate or a value past U+10FFFF).
size_t utf8SequenceAt(std::string_view text, size_t i, char32_t& codePoint);

// Code points of a UTF-8 string; each byte of a broken sequence is dropped,
// nothing is guessed at.
std::u32string decodeUtf8(std::string_view text);

void appendUtf8(std::string& out, char32_t c);

}  // namespace engine
