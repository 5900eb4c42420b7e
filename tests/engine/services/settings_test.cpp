// The settings stores: defaults, type rules, persistence, corrupt and unwritable files.
#include "engine/store/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "tests/engine/services/store_test_support.h"
#include "tests/engine/services/test_support.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::TempDir;

// The rules every store shares, run on the memory store and on a fresh SQLite file.
class AnySettingsTest : public ::testing::TestWithParam<const char*> {
  protected:
    // The parameter picks the store: "memory" builds a MemorySettings, and any other name opens
    // the SQLite store in a new temporary folder, so one test body runs against both.
    void SetUp() override {
        if (std::string(GetParam()) == "memory") {
            store = std::make_unique<MemorySettings>();
        } else {
            store = SqliteSettings::open(dir.path());
            // open() can hand back a MemorySettings when it cannot use the folder. Without this
            // check the "sqlite" run could test the memory store a second time and still pass.
            ASSERT_NE(dynamic_cast<SqliteSettings*>(store.get()), nullptr);
        }
    }
    // Declared before store on purpose: members are destroyed in reverse order, so the store goes
    // away before its folder object does.
    TempDir dir;
    std::unique_ptr<Settings> store;
};

// Both bool defaults and several different ints are asked for, so a store that returned a fixed
// value would fail. The hasKey and getAll checks then catch a read that saves its default as a
// side effect.
TEST_P(AnySettingsTest, AbsentKeysGiveTheDefaultAndAreNotCreated) {
    EXPECT_TRUE(store->getBoolForKey("soundEffect", true));
    EXPECT_FALSE(store->getBoolForKey("isFromLevelSel", false));
    EXPECT_EQ(store->getIntegerForKey("TopicID", 1), 1);
    EXPECT_EQ(store->getIntegerForKey("Res1_Game1", 0), 0);
    EXPECT_EQ(store->getIntegerForKey("item1Level_Game1_Topic1_Skill1_temp", 10000), 10000);
    EXPECT_FALSE(store->hasKey("soundEffect"));
    EXPECT_FALSE(store->hasKey("TopicID"));
    EXPECT_TRUE(store->getAll().empty());
}

// The default passed to each read differs from the value expected, so a lost write cannot pass by
// falling back to the default. The count of 2 after four writes shows that overwriting replaces an
// entry instead of adding one.
TEST_P(AnySettingsTest, WritesAreReadBackAndOverwritten) {
    store->setBoolForKey("isEng", false);
    store->setIntegerForKey("TopicID", 3);
    EXPECT_FALSE(store->getBoolForKey("isEng", true));
    EXPECT_EQ(store->getIntegerForKey("TopicID", 1), 3);
    store->setIntegerForKey("TopicID", 5);
    store->setBoolForKey("isEng", true);
    EXPECT_EQ(store->getIntegerForKey("TopicID", 1), 5);
    EXPECT_TRUE(store->getBoolForKey("isEng", false));
    auto all = store->getAll();
    ASSERT_EQ(all.size(), 2u);
    // The value is compared together with its type, so the explicit int32_t matters: a bool held
    // under this key would not be equal.
    EXPECT_EQ(all.at("TopicID"), Settings::Value(int32_t(5)));
    EXPECT_EQ(all.at("isEng"), Settings::Value(true));
}

// A nonzero int reads as true and zero as false, while true reads as 1 and false as 0. The default
// is for absent keys, not for a type mismatch: 42 could not come from converting a bool, so
// getting it back would mean the stored value was ignored.
TEST_P(AnySettingsTest, ReadingTheOtherTypeConverts) {
    store->setIntegerForKey("count", 7);
    store->setIntegerForKey("zero", 0);
    store->setBoolForKey("flag", true);
    store->setBoolForKey("off", false);
    EXPECT_TRUE(store->getBoolForKey("count", false));
    EXPECT_FALSE(store->getBoolForKey("zero", true));
    EXPECT_EQ(store->getIntegerForKey("flag", 42), 1);
    EXPECT_EQ(store->getIntegerForKey("off", 42), 0);
    // The last write decides the type.
    store->setBoolForKey("count", false);
    EXPECT_EQ(store->getAll().at("count"), Settings::Value(false));
}

