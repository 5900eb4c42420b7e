// The SQLite store against files it did not write, damage found at open or later, and places it
// cannot write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/store/settings.h"
#include "tests/engine/services/store_test_support.h"
#include "tests/engine/services/test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::exec;
using testing::LogCapture;
using testing::TempDir;
using Values = std::map<std::string, Settings::Value>;

// A file some other program (or another shape of this one) left where the store lives.
struct ShapeCase {
    const char* name;
    // gtest finds this function when it prints a parameter and then shows the case's name instead
    // of raw bytes.
    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
    const char* sql;
    Values salvaged;  // what the fresh store must hold afterwards
};

// Runs once per ShapeCase, each time with a data folder of its own, so the file moved aside always
// gets the suffix 1.
class SettingsShapeTest : public ::testing::TestWithParam<ShapeCase> {
  protected:
    TempDir dir;
};

// Each of these once opened as an empty store that hid the player's progress.
TEST_P(SettingsShapeTest, AFileOfAnotherShapeIsMovedAsideAndWhatFitsIsCarriedOver) {
    const ShapeCase& c = GetParam();
    const std::string path = dir.file("settings.db");
    exec(path, c.sql);
    // Taken before the store opens the file, to prove later that moving it aside didn't change a
    // byte.
    const std::string before = testing::readFile(path);

    LogCapture log;
    auto store = SqliteSettings::open(dir.path());
    // A memory store would return the salvaged values too, so the type is checked to make sure
    // they went back to disk.
    ASSERT_NE(dynamic_cast<SqliteSettings*>(store.get()), nullptr) << log.joined();
    EXPECT_TRUE(log.contains("warning")) << log.joined();
    EXPECT_TRUE(log.contains("moved it to " + path + ".corrupt-1")) << log.joined();
    EXPECT_TRUE(log.contains("salvaged " + std::to_string(c.salvaged.size()) + " values"))
        << log.joined();
    EXPECT_EQ(store->getAll(), c.salvaged);
    EXPECT_EQ(testing::readFile(path + ".corrupt-1"), before);

    // The fresh file is ours and holds the carried values for the next start.
    store->setIntegerForKey("after", 1);
    // Closes the first store so that the second open reads what is in the file.
    store.reset();
    LogCapture second;
    auto again = SqliteSettings::open(dir.path());
    // If the fresh file didn't have the shape that open() expects, each start would move the save
    // aside again.
    EXPECT_FALSE(second.contains("warning")) << second.joined();
    Values expected = c.salvaged;
    expected["after"] = int32_t(1);
    EXPECT_EQ(again->getAll(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SettingsShapeTest,
    ::testing::Values(
        ShapeCase{"RenamedTable",
                  "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value "
                  "INTEGER NOT NULL); INSERT INTO prefs VALUES ('TopicID', 'int', 3);",
                  {}},
        ShapeCase{"TableNameInOtherCase",
                  "CREATE TABLE Settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                  "value INTEGER NOT NULL); INSERT INTO Settings VALUES ('TopicID', 'int', 3), "
                  "('isEng', 'bool', 0);",
                  {{"TopicID", int32_t(3)}, {"isEng", false}}},
        ShapeCase{"RenamedColumn",
                  "CREATE TABLE settings (name TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                  "value INTEGER NOT NULL); INSERT INTO settings VALUES ('TopicID', 'int', 3);",
                  {{"TopicID", int32_t(3)}}},
        ShapeCase{"ColumnNameInOtherCase",
                  "CREATE TABLE settings (Key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                  "value INTEGER NOT NULL); INSERT INTO settings VALUES ('TopicID', 'int', 3);",
                  {{"TopicID", int32_t(3)}}},
        ShapeCase{"ExtraColumn",
                  "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                  "value INTEGER NOT NULL, note TEXT); INSERT INTO settings VALUES ('TopicID', "
                  "'int', 3, 'x');",
                  {{"TopicID", int32_t(3)}}},
        ShapeCase{"MissingColumn",
                  "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL); "
                  "INSERT INTO settings VALUES ('TopicID', 3);",
                  {}},
        ShapeCase{"ValueColumnOfText",
                  "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                  "value TEXT NOT NULL); INSERT INTO settings VALUES ('TopicID', 'int', 'three'), "
                  "('Res1_Game1', 'int', 40);",
                  {}},  // the column stores even 40 as text, which this store never writes
        ShapeCase{"OurTableBesideAnother",
                  "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                  "value INTEGER NOT NULL); CREATE TABLE extra (x); INSERT INTO settings VALUES "
                  "('TopicID', 'int', 3);",
                  {{"TopicID", int32_t(3)}}},
        ShapeCase{"AnotherProgramsDatabase",
                  "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO users "
                  "VALUES (1, 'ann'); CREATE INDEX by_name ON users (name);",
                  {}},
        // A view is never run: it could be made to run for ever.
        ShapeCase{"AViewNamedSettings",
                  "CREATE TABLE t (a, b, c); INSERT INTO t VALUES ('TopicID', 'int', 3); CREATE "
                  "VIEW settings AS SELECT a AS key, b AS type, c AS value FROM t;",
                  {}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

class SqliteDamageTest : public ::testing::Test {
  protected:
    std::string dbPath() const { return dir.file("settings.db"); }
    // A closed store of n int rows "levelTime1_<i>" = i (checkpointed into the main file).
    void writeRows(int n) {
        // The store is closed when the function returns, which is when SQLite moves the WAL into
        // the main file.
        auto store = SqliteSettings::open(dir.path());
        for (int i = 0; i < n; ++i) store->setIntegerForKey("levelTime1_" + std::to_string(i), i);
    }
    TempDir dir;
};

// SQLite reads these as a new, empty database: the save would vanish unannounced.
TEST_F(SqliteDamageTest, AnEmptyOrOneByteFileIsMovedAside) {
    writeRows(10);
    const std::string save = testing::readFile(dbPath());
    // Each length gets a folder of its own, so the intact save stays available for cutting and the
    // suffix is 1 both times.
    for (size_t cut : {size_t(0), size_t(1)}) {
        TempDir data;
        data.write("settings.db", save.substr(0, cut));
        LogCapture log;
        auto store = SqliteSettings::open(data.path());
        ASSERT_NE(dynamic_cast<SqliteSettings*>(store.get()), nullptr);
        EXPECT_TRUE(log.contains(cut == 0 ? "the file is empty" : "the file is cut short"))
            << log.joined();
        EXPECT_TRUE(fs::exists(data.file("settings.db.corrupt-1")));
    }
}

// A first start killed while it made the file leaves at most its half-made twin beside
// it, never an empty settings.db: the next start begins afresh without a damage notice.
TEST_F(SqliteDamageTest, ANewSaveIsMadeWholeBeforeItTakesItsName) {
    dir.write("settings.db.new", "");
    LogCapture log;
    {
        auto store = SqliteSettings::open(dir.path());
        ASSERT_NE(dynamic_cast<SqliteSettings*>(store.get()), nullptr);
        EXPECT_FALSE(log.contains("damaged")) << log.joined();
        EXPECT_GE(fs::file_size(dbPath()), 512u) << "a new save holds its first page at once";
        for (const char* tail : {".new", ".new-journal", ".new-wal", ".new-shm"})
            EXPECT_FALSE(fs::exists(dbPath() + tail)) << tail;
        // Made with its table and journal mode, so opening it wrote nothing more.
        const std::string bytes = testing::readFile(dbPath());
        ASSERT_GE(bytes.size(), 20u);
        EXPECT_EQ(bytes[18], 2) << "WAL mode in the header";
        EXPECT_NE(bytes.find("CREATE TABLE settings"), std::string::npos);
        EXPECT_FALSE(fs::exists(dbPath() + "-wal") && fs::file_size(dbPath() + "-wal") > 0);
        store->setIntegerForKey("levelTime1_1", 7);
    }
    auto again = SqliteSettings::open(dir.path());
    EXPECT_EQ(again->getIntegerForKey("levelTime1_1", 0), 7);
}

TEST_F(SqliteDamageTest, ABadLeafPageCostsOnlyItsOwnRows) {
    writeRows(2000);
    // With no WAL left, all the pages are in the main file, and the bytes changed below are the
    // ones the store will read.
    ASSERT_FALSE(fs::exists(dbPath() + "-wal"));
    std::string bytes = testing::readFile(dbPath());
    const size_t pages = bytes.size() / 4096;
    // The save has to spread over many pages, or one bad page would take most of the rows with it.
    ASSERT_GT(pages, 10u);
    // The table leaf holding row 1000 (index pages hold the key without "int").
    const size_t at = bytes.find("levelTime1_1000int");
    ASSERT_NE(at, std::string::npos);
    const size_t page = at / 4096;
    // The first 8 bytes are the leaf page's header and stay, so the page still passes for a leaf.
    // The cell pointers and nearly all the rows behind them are overwritten.
    for (size_t i = page * 4096 + 8; i < page * 4096 + 4000; ++i) bytes[i] = char(0xA5);
    dir.write("settings.db", bytes);

    LogCapture log;
    auto store = SqliteSettings::open(dir.path());
    ASSERT_NE(dynamic_cast<SqliteSettings*>(store.get()), nullptr);
    EXPECT_TRUE(log.contains("is damaged (integrity check")) << log.joined();
    const Values all = store->getAll();
    EXPECT_TRUE(log.contains("salvaged " + std::to_string(all.size()) + " values")) << log.joined();
    // Most rows survive, and every one carried over is what was written.
    EXPECT_GT(all.size(), 1800u);
    EXPECT_FALSE(all.count("levelTime1_1000"));
    EXPECT_LT(all.size(), 2000u);
    for (const auto& [key, value] : all) {
        // Each key ends in its own value, so a row stitched together from damaged bytes would show
        // up as a mismatch.
        EXPECT_EQ(key, "levelTime1_" + std::to_string(std::get<int32_t>(value)));
    }
    // A second open while the first store is still alive reads the same values, so the salvage was
    // really written to the file.
    EXPECT_EQ(SqliteSettings::open(dir.path())->getAll(), all);
}

// A killed run's WAL of one commit per value.
void killedRunWrites(const std::string& dir, int n) {
    testing::killedRun(dir, [n](Settings& store) {
        for (int i = 0; i < n; ++i) store.setIntegerForKey("Res" + std::to_string(i), i);
    });
}

// One way to change the WAL, with what the store should make of it: whether the files are moved
// aside, and how many values must at least be readable.
struct WalCase {
    const char* name;
    std::function<void(std::string&)> damage;  // of the WAL's bytes
    bool movedAside;
    size_t atLeast;  // values read back
};

// A damaged WAL frame once ended the log without a word, dropping every later write.
TEST_F(SqliteDamageTest, AWalDamagedBeforeItsEndIsMovedAsideAndACutShortOneIsNot) {
    // A WAL starts with a 32-byte header, followed by frames of a 24-byte header and one 4096-byte
    // page. Frame i, counted from 0, therefore begins at 32 + i * 4120.
    constexpr size_t kFrame = 24 + 4096;
    // Offset 100 in frame 30 falls into the page data and offset 9 in frame 20 into the salt. Both
    // break a frame that has valid ones after it, which a killed writer doesn't cause. Losing the
    // end of the last frame is what an interrupted write looks like, so that costs one value of 40
    // and moves nothing. The unchanged log is the control.
    const std::vector<WalCase> cases = {
        {"flip in an early frame", [](std::string& w) { w[32 + 30 * kFrame + 100] ^= 1; }, true, 5},
        {"flip in a frame's salt", [](std::string& w) { w[32 + 20 * kFrame + 9] ^= 0x10; }, true,
         5},
        {"flip in the header", [](std::string& w) { w[12] ^= 4; }, true, 0},
        {"last frame cut short", [](std::string& w) { w.resize(w.size() - 1000); }, false, 39},
        {"nothing", [](std::string&) {}, false, 40},
    };
    for (const WalCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        killedRunWrites(data.path(), 40);
        std::string wal = testing::readFile(data.file("settings.db-wal"));
        // Makes sure that the log is long enough for the edits to hit frames in the middle and not
        // its end.
        ASSERT_GT(wal.size(), 32 + 20 * kFrame);
        c.damage(wal);
        data.write("settings.db-wal", wal);
        // The shm file is an index of the WAL that SQLite rebuilds when it is missing. An old one
        // would describe the log as it was before the edit.
        fs::remove(data.file("settings.db-shm"));

        LogCapture log;
        auto store = SqliteSettings::open(data.path());
        // Checks both directions: damage must move the files aside, and a torn end must not.
        EXPECT_EQ(log.contains("moved it to"), c.movedAside) << log.joined();
        const Values all = store->getAll();
        EXPECT_GE(all.size(), c.atLeast);
        for (const auto& [key, value] : all)
            EXPECT_EQ(key, "Res" + std::to_string(std::get<int32_t>(value)));
    }
}

// The file breaks under a running game: the next write moves it aside and the
// fresh file gets everything the game holds.
TEST_F(SqliteDamageTest, DamageFoundByALaterWriteLosesNothing) {
    // This store stays open while its file is changed from outside, so the damage can only show at
    // a later write.
    auto store = SqliteSettings::open(dir.path());
    store->setIntegerForKey("Res1_Game1", 600);
    store->setBoolForKey("isEng", false);
    // Another hand points the table at a page that does not exist.
    exec(dbPath(),
         "PRAGMA writable_schema=ON; UPDATE sqlite_master SET rootpage = 9999 WHERE "
         "name = 'settings'; PRAGMA schema_version=100;");

    LogCapture log;
    // The raised schema_version makes the open connection read the schema again, and only then
    // does it meet the bad root page.
    store->setIntegerForKey("TopicID", 4);
    EXPECT_TRUE(log.contains("moved it to " + dbPath() + ".corrupt-1")) << log.joined();
    // The three are the two values set before the damage and the TopicID whose write ran into it.
    EXPECT_TRUE(log.contains("wrote the 3 values of this run into the fresh store"))
        << log.joined();
    // An empty reason means that the store is saving to disk again, so the next value set here
    // must be there after the reopen.
    EXPECT_TRUE(store->unkeptReason().empty());
    store->setIntegerForKey("Res2_Game1", 9);
    store.reset();

    const Values expected = {{"Res1_Game1", int32_t(600)},
                             {"isEng", false},
                             {"TopicID", int32_t(4)},
                             {"Res2_Game1", int32_t(9)}};
    LogCapture reopen;
    EXPECT_EQ(SqliteSettings::open(dir.path())->getAll(), expected);
    EXPECT_FALSE(reopen.contains("warning")) << reopen.joined();
}

// Runs `body` where the data folder cannot be written: as another user when
// this runs as root (who may write anywhere), else with the folder made read-only.
// The child's exit status is the number of failed expectations.
void asReader(const std::string& folder, const std::function<int()>& body) {
    chmod(fs::path(folder).parent_path().c_str(), 0755);
    for (const auto& entry : fs::directory_iterator(folder)) chmod(entry.path().c_str(), 0644);
    chmod(folder.c_str(), 0555);
    testing::inChild([&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 100;
        return body();
    });
    chmod(folder.c_str(), 0755);
}

TEST_F(SqliteDamageTest, AReadOnlyFolderShowsTheSaveAndKeepsNothing) {
    const std::string data = dir.file("data");
    {
        auto store = SqliteSettings::open(data);
        store->setIntegerForKey("Res1_Game1", 1234);
        store->setBoolForKey("islevelFinish_Game1_Topic1_Stage1_Level1", true);
    }
    // A WAL left by a killed run must be read too.
    testing::killedRun(data, [](Settings& killed) {
        killed.setIntegerForKey("LevelStart_1_1", 5);
        killed.setIntegerForKey("Res2_Game1", 77);
    });
    ASSERT_TRUE(fs::exists(data + "/settings.db-wal"));
    const std::string before = testing::readFile(data + "/settings.db");
    asReader(data, [&] {
        int failures = 0;
        LogCapture log;
        auto store = SqliteSettings::open(data);
        failures += FAILED_IF(dynamic_cast<MemorySettings*>(store.get()) == nullptr);
        failures += FAILED_IF(store->getIntegerForKey("Res1_Game1", 0) != 1234);
        failures += FAILED_IF(store->getIntegerForKey("Res2_Game1", 0) != 77);
        failures += FAILED_IF(store->getIntegerForKey("LevelStart_1_1", 0) != 5);
        failures +=
            FAILED_IF(!store->getBoolForKey("islevelFinish_Game1_Topic1_Stage1_Level1", false));
        failures += FAILED_IF(store->unkeptReason().empty());
        failures += FAILED_IF(!log.contains("nothing new will be kept"));
        failures += FAILED_IF(log.contains("moved it"));
        store->setIntegerForKey("Res1_Game1", 1);
        failures += FAILED_IF(store->getIntegerForKey("Res1_Game1", 0) != 1);
        return failures;
    });
    EXPECT_EQ(testing::readFile(data + "/settings.db"), before);
    EXPECT_FALSE(fs::exists(data + "/settings.db.corrupt-1"));
    EXPECT_EQ(SqliteSettings::open(data)->getIntegerForKey("Res1_Game1", 0), 1234);
}

TEST_F(SqliteDamageTest, ADamagedSaveInAReadOnlyFolderIsSalvagedIntoMemory) {
    const std::string data = dir.file("data");
    fs::create_directories(data);
    exec(
        data + "/settings.db",
        std::string("CREATE TABLE Settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                    "value INTEGER NOT NULL); INSERT INTO Settings VALUES ('TopicID', 'int', 2);"));
    asReader(data, [&] {
        int failures = 0;
        LogCapture log;
        auto store = SqliteSettings::open(data);
        failures += FAILED_IF(store->getIntegerForKey("TopicID", 0) != 2);
        failures += FAILED_IF(!log.contains("cannot be moved aside; salvaged 1 values"));
        failures += FAILED_IF(store->unkeptReason().empty());
        return failures;
    });
    EXPECT_FALSE(fs::exists(data + "/settings.db.corrupt-1"));
}

// No HOME and no passwd entry: never a folder under the current directory.
TEST(SqliteSettingsHome, WithoutAnyHomeTheSettingsStayInMemory) {
    TempDir cwd;
    testing::inChild([&] {
        unsetenv("HOME");
        unsetenv("XDG_DATA_HOME");
        if (chdir(cwd.path().c_str()) != 0) return 101;
        // A user id with no passwd entry (only root can take one).
        if (geteuid() == 0 && setuid(54321) != 0) return 100;
        int failures = 0;
        const std::string dir = SqliteSettings::defaultDirectory("serpent-legion");
        if (geteuid() == 54321) failures += FAILED_IF(!dir.empty());
        LogCapture log;
        auto store = SqliteSettings::open("");
        failures += FAILED_IF(dynamic_cast<MemorySettings*>(store.get()) == nullptr);
        failures += FAILED_IF(!log.contains("no home folder"));
        failures += FAILED_IF(store->unkeptReason().empty());
        store->setIntegerForKey("TopicID", 2);
        failures += FAILED_IF(store->getIntegerForKey("TopicID", 0) != 2);
        return failures;
    });
    EXPECT_TRUE(fs::is_empty(cwd.path()));
}

}  // namespace
}  // namespace engine
