// Rand48 against the C library, the clocks, log formatting, exit and openURL.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/rand48.h"
#include "tests/engine/services/test_support.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::TempDir;

TEST(Rand48Test, MatchesTheCLibraryForManySeeds) {
    // Seeds include negative ones and ones whose high bits must be ignored.
    const int64_t seeds[] = {0,          1,          42,          0x1234ABCD,    -1,
                             1767225600, 2147483647, -2147483648, 0x100000005LL, 7777777777LL};
    // One generator serves all the seeds, so srand48 has to replace the whole state and leave
    // nothing of the previous sequence.
    Rand48 ours;
    for (int64_t seed : seeds) {
        ::srand48(long(seed));
        // Only the low 32 bits of a seed count: 0x100000005 must give the same sequence as 5.
        ours.srand48(seed);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(ours.lrand48(), int32_t(::lrand48())) << "seed " << seed << " draw " << i;
        }
        ::srand48(long(seed));
        // Seeding both again makes the floating-point draws start at the first step too, not after
        // the 1000 integer draws.
        ours.srand48(seed);
        for (int i = 0; i < 100; ++i) {
            // Exact comparison is right here: a 48-bit state divided by 2^48 fits a double's
            // 53-bit mantissa without rounding.
            ASSERT_EQ(ours.drand48(), ::drand48()) << "seed " << seed << " draw " << i;
        }
    }
}

TEST(Rand48Test, SeedSetsTheDocumentedState) {
    Rand48 r;
    r.srand48(0x12345678);
    // The seed fills the upper 32 of the 48 state bits and the constant 0x330E the lower 16.
    EXPECT_EQ(r.getState(), 0x12345678330EULL);
    int32_t first = r.lrand48();
    EXPECT_GE(first, 0);
    // A draw steps the state first and then returns its top 31 bits, since 48 - 17 = 31. That is
    // why it is never negative.
    EXPECT_EQ(uint64_t(first), r.getState() >> 17);
}

TEST(VirtualClockTest, StartsAtTheFixedEpochAndAdvancesOnlyWhenTold) {
    VirtualClock clock;
    EXPECT_EQ(clock.nowSeconds(), VirtualClock::kDefaultEpoch);
    LocalDate d = clock.localDate();
    // As in struct tm, years count from 1900 and months from 0, so 126, 0, 1 is 1 January 2026.
    EXPECT_EQ(d.year, 126);
    EXPECT_EQ(d.month, 0);
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(d.hour, 0);

    // 1/60 has no exact binary form, yet sixty steps must count as a full second and not stop just
    // short of it.
    for (int i = 0; i < 60; ++i) clock.advance(1.0 / 60);
    EXPECT_EQ(clock.nowSeconds(), VirtualClock::kDefaultEpoch + 1);
    EXPECT_NEAR(double(clock.nowMicros() - VirtualClock::kDefaultEpoch * 1000000), 1e6, 60);
    // Negative, NaN and infinite steps must leave the time as it is: virtual time doesn't run
    // backwards, and one bad frame time must not spoil the sum.
    clock.advance(-5);
    clock.advance(std::nan(""));
    clock.advance(INFINITY);
    EXPECT_EQ(clock.nowSeconds(), VirtualClock::kDefaultEpoch + 1);
}

// Frames of 1/60 s are not whole microseconds; an hour of them must still be an hour.
TEST(VirtualClockTest, FramesAddUpWithoutDrift) {
    VirtualClock clock;
    for (int i = 0; i < 60 * 3600; ++i) clock.advance(1.0 / 60);
    // Cutting each frame to 16666 whole microseconds would lose about 0.67 each, or some 144000
    // over these 216000 frames. The tolerance of 1 only passes if the fractions are carried along.
    EXPECT_NEAR(double(clock.nowMicros() - VirtualClock::kDefaultEpoch * 1000000), 3600e6, 1);
}

TEST(VirtualClockTest, LocalDateIsUtcAndRollsOverAtMidnight) {
    // 5 March 2026, 23:59:59 UTC: the daily-reward code of that day.
    VirtualClock clock(1772755199);
    LocalDate d = clock.localDate();
    EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, 126 * 10000 + 2 * 100 + 5);
    EXPECT_EQ(d.hour, 23);
    EXPECT_EQ(d.minute, 59);
    EXPECT_EQ(d.second, 59);
    // One and a half seconds after 23:59:59 is half a second into the next day, so date and hour
    // must change together.
    clock.advance(1.5);
    d = clock.localDate();
    EXPECT_EQ(d.day, 6);
    EXPECT_EQ(d.hour, 0);
    clock.set(951782400);  // 29 February 2000
    d = clock.localDate();
    EXPECT_EQ(d.year, 100);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 29);
    // The half second left over from the advance above must be gone: set() replaces the fraction
    // as well as the whole seconds.
    EXPECT_EQ(clock.nowMicros(), 951782400LL * 1000000);
}

TEST(RealClockTest, FollowsTheSystemClockAndLocalTime) {
    RealClock clock;
    int64_t before = int64_t(std::time(nullptr));
    int64_t seconds = clock.nowSeconds();
    int64_t micros = clock.nowMicros();
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, before + 2);
    // The two values come from separate reads, and a second may tick over between them.
    EXPECT_LE(std::llabs(micros / 1000000 - seconds), 1);
    std::time_t t = std::time_t(clock.nowSeconds());
    std::tm tm{};
    // The real clock reports the date in the process's time zone, unlike the virtual one, which
    // uses UTC.
    localtime_r(&t, &tm);
    LocalDate d = clock.localDate();
    EXPECT_EQ(d.year, tm.tm_year);
    EXPECT_EQ(d.month, tm.tm_mon);
    EXPECT_EQ(d.day, tm.tm_mday);
}