TEST_P(AnySettingsTest, KeysAreStoredVerbatimAndIntsKeepTheirRange) {
    // These keys would break a store that pasted them into SQL or a format string. They also cover
    // the empty key, non-ASCII bytes and an embedded NUL, where the explicit length 10 keeps the
    // constructor from stopping after "nul".
    const std::vector<std::string> keys = {
        "it's", "a\"b",         "x'); DROP TABLE settings; --", "%d%s%n", "key with spaces",
        "",     "\xe4\xb8\xad", std::string("nul\0inside", 10), "?1",
    };
    // The nine keys get the values 1 to 9. As no two are alike, keys that collapsed into one would
    // show up as a wrong number on reading, and the final count would fall short of 9 + 3 = 12.
    int32_t n = 0;
    for (const std::string& key : keys) store->setIntegerForKey(key, ++n);
    store->setIntegerForKey("max", INT32_MAX);
    store->setIntegerForKey("min", INT32_MIN);
    store->setIntegerForKey("minusOne", -1);
    n = 0;
    for (const std::string& key : keys) {
        EXPECT_EQ(store->getIntegerForKey(key, -999), ++n) << key;
    }
    EXPECT_EQ(store->getIntegerForKey("max", 0), INT32_MAX);
    EXPECT_EQ(store->getIntegerForKey("min", 0), INT32_MIN);
    EXPECT_EQ(store->getIntegerForKey("minusOne", 0), -1);
    EXPECT_EQ(store->getAll().size(), keys.size() + 3);
}

// These names are what SetUp compares against; a further kind of store needs both a name here and
// a branch there.
INSTANTIATE_TEST_SUITE_P(Stores, AnySettingsTest, ::testing::Values("memory", "sqlite"));

// The SQLite file itself: what survives a reopen, a kill, and damage.
class SqliteSettingsTest : public ::testing::Test {
  protected:
    std::string dbPath() const { return dir.file("settings.db"); }
    TempDir dir;
};

// The inner scope destroys the first store, so the second open has to get its values from the
// file. Four rows are expected: Res1_Game1 was written twice but is one key, and the two
// neverWritten reads must leave nothing behind.
TEST_F(SqliteSettingsTest, ValuesSurviveAReopen) {
    {
        auto store = SqliteSettings::open(dir.path());
        store->setBoolForKey("soundEffect", false);
        store->setIntegerForKey("Res1_Game1", 6000);
        store->setIntegerForKey("min", INT32_MIN);
        store->setIntegerForKey("a'b\"c", 9);
        store->setIntegerForKey("Res1_Game1", 7000);
        store->flush();
        // Read before closing: must not add rows.
        store->getIntegerForKey("neverWritten", 3);
        store->getBoolForKey("neverWrittenBool", true);
    }
    EXPECT_TRUE(std::filesystem::exists(dbPath()));
    auto store = SqliteSettings::open(dir.path());
    ASSERT_NE(dynamic_cast<SqliteSettings*>(store.get()), nullptr);
    EXPECT_FALSE(store->getBoolForKey("soundEffect", true));
    EXPECT_EQ(store->getIntegerForKey("Res1_Game1", 0), 7000);
    EXPECT_EQ(store->getIntegerForKey("min", 0), INT32_MIN);
    EXPECT_EQ(store->getIntegerForKey("a'b\"c", 0), 9);
    EXPECT_FALSE(store->hasKey("neverWritten"));
    EXPECT_FALSE(store->hasKey("neverWrittenBool"));
    EXPECT_EQ(store->getAll().size(), 4u);
}

