// A fixed array of the kit whose indexing is checked: out of range does nothing and logs.
#pragma once

#include <array>
#include <cstddef>

namespace game {

// Logs one line naming the array and the refused index.
void logIndexOutOfRange(const char* arrayName, int index, int first, int last);

// Valid indices are First … N − 1. An out-of-range index logs and yields a
// scratch slot that is reset on every such access, so a write through it is
// lost and a read gives T{}: the call has no effect on the real entries.
template <class T, std::size_t N, int First = 0>
class CheckedArray {
  public:
    explicit CheckedArray(const char* name) : name(name) {}

    static constexpr bool inRange(int i) { return i >= First && i < int(N); }
    static constexpr int first() { return First; }
    static constexpr int last() { return int(N) - 1; }

    T& operator[](int i) {
        if (inRange(i)) return items[std::size_t(i)];
        return refused(i);
    }
    const T& operator[](int i) const {
        if (inRange(i)) return items[std::size_t(i)];
        return refused(i);
    }
    void fill(const T& v) { items.fill(v); }

  private:
    T& refused(int i) const {
        logIndexOutOfRange(name, i, First, int(N) - 1);
        scratch = T{};
        return scratch;
    }

    std::array<T, N> items{};
    mutable T scratch{};
    const char* name;
};

}  // namespace game
