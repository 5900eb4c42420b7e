// ScriptedRandom: a generator that yields the draws a test lists, then runs on as Rand48.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

#include "engine/platform/rand48.h"

namespace sltest {

// The listed draws come first, in order, whatever seeding happens meanwhile;
// once they are used up it draws as the real generator (from its own state,
// which the listed draws leave untouched), so a test states only the draws it
// cares about.
class ScriptedRandom : public engine::Rand48 {
  public:
    void script(std::initializer_list<int32_t> draws) { listed.insert(listed.end(), draws); }
    // Listed draws not yet taken.
    size_t pending() const { return listed.size(); }

    // Seeds still reach the real generator; they are kept so a test can see them.
    void srand48(int64_t seed) override {
        seeds.push_back(seed);
        Rand48::srand48(seed);
    }
    int32_t lrand48() override {
        if (listed.empty()) return Rand48::lrand48();
        int32_t v = listed.front();
        listed.pop_front();
        return v;
    }

    std::vector<int64_t> seeds;

  private:
    std::deque<int32_t> listed;
};

}  // namespace sltest
