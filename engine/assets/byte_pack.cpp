// Byte packing: literal runs and back-references, each step led by one token byte.
#include "engine/assets/byte_pack.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// A token's high four bits count literals, its low four the match length
// beyond the minimum; 15 in either means more length bytes follow (each 255
// adds on, the first smaller one ends it). A match is preceded by its
// distance back, two bytes, low first.
constexpr size_t kMinMatch = 4;
constexpr size_t kMaxDistance = 65535;
constexpr int kHashBits = 14;
// The last bytes are always literals, so a match never reads past the end.
constexpr size_t kTail = 5;

void putLength(std::vector<uint8_t>& out, size_t n) {
    for (; n >= 255; n -= 255) out.push_back(255);
    out.push_back(uint8_t(n));
}

void putStep(std::vector<uint8_t>& out, const uint8_t* literals, size_t literalCount,
             size_t matchLength, size_t distance) {
    const size_t extra = matchLength ? matchLength - kMinMatch : 0;
    out.push_back(uint8_t(std::min<size_t>(literalCount, 15) << 4 | std::min<size_t>(extra, 15)));
    if (literalCount >= 15) putLength(out, literalCount - 15);
    out.insert(out.end(), literals, literals + literalCount);
    if (!matchLength) return;
    out.push_back(uint8_t(distance));
    out.push_back(uint8_t(distance >> 8));
    if (extra >= 15) putLength(out, extra - 15);
}

uint32_t hashOf(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return (v * 2654435761u) >> (32 - kHashBits);
}

// Reads a length continued past 15; false when the bytes run out.
bool getLength(const std::vector<uint8_t>& in, size_t& at, size_t& n) {
    for (;;) {
        if (at >= in.size()) return false;
        const uint8_t b = in[at++];
        n += b;
        if (b != 255) return true;
    }
}

}  // namespace

std::vector<uint8_t> packBytes(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out;
    out.reserve(size / 3 + 16);
    size_t at = 0, literalsFrom = 0;
    if (size > kTail + kMinMatch) {
        std::vector<uint32_t> last(size_t(1) << kHashBits, UINT32_MAX);
        const size_t end = size - kTail;
        while (at + kMinMatch <= end) {
            uint32_t& slot = last[hashOf(data + at)];
            const size_t seen = slot;
            slot = uint32_t(at);
            if (seen == UINT32_MAX || at - seen > kMaxDistance ||
                std::memcmp(data + seen, data + at, kMinMatch) != 0) {
                ++at;
                continue;
            }
            size_t length = kMinMatch;
            while (at + length < end && data[seen + length] == data[at + length]) ++length;
            putStep(out, data + literalsFrom, at - literalsFrom, length, at - seen);
            at += length;
            literalsFrom = at;
        }
    }
    putStep(out, data + literalsFrom, size - literalsFrom, 0, 0);
    return out;
}

bool unpackBytes(const std::vector<uint8_t>& in, uint8_t* out, size_t size) {
    size_t at = 0, written = 0;
    while (at < in.size()) {
        const uint8_t token = in[at++];
        size_t literals = token >> 4;
        if (literals == 15 && !getLength(in, at, literals)) return false;
        if (literals > in.size() - at || literals > size - written) return false;
        if (literals) std::memcpy(out + written, in.data() + at, literals);
        at += literals;
        written += literals;
        // The last step has literals only.
        if (at == in.size()) return written == size;
        if (in.size() - at < 2) return false;
        const size_t distance = size_t(in[at]) | size_t(in[at + 1]) << 8;
        at += 2;
        size_t length = token & 15;
        if (length == 15 && !getLength(in, at, length)) return false;
        length += kMinMatch;
        if (distance == 0 || distance > written || length > size - written) return false;
        const uint8_t* from = out + written - distance;
        if (distance >= length) {
            std::memcpy(out + written, from, length);
        } else {
            // Overlapping: the bytes just written repeat.
            for (size_t i = 0; i < length; ++i) out[written + i] = from[i];
        }
        written += length;
    }
    return written == size && size == 0;
}

}  // namespace engine
