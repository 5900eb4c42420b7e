// Recordings: the format round trip, files that must be refused, the flight folder's rotation,
// and the state a check digests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/replay_file.h"
#include "app/replay_recorder.h"
#include "app/replay_state.h"
#include "game/shell/store_keys.h"
#include "tests/support/headless_test.h"

namespace game::app {
namespace {

namespace fs = std::filesystem;
using Kind = ReplayEvent::Kind;

// Sets only the frame and the kind. The caller fills in the fields that this kind carries, and the
// rest keep their defaults.
ReplayEvent event(uint32_t frame, Kind kind) {
    ReplayEvent e;
    e.frame = frame;
    e.kind = kind;
    return e;
}

// Puts a recording together as text: the header, which already ends with its "begin" line, and
// then one line per event. The events are written in the order given, so the caller has to keep
// their frames from running backwards or parsing will refuse the result.
std::string write(const Recording& r) {
    std::string out = replayHeader(r);
    for (const ReplayEvent& e : r.events) out += replayLine(e);
    return out;
}

TEST(ReplayFormat, EveryEventAndTheHeaderReadBackAsWritten) {
    Recording r;
    r.gameVersion = "v1.0 beta";
    // The start is in microseconds. The last six digits are not zero, so a format that kept whole
    // seconds only would be noticed.
    r.startMicros = 1767225600123456;
    r.utcOffset = -5 * 3600;
    r.frameWidth = 800;
    r.frameHeight = 600;
    r.scene = {"level", "2", "12"};
    // The largest seed the header takes; 4294967296 is among the refused files further down.
    r.seed = 4294967295;
    r.unkept = "the folder is read-only";
    r.checkFrames = 120;
    // One key holds a space and a percent sign. Spaces separate the fields of a line and "%"
    // introduces an escape, so such a key survives only if it is escaped on writing and restored
    // on reading.
    r.store = {{"isEng", false}, {"Res1_Game1", -40}, {"odd key=50%", 7}};

    ReplayEvent touch = event(3, Kind::Touch);
    touch.phase = engine::TouchPhase::Moved;
    touch.id = 1000;
    // Neither coordinate has an exact decimal form, so too few written digits would bring back a
    // neighbouring float.
    touch.x = 240.33333f;
    touch.y = -0.1f;
    ReplayEvent key = event(3, Kind::Key);
    key.key = engine::KeyCode::Space;
    key.on = true;
    ReplayEvent unnamedKey = event(4, Kind::Key);
    unnamedKey.key = engine::KeyCode(200);  // a key newer than the names table
    // Several events share a frame, here and elsewhere in the list. Equal frame numbers are valid;
    // only a step backwards is refused.
    ReplayEvent focus = event(5, Kind::Focus);
    ReplayEvent back = event(5, Kind::Foreground);
    back.on = true;
    ReplayEvent resize = event(6, Kind::Resize);
    resize.width = 1280;
    resize.height = 720;
    ReplayEvent clock = event(7, Kind::Clock);
    clock.number = 1767229200000000;
    ReplayEvent offset = event(7, Kind::UtcOffset);
    offset.number = 3600;
    ReplayEvent set = event(8, Kind::StoreSet);
    set.text = "soundEffect";
    set.isBool = true;
    set.value = 1;
    ReplayEvent scene = event(9, Kind::Scene);
    scene.words = {"level", "1", "1"};
    ReplayEvent jump = event(10, Kind::Jump);
    jump.words = {"level", "3", "12"};
    ReplayEvent check = event(300, Kind::Check);
    check.text = "0123456789abcdef";
    // The three changes cover text that looks like a number, plain text, and a name with no value
    // at all, which needs a written form of its own.
    check.changes = {{"level.gold", "13"}, {"screen", "EatSnakeScene"}, {"level", std::nullopt}};
    ReplayEvent end = event(300, Kind::End);
    end.text = "crash SIGSEGV";
    // The end event has to come last, because reading stops there and anything after it would be
    // lost.
    r.events = {touch,  key, unnamedKey, focus, back,  resize, clock,
                offset, set, scene,      jump,  check, end};

    Recording read;
    std::string error;
    ASSERT_TRUE(parseRecording(write(r) + texturesLine(10, 42), read, error)) << error;
    EXPECT_EQ(read.gameVersion, r.gameVersion);
    EXPECT_EQ(read.startMicros, r.startMicros);
    EXPECT_EQ(read.utcOffset, r.utcOffset);
    EXPECT_EQ(read.frameWidth, 800);
    EXPECT_EQ(read.frameHeight, 600);
    EXPECT_EQ(read.scene, r.scene);
    EXPECT_EQ(read.seed, r.seed);
    EXPECT_EQ(read.unkept, r.unkept);
    EXPECT_EQ(read.checkFrames, 120);
    EXPECT_EQ(read.store, r.store);
    // Reading stops at the end line: the decode count after it is not read.
    EXPECT_TRUE(read.textures.empty());
    ASSERT_EQ(read.events.size(), r.events.size());
    // Comparing the rewritten lines covers every field that a kind writes without listing them per
    // kind. A field that its line leaves out is not compared here.
    for (size_t i = 0; i < r.events.size(); ++i) {
        const ReplayEvent &a = r.events[i], &b = read.events[i];
        EXPECT_EQ(b.frame, a.frame) << i;
        EXPECT_EQ(b.kind, a.kind) << i;
        // Everything a line carries is written again the same.
        EXPECT_EQ(replayLine(b), replayLine(a)) << i;
    }
    EXPECT_EQ(read.events[0].x, 240.33333f);  // floats come back to the bit
    EXPECT_EQ(read.events[2].key, engine::KeyCode(200));
    EXPECT_EQ(read.lastFrame, 300u);
}

// A last line without a newline is dropped without an error, so a recording cut short by a crash
// can still be read. The dropped line's frame, 12, does not count either: lastFrame stays at 9,
// which comes from a decode count since there are no events.
TEST(ReplayFormat, DecodeCountsAndACutLastLine) {
    Recording r;
    std::string bytes = replayHeader(r) + texturesLine(5, 3) + texturesLine(9, 7);
    bytes += "12 t d 0 1";  // the game died writing this line
    Recording read;
    std::string error;
    ASSERT_TRUE(parseRecording(bytes, read, error)) << error;
    ASSERT_EQ(read.textures.size(), 2u);
    EXPECT_EQ(read.textures[1], std::make_pair(uint32_t(9), uint64_t(7)));
    EXPECT_TRUE(read.events.empty());
    EXPECT_EQ(read.lastFrame, 9u);
}

TEST(ReplayFormat, RefusesWhatIsNotARecordingAndSaysWhere) {
    // A valid header from a default recording, so the cases built on it can only fail on the event
    // line that follows.
    const std::string head = replayHeader(Recording{});
    // Each case pairs one broken input with a piece of the message it must cause. The zero bytes
    // are added as a std::string because a plain literal would end at the first of them. The last
    // two also fix the order of checks: an overlong line is reported as such and not as a bad
    // frame number, and the size of the whole is judged before its first line.
    const struct {
        std::string bytes;
        const char* says;
    } cases[] = {
        {"", "empty"},
        {"hello\n", "line 1: not a recording"},
        {"serpent-legion replay 2\nbegin\n", "format 2"},
        {"serpent-legion replay 1\nversion x\n", "never ends"},
        {"serpent-legion replay 1\nfly away\nbegin\n", "line 2: unknown header"},
        {"serpent-legion replay 1\nstart -5 0\nbegin\n", "start needs"},
        {"serpent-legion replay 1\nframe 0 800\nbegin\n", "frame needs"},
        {"serpent-legion replay 1\nseed 4294967296\nbegin\n", "seed needs"},
        {"serpent-legion replay 1\nstore int k 99999999999\nbegin\n", "32-bit"},
        {"serpent-legion replay 1\nstore bool k maybe\nbegin\n", "true or false"},
        {head + "5 t d 0 1 2\n3 t u 0 1 2\n", "backwards"},
        {head + "5 t d 0 nan 2\n", "t needs"},
        {head + "5 t d 0 1e30 2\n", "t needs"},
        {head + "5 t q 0 1 2\n", "t needs"},
        {head + "5 k hyperspace d\n", "k needs"},
        {head + "5 r 99999 2\n", "r needs"},
        {head + "5 set int %zz 3\n", "set needs"},
        {head + "5 c abc\n", "digest"},
        {head + "5 c 0123456789abcdef novalue\n", "NAME=VALUE"},
        {head + "5 c 0123456789abcdef a=b" + std::string(3, '\0') + "\n", "NAME=VALUE"},
        {head + "5 c 0123456789abcdef a=b=c\n", "NAME=VALUE"},
        {head + "5 teleport\n", "unknown event"},
        {head + "-1 t d 0 1 2\n", "frame"},
        {head + "99999999999 t d 0 1 2\n", "frame"},
        {head + std::string(kMaxReplayLine + 1, '7') + "\n", "longer than a line"},
        {std::string(kMaxReplayBytes + 1, '\n'), "larger than"},
    };
    for (const auto& c : cases) {
        Recording read;
        std::string error;
        EXPECT_FALSE(parseRecording(c.bytes, read, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error << " / wanted: " << c.says;
    }
}

TEST(ReplayFormat, AFileTooLargeIsNotReadWhole) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const fs::path path = fs::temp_directory_path() / ("sl-replay-big-" + std::to_string(getpid()));
    {
        std::ofstream out(path);
        out << replayHeader(Recording{});
        // The chunk is made of whole 12-byte lines and stops at 1048584 bytes, the first multiple
        // of 12 to reach 1 MiB. The content is valid all the way, which leaves the size as the
        // only reason to refuse the file.
        std::string chunk;
        while (chunk.size() < (1u << 20)) chunk += "1 t d 0 1 2\n";
        // Writes chunks until their total passes the limit. The stream closes at the end of this
        // block, so everything is on disk before the file is read.
        for (size_t n = 0; n * chunk.size() <= kMaxReplayBytes; ++n) out << chunk;
    }
    Recording read;
    std::string error;
    EXPECT_FALSE(readRecordingFile(path.string(), read, error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    // The first path is a regular file, so nothing can exist below it and opening has to fail.
    EXPECT_FALSE(readRecordingFile((path / "missing").string(), read, error));
    fs::remove(path);
}

TEST(FlightFolder, KeepsTheNewestNineBesideTheNewOneAndLeavesOtherFiles) {
    const fs::path dir = fs::temp_directory_path() / ("sl-flight-" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left, since a stray recording
    // would change the counts below.
    fs::remove_all(dir);
    fs::create_directories(dir / kFlightFolder);
    const auto now = fs::file_time_type::clock::now();
    // Makes twelve recordings whose names and ages disagree. The two newest, i = 10 and 11, get
    // the names 20260100-000001 and 20260101-000001, which sort near the front. Rotation by name
    // would remove the first of them and keep 20260102; rotation by age removes i = 0, 1 and 2.
    for (int i = 0; i < 12; ++i) {
        const fs::path p = dir / kFlightFolder /
                           ("recording-2026010" + std::to_string(i % 10) + "-00000" +
                            std::to_string(i / 10) + ".replay");
        std::ofstream(p) << "x";
        fs::last_write_time(p, now - std::chrono::hours(12 - i));  // i = 0 is the oldest
    }
    std::ofstream(dir / kFlightFolder / "notes.txt") << "mine";
    std::string why;
    const std::string next = newFlightRecordingPath(dir.string(), 1767225600, why);
    ASSERT_FALSE(next.empty()) << why;
    // The file made with i = 1 had this very name. It is free again only because the old
    // recordings are removed before the name is chosen; the other way round, the result would
    // carry a "-2".
    EXPECT_EQ(fs::path(next).filename(), "recording-20260101-000000.replay");
    int kept = 0;
    for (const auto& f : fs::directory_iterator(dir / kFlightFolder))
        kept += f.path().extension() == ".replay";
    // The call returns a path without creating the file, so one place is still open for the
    // recording about to be written.
    EXPECT_EQ(kept, kFlightKeep - 1);
    EXPECT_FALSE(fs::exists(dir / kFlightFolder / "recording-20260100-000000.replay"));
    EXPECT_FALSE(fs::exists(dir / kFlightFolder / "recording-20260102-000000.replay"));
    EXPECT_TRUE(fs::exists(dir / kFlightFolder / "recording-20260103-000000.replay"));
    EXPECT_TRUE(fs::exists(dir / kFlightFolder / "notes.txt"));
    // A second start in the same second gets a name of its own.
    std::ofstream(next) << "x";
    const std::string again = newFlightRecordingPath(dir.string(), 1767225600, why);
    EXPECT_EQ(fs::path(again).filename(), "recording-20260101-000000-2.replay");
    // A data folder that is a file cannot hold the folder.
    std::ofstream(dir / "plain") << "x";
    EXPECT_TRUE(newFlightRecordingPath((dir / "plain").string(), 0, why).empty());
    EXPECT_FALSE(why.empty());
    fs::remove_all(dir);
}

class ReplayStateTest : public sltest::HeadlessTest {};

TEST_F(ReplayStateTest, TheDigestSeesTheGameButNotTheWindowsPlace) {
    engine::Settings& store = *director->getSettings();
    store.setIntegerForKey("Res1_Game1", 10);
    const StateEntries first = captureState(*director);
    // No scene has been started in this test, and the capture says so with "none" instead of
    // leaving the entries out.
    EXPECT_EQ(first.at("screen"), "none");
    EXPECT_EQ(first.at("level"), "none");
    EXPECT_EQ(first.at("store.Res1_Game1"), "10");
    const std::string digest = stateDigest(first);
    // The same length as the digest a check line carries in the format tests.
    EXPECT_EQ(digest.size(), 16u);

    // The window keys live in the same store as the progress but must not enter the digest.
    // Otherwise a replay in a window of another size would differ from its recording at the first
    // check.
    store.setIntegerForKey(keys::kWindowWidth, 1234);
    store.setBoolForKey(keys::kWindowFullscreen, true);
    EXPECT_EQ(stateDigest(captureState(*director)), digest);

    // The counterpart to the window keys: a single point more in a level's result has to change
    // the digest.
    store.setIntegerForKey("Res1_Game1", 11);
    EXPECT_NE(stateDigest(captureState(*director)), digest);
    // The entries' boundaries count: "a=bc" and "ab=c" differ.
    EXPECT_NE(stateDigest({{"a", "bc"}}), stateDigest({{"ab", "c"}}));
}

}  // namespace
}  // namespace game::app
