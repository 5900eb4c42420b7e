// The catch-all around the run and the second copy's stop.
#include "app/run_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "engine/core/director.h"
#include "engine/store/settings.h"
#include "tests/support/headless_test.h"

namespace game::app {
namespace {

// Counts the flushes and reports whatever the test puts into said, so both effects of the guard
// can be seen without a file.
class FlushCountingSettings : public engine::MemorySettings {
  public:
    void flush() override { ++flushes; }
    engine::SaveReport report() const override { return said; }
    int flushes = 0;
    engine::SaveReport said;
};

class RunGuardTest : public sltest::HeadlessTest {};

// An unusable data folder once ended the game with exit 134 this way.
TEST_F(RunGuardTest, AnEscapedExceptionEndsTheRunWithStatusOneAfterAFlush) {
    auto owned = std::make_unique<FlushCountingSettings>();
    // The director takes ownership on the next line, so this plain pointer is kept to read the
    // counter. It is valid only as long as the director keeps these settings.
    FlushCountingSettings* settings = owned.get();
    director->setSettings(std::move(owned));
    // One body throws a standard exception and the other an int, which a handler for
    // std::exception alone would let through.
    const std::function<int()> throwers[] = {
        []() -> int {
            throw std::filesystem::filesystem_error(
                "is_directory", std::make_error_code(std::errc::filename_too_long));
        },
        []() -> int { throw 42; },
    };
    for (const auto& body : throwers) {
        const int before = settings->flushes;
        EXPECT_EQ(runCatchingAll(body), 1);
        // Exactly one flush per failed run: none would lose unsaved progress.
        EXPECT_EQ(settings->flushes, before + 1);
    }
    // A run that ends normally keeps its own status.
    EXPECT_EQ(runCatchingAll([] { return 7; }), 7);
}

// Goes through all four combinations. Only headless together with another copy stops the run, and
// the reason is printed in that case alone.
TEST_F(RunGuardTest, OnlyAHeadlessSecondCopyStops) {
    for (bool headless : {false, true}) {
        for (bool otherCopy : {false, true}) {
            FlushCountingSettings settings;
            settings.said.otherCopy = otherCopy;
            settings.said.unkept =
                otherCopy ? "another copy of the game is using /d/settings.db" : "";
            std::ostringstream err;
            EXPECT_EQ(stopsAsSecondCopy(settings, headless, err), headless && otherCopy);
            EXPECT_EQ(err.str().find("another copy") != std::string::npos, headless && otherCopy);
        }
    }
}

}  // namespace
}  // namespace game::app