// The writes are made in a run that ends without closing the store, so they must already be on
// disk when each setter returns. The defaults 1 and false differ from what was written, so a lost
// write shows.
TEST_F(SqliteSettingsTest, AKilledProcessLosesNoWrite) {
    testing::killedRun(dir.path(), [](Settings& store) {  // no destructor, no flush
        store.setIntegerForKey("LevelStart_1_1", 12);
        store.setBoolForKey("islevelFinish_Game1_Topic1_Stage1_Level11", true);
    });
    auto store = SqliteSettings::open(dir.path());
    EXPECT_EQ(store->getIntegerForKey("LevelStart_1_1", 1), 12);
    EXPECT_TRUE(store->getBoolForKey("islevelFinish_Game1_Topic1_Stage1_Level11", false));
}

// Three levels are missing here (a, b and serpent-legion), so creating just the last folder would
// not be enough.
TEST_F(SqliteSettingsTest, CreatesMissingDirectories) {
    std::string nested = dir.file("a/b/serpent-legion");
    auto store = SqliteSettings::open(nested);
    ASSERT_NE(dynamic_cast<SqliteSettings*>(store.get()), nullptr);
    store->setIntegerForKey("k", 1);
    EXPECT_TRUE(std::filesystem::exists(nested + "/settings.db"));
}

// Goes through two rounds of damage. The first garbage file becomes .corrupt-1 and a new database
// takes its place; the second must become .corrupt-2, with the first copy still byte for byte the
// same.
TEST_F(SqliteSettingsTest, ACorruptFileIsMovedAsideAndAFreshStoreStarts) {
    const std::string garbage = "this is not a database, just some bytes\n";
    dir.write("settings.db", garbage);
    {
        LogCapture log;
        auto store = SqliteSettings::open(dir.path());
        // A damaged file must lead to a new SQLite store, not to the memory fallback, or the value
        // written below would not outlive this scope.
        ASSERT_NE(dynamic_cast<SqliteSettings*>(store.get()), nullptr);
        EXPECT_TRUE(log.contains("corrupt")) << log.joined();
        EXPECT_TRUE(log.contains("settings.db.corrupt-1")) << log.joined();
        EXPECT_TRUE(store->getAll().empty());
        EXPECT_EQ(store->getIntegerForKey("TopicID", 1), 1);
        store->setIntegerForKey("TopicID", 2);
    }
    EXPECT_EQ(testing::readFile(dir.file("settings.db.corrupt-1")), garbage);
    // The temporary store is destroyed at the end of this statement, so the database is closed
    // again before the next write replaces it.
    EXPECT_EQ(SqliteSettings::open(dir.path())->getIntegerForKey("TopicID", 1), 2);

    // A second damaged file does not overwrite the first one kept aside.
    dir.write("settings.db", "more garbage that is long enough to look like a header.....");
    LogCapture log;
    auto store = SqliteSettings::open(dir.path());
    EXPECT_TRUE(log.contains("settings.db.corrupt-2")) << log.joined();
    EXPECT_EQ(testing::readFile(dir.file("settings.db.corrupt-1")), garbage);
    EXPECT_TRUE(store->getAll().empty());
}

TEST_F(SqliteSettingsTest, ADamagedPageFailsTheCheckAndIsMovedAside) {
    {
        auto store = SqliteSettings::open(dir.path());
        // Enough rows to spread the table over several pages, so that the page damaged below is
        // one in use.
        for (int i = 0; i < 2000; ++i) {
            store->setIntegerForKey("levelTime1_" + std::to_string(i), i);
        }
    }  // closing checkpoints the WAL into the main file
    // A WAL left here could hold newer copies of the pages, and SQLite would read those instead of
    // the damaged ones in the main file.
    ASSERT_FALSE(std::filesystem::exists(dbPath() + "-wal"));
    std::string bytes = testing::readFile(dbPath());
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Scribble over the middle of the second page (a b-tree page of the table).
    for (size_t i = 4096 + 8; i < 4096 + 2000; ++i) bytes[i] = char(0xA5);
    dir.write("settings.db", bytes);

    LogCapture log;
    auto store = SqliteSettings::open(dir.path());
    ASSERT_NE(dynamic_cast<SqliteSettings*>(store.get()), nullptr);
    EXPECT_TRUE(log.contains("corrupt")) << log.joined();
    EXPECT_TRUE(std::filesystem::exists(dbPath() + ".corrupt-1"));
    EXPECT_TRUE(store->getAll().empty());
    store->setBoolForKey("isEng", false);
    EXPECT_FALSE(store->getBoolForKey("isEng", true));
}

