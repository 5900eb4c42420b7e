// A small, fast lossless packing of byte runs that repeat (pictures' pixels held in memory).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Repeats of four bytes or more within the last 64 KiB become references to
// the earlier bytes. Unpacking is a copy loop, a few times faster than
// inflating a PNG, so a packed picture is ready to draw at once.
std::vector<uint8_t> packBytes(const uint8_t* data, size_t size);
// Unpacks into exactly `size` bytes at out; false (out partly written) when the
// packed bytes are not a packing of that many bytes.
bool unpackBytes(const std::vector<uint8_t>& packed, uint8_t* out, size_t size);

}  // namespace engine