TEST(LogTest, FormatsLikePrintfWithOneNewline) {
    {
        LogCapture log;
        engine::log("gameLevelNum==%d", 12);
        engine::log("already ends\n");
        logDebug("main", "type==%d %s", 3, "x");
        ASSERT_EQ(log.lines().size(), 3u);
        EXPECT_EQ(log.lines()[0], "gameLevelNum==12");
        EXPECT_EQ(log.lines()[1], "already ends");
        EXPECT_EQ(log.lines()[2], "D/main: type==3 x");
    }
    // Without a sink the lines go to standard error, each ending in exactly one newline.
    TempDir dir;
    std::string path = dir.file("stderr.txt");
    // Text still buffered from before must go to the real standard error, not into the file that
    // is about to take its place.
    fflush(stderr);
    // Keeps a second descriptor for the real standard error, because dup2 below closes the
    // original one.
    int saved = dup(STDERR_FILENO);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    dup2(fd, STDERR_FILENO);
    engine::setLogVerbose(true);
    engine::log("one %d", 1);
    engine::log("two\n");
    logDebug("main", "three");
    // Quiet: only warnings reach standard error.
    engine::setLogVerbose(false);
    engine::log("hidden");
    logDebug("main", "hidden too");
    engine::logWarning("four %s", "!");
    // Has to come before the descriptor is put back, or buffered lines would miss the file.
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(fd);
    close(saved);
    // The whole text is compared, so a doubled newline, a missing one or a hidden line that
    // slipped through all fail.
    EXPECT_EQ(testing::readFile(path), "one 1\ntwo\nD/main: three\nfour !\n");
}

TEST(LogTest, TheSinkGetsEveryLineWhateverTheVerbosity) {
    std::vector<std::string> lines;
    engine::setLogSink([&lines](const std::string& l) { lines.push_back(l); });
    engine::setLogVerbose(false);
    engine::log("a");
    engine::logWarning("b");
    logDebug("main", "c");
    // The sink holds a reference to the local vector and must be gone before that vector is
    // destroyed.
    engine::setLogSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "D/main: c"}));
}

struct ExitCalled {
    int status;
};

TEST(ExitTest, TheHandlerReceivesTheStatus) {
    // Throwing carries the status out and leaves exitProcess without ending the test process.
    setExitHandler([](int status) { throw ExitCalled{status}; });
    try {
        exitProcess(7);
    } catch (const ExitCalled& e) {
        EXPECT_EQ(e.status, 7);
    }
    // Without a handler exitProcess really ends the process, so the next check runs it in a child
    // that gtest starts and watches.
    setExitHandler(nullptr);
    EXPECT_EXIT(exitProcess(3), ::testing::ExitedWithCode(3), "");
}

class OpenURLTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The handler captures the fixture, which is why TearDown clears it before the fixture
        // goes away. Returning true stands for an opener that started.
        setOpenURLHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { setOpenURLHandler(nullptr); }
    std::vector<std::string> opened;
};

TEST_F(OpenURLTest, OnlyPlainHttpAndHttpsAddressesReachTheOpener) {
    // The entries cover other schemes, a missing host, spaces, control characters and non-ASCII
    // bytes, text before the scheme, and a host that starts with a dash.
    const char* refused[] = {
        "",
        "ftp://example.com/file",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:someone@example.com",
        "http://",
        "https:///path-only",
        "http:example.com",
        "https://example.com/a b",
        "https://example.com/\nsecond-line",
        "https://example.com/\t",
        "https://ex\xc3\xa4mple.com",
        " https://example.com",
        "-https://example.com",
        "https://-oops",
    };
    for (const char* url : refused) {
        // A new capture per address ties the "refusing" line to this address and not to an earlier
        // one.
        LogCapture log;
        EXPECT_FALSE(openURL(url)) << url;
        EXPECT_TRUE(log.contains("refusing")) << url;
    }
    EXPECT_TRUE(opened.empty());

    const char* accepted[] = {
        "https://example.com",
        "http://example.com/",
        "HTTPS://Example.COM/path?q=1&r=2#top",
        "https://example.com:8443/a/b.html",
    };
    for (const char* url : accepted) EXPECT_TRUE(openURL(url)) << url;
    EXPECT_EQ(opened, std::vector<std::string>(std::begin(accepted), std::end(accepted)));
}

TEST(OpenURLSpawnTest, StartsTheOpenerWithTheAddressAsOneArgumentAndNoShell) {
    TempDir dir;
    std::string marker = dir.file("pwned");
    std::string out = dir.file("args.txt");
    dir.write("bin/xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > " + out + ".tmp\nmv " + out +
                                  ".tmp " + out + "\n");
    chmod(dir.file("bin/xdg-open").c_str(), 0755);
    std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (dir.path() + "/bin:" + oldPath).c_str(), 1);

    // Shell syntax in the address stays text.
    std::string url =
        "https://example.com/?a=1;touch${IFS}" + marker + "&b=$(touch${IFS}" + marker + ")|`id`";
    bool started = openURL(url);
    // Restored before the assertion, which would otherwise leave the changed PATH behind when it
    // fails.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);
    // openURL doesn't wait for the opener to finish, so the output is polled for up to 500 x 10
    // ms, or five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(testing::readFile(out), "1|" + url + "|");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(OpenURLSpawnTest, AMissingOpenerIsReportedNotFatal) {
    TempDir dir;
    std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    // PATH holds only an empty folder, so no opener can be found even on a machine that has one.
    setenv("PATH", dir.path().c_str(), 1);
    LogCapture log;
    bool started = openURL("https://example.com");
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_FALSE(started);
    EXPECT_TRUE(log.contains("xdg-open")) << log.joined();
}

}  // namespace
}  // namespace engine