// Failing to create the folder must not leave the caller without a store: open() logs a warning
// and returns one that still takes writes and reads them back for this run.
TEST_F(SqliteSettingsTest, AnUnwritableDirectoryFallsBackToMemory) {
    // A path under a regular file cannot be created, even by root.
    dir.write("blocker", "x");
    LogCapture log;
    auto store = SqliteSettings::open(dir.file("blocker/serpent-legion"));
    ASSERT_NE(dynamic_cast<MemorySettings*>(store.get()), nullptr);
    EXPECT_TRUE(log.contains("warning")) << log.joined();
    EXPECT_TRUE(log.contains("memory")) << log.joined();
    store->setIntegerForKey("TopicID", 4);
    EXPECT_EQ(store->getIntegerForKey("TopicID", 1), 4);
}

// The first open creates the table and closes it again, then plain SQLite adds rows the setters
// could not have written. Loading must pass over them one by one and keep "good", without treating
// the file as damaged.
TEST_F(SqliteSettingsTest, RowsOfAnotherShapeAreSkipped) {
    {
        auto store = SqliteSettings::open(dir.path());
        store->setIntegerForKey("good", 5);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
    // "text" and "odd" carry types other than int and bool. "huge" has a known type, but
    // 99999999999 is above INT32_MAX (2147483647), so it must read as the default -1 instead of a
    // truncated number.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES ('text', 'string', 'hello');"
                           "INSERT INTO settings VALUES ('huge', 'int', 99999999999);"
                           "INSERT INTO settings VALUES ('odd', 'float', 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    auto store = SqliteSettings::open(dir.path());
    ASSERT_NE(dynamic_cast<SqliteSettings*>(store.get()), nullptr);
    EXPECT_EQ(store->getIntegerForKey("good", 0), 5);
    EXPECT_EQ(store->getIntegerForKey("huge", -1), -1);
    EXPECT_FALSE(store->hasKey("text"));
    EXPECT_FALSE(store->hasKey("odd"));
    EXPECT_TRUE(log.contains("huge")) << log.joined();
    // The skipped key can be written again normally.
    store->setIntegerForKey("huge", 3);
    // Opened while the first store is still alive, so the 3 must have reached the file without
    // waiting for a close.
    EXPECT_EQ(SqliteSettings::open(dir.path())->getIntegerForKey("huge", 0), 3);
}

TEST(SqliteSettingsDirectory, FollowsXdgDataHomeThenHome) {
    // The environment is shared by the whole process, so the old values are copied into strings
    // before setenv can invalidate what getenv returned. The checks below are EXPECTs, which do
    // not leave the test early, so the restore at the end is reached even when one fails.
    std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(SqliteSettings::defaultDirectory("serpent-legion"), "/data/xdg/serpent-legion");
    // A relative XDG_DATA_HOME is treated as if it were unset, so the result falls back to
    // .local/share under HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(SqliteSettings::defaultDirectory("serpent-legion"),
              "/home/player/.local/share/serpent-legion");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SqliteSettings::defaultDirectory("serpent-legion"),
              "/home/player/.local/share/serpent-legion");
    if (oldXdg.empty()) {
        unsetenv("XDG_DATA_HOME");
    } else {
        setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    }
    setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace engine
