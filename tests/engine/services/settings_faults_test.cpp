// The SQLite store where a demanding machine hurts it: folders it cannot use, crafted files,
// special files beside the save, read errors, a full disk and a second running copy.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/store/settings.h"
#include "engine/store/sqlite_file.h"
#include "tests/engine/services/store_test_support.h"
#include "tests/engine/services/test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::exec;
using testing::inChild;
using testing::LogCapture;
using testing::TempDir;
using Values = std::map<std::string, Settings::Value>;

// A checkpointed save of n values, then a killed run that left `more` values in its WAL.
void saveWithWal(const std::string& dir, int n, int more) {
    {
        auto store = SqliteSettings::open(dir);
        for (int i = 0; i < n; ++i) store->setIntegerForKey("Res" + std::to_string(i), i);
    }
    testing::killedRun(dir, [&](Settings& store) {
        for (int i = n; i < n + more; ++i) store.setIntegerForKey("Res" + std::to_string(i), i);
    });
    ASSERT_TRUE(fs::exists(dir + "/settings.db-wal"));
}

// ---- a data folder that cannot be made or used ----------------------------------------------

struct FolderCase {
    const char* name;
    friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }
    // The folder to open under a fresh temporary folder (made ready by the case).
    std::function<std::string(const std::string& base)> make;
    bool asOtherUser;  // root may search any folder
};

class UnusableFolderTest : public ::testing::TestWithParam<FolderCase> {};

// Each of these once ended the game with an uncaught filesystem_error.
TEST_P(UnusableFolderTest, TheSettingsStayInMemoryWithTheNotice) {
    TempDir base;
    const std::string folder = GetParam().make(base.path());
    const bool asOther = GetParam().asOtherUser;
    inChild([&] {
        if (asOther && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 100;
        int failures = 0;
        LogCapture log;
        auto store = SqliteSettings::open(folder);
        failures += FAILED_IF(dynamic_cast<MemorySettings*>(store.get()) == nullptr);
        failures +=
            FAILED_IF(store->unkeptReason().find("cannot use the folder") == std::string::npos);
        failures += FAILED_IF(!log.contains("nothing new will be kept"));
        store->setIntegerForKey("TopicID", 2);
        failures += FAILED_IF(store->getIntegerForKey("TopicID", 0) != 2);
        return failures;
    });
}

INSTANTIATE_TEST_SUITE_P(Folders, UnusableFolderTest,
                         ::testing::Values(FolderCase{"NameOver255Bytes",
                                                      [](const std::string& base) {
                                                          return base + "/" + std::string(300, 'n');
                                                      },
                                                      false},
                                           FolderCase{"PathOverPathMax",
                                                      [](const std::string& base) {
                                                          std::string p = base;
                                                          while (p.size() <= PATH_MAX)
                                                              p += "/" + std::string(200, 'd');
                                                          return p;
                                                      },
                                                      false},
                                           FolderCase{"ParentWithoutSearchPermission",
                                                      [](const std::string& base) {
                                                          chmod(base.c_str(), 0755);
                                                          fs::create_directories(base + "/locked");
                                                          chmod((base + "/locked").c_str(), 0600);
                                                          return base + "/locked/serpent-legion";
                                                      },
                                                      true},
                                           FolderCase{"AFileInTheWay",
                                                      [](const std::string& base) {
                                                          const std::string p =
                                                              base + "/serpent-legion";
                                                          std::FILE* f = std::fopen(p.c_str(), "w");
                                                          if (f) std::fclose(f);
                                                          return p;
                                                      },
                                                      false}),
                         [](const ::testing::TestParamInfo<FolderCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- files beside the save that are not what they seem ---------------------------------------

struct SpecialCase {
    const char* name;
    friend void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.name; }
    const char* file;  // "-wal" or "-shm"
    std::function<void(const std::string& path)> make;
};

class SpecialCompanionTest : public ::testing::TestWithParam<SpecialCase> {};

// These once hung the start (reading /dev/zero or a FIFO for ever) or had an
// intact save called damaged and abandoned.
TEST_P(SpecialCompanionTest, TheSaveIsLeftUntouchedAndTheGameRunsInMemory) {
    TempDir dir;
    {
        auto store = SqliteSettings::open(dir.path());
        for (int i = 0; i < 50; ++i) store->setIntegerForKey("Res" + std::to_string(i), i);
    }
    const std::string db = dir.file("settings.db");
    const std::string before = testing::readFile(db);
    fs::remove(db + "-wal");
    fs::remove(db + "-shm");
    GetParam().make(db + GetParam().file);
    inChild([&] {
        int failures = 0;
        LogCapture log;
        auto store = SqliteSettings::open(dir.path());
        failures += FAILED_IF(dynamic_cast<MemorySettings*>(store.get()) == nullptr);
        failures += FAILED_IF(store->unkeptReason().empty());
        failures += FAILED_IF(log.contains("is damaged"));
        return failures;
    });
    EXPECT_TRUE(testing::readFile(db) == before);
    EXPECT_FALSE(fs::exists(db + ".corrupt-1"));
    EXPECT_TRUE(fs::exists(fs::symlink_status(db + GetParam().file)));
}

INSTANTIATE_TEST_SUITE_P(
    Companions, SpecialCompanionTest,
    ::testing::Values(
        SpecialCase{"WalLinkedToDevZero", "-wal",
                    [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        SpecialCase{"WalAFifo", "-wal", [](const std::string& p) { mkfifo(p.c_str(), 0644); }},
        SpecialCase{"WalAFolder", "-wal", [](const std::string& p) { fs::create_directory(p); }},
        SpecialCase{"ShmLinkedToDevZero", "-shm",
                    [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        SpecialCase{"ShmAFifo", "-shm", [](const std::string& p) { mkfifo(p.c_str(), 0644); }},
        SpecialCase{"ShmAFolder", "-shm", [](const std::string& p) { fs::create_directory(p); }}),
    [](const ::testing::TestParamInfo<SpecialCase>& info) { return std::string(info.param.name); });

// Only the content can be damage; the place failing says nothing about the file.
TEST(SettingsReadTrouble, OnlyCorruptionCodesCountAsDamage) {
    using settings_file::Trouble;
    const std::pair<int, Trouble> cases[] = {
        {SQLITE_CORRUPT, Trouble::Damaged},         {SQLITE_NOTADB, Trouble::Damaged},
        {SQLITE_CORRUPT_INDEX, Trouble::Damaged},   {SQLITE_IOERR_READ, Trouble::Unwritable},
        {SQLITE_IOERR_SHMMAP, Trouble::Unwritable}, {SQLITE_IOERR_SHMOPEN, Trouble::Unwritable},
        {SQLITE_CANTOPEN, Trouble::Unwritable},     {SQLITE_CANTOPEN_ISDIR, Trouble::Unwritable},
        {SQLITE_PERM, Trouble::Unwritable},         {SQLITE_FULL, Trouble::Unwritable},
        {SQLITE_BUSY, Trouble::Unwritable},         {SQLITE_OK, Trouble::None},
    };
    for (const auto& [rc, trouble] : cases) {
        EXPECT_EQ(settings_file::readTrouble(rc), trouble) << sqlite3_errstr(rc) << " " << rc;
    }
}

// ---- damaged saves are moved aside whole and untouched ---------------------------------------

struct MoveCase {
    const char* name;
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
    // Damages the save in dir (a checkpointed file and a killed run's WAL).
    std::function<void(const std::string& db)> damage;
    bool readable;  // some values can still be read
};

class MovedWholeTest : public ::testing::TestWithParam<MoveCase> {};

// The last connection's checkpoint once wrote the WAL into the damaged file
// and deleted it before the move, losing every value after a damaged frame.
TEST_P(MovedWholeTest, TheDatabaseAndItsWalMoveAsideByteForByte) {
    TempDir dir;
    saveWithWal(dir.path(), 30, 40);
    const std::string db = dir.file("settings.db");
    fs::remove(db + "-shm");
    GetParam().damage(db);
    const std::string main = testing::readFile(db), wal = testing::readFile(db + "-wal");

    LogCapture log;
    auto store = SqliteSettings::open(dir.path());
    ASSERT_TRUE(log.contains("moved it to " + db + ".corrupt-1")) << log.joined();
    EXPECT_TRUE(testing::readFile(db + ".corrupt-1") == main);
    ASSERT_TRUE(fs::exists(db + ".corrupt-1-wal"));
    EXPECT_TRUE(testing::readFile(db + ".corrupt-1-wal") == wal);
    EXPECT_EQ(store->report().movedAside, "settings.db.corrupt-1");
    EXPECT_EQ(store->report().recovered > 0, GetParam().readable);
    for (const auto& [key, value] : store->getAll())
        EXPECT_EQ(key, "Res" + std::to_string(std::get<int32_t>(value)));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, MovedWholeTest,
    ::testing::Values(MoveCase{"AFlipInAnEarlyWalFrame",
                               [](const std::string& db) {
                                   std::string w = testing::readFile(db + "-wal");
                                   w[32 + 5 * (24 + 4096) + 100] ^= 1;
                                   std::FILE* f = std::fopen((db + "-wal").c_str(), "wb");
                                   std::fwrite(w.data(), 1, w.size(), f);
                                   std::fclose(f);
                               },
                               true},
                      MoveCase{"ABrokenSchemaInTheDatabase",
                               [](const std::string& db) {
                                   // Found once SQLite has opened the WAL to read the schema.
                                   std::string m = testing::readFile(db);
                                   const size_t at = m.find("CREATE TABLE settings");
                                   ASSERT_NE(at, std::string::npos);
                                   m[at + 13] = '(';
                                   std::FILE* f = std::fopen(db.c_str(), "r+b");
                                   std::fwrite(m.data(), 1, m.size(), f);
                                   std::fclose(f);
                               },
                               false},
                      MoveCase{"AnEmptyDatabaseBesideItsWal",
                               [](const std::string& db) { fs::resize_file(db, 0); }, false}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// A recursive view once made the salvage run for ever, at every start.
TEST(SettingsCraftedFile, ARecursiveViewNamedSettingsDoesNotHoldTheStart) {
    TempDir dir;
    exec(dir.file("settings.db"),
         "CREATE VIEW settings AS WITH RECURSIVE r(key, type, value) AS (SELECT 'k', 'int', 1 "
         "UNION ALL SELECT key, type, value + 1 FROM r) SELECT key, type, value FROM r;");
    inChild(
        [&] {
            int failures = 0;
            LogCapture log;
            auto store = SqliteSettings::open(dir.path());
            failures += FAILED_IF(dynamic_cast<SqliteSettings*>(store.get()) == nullptr);
            failures += FAILED_IF(!log.contains("moved it to"));
            failures += FAILED_IF(!store->getAll().empty());
            return failures;
        },
        10);
    EXPECT_TRUE(fs::exists(dir.file("settings.db.corrupt-1")));
}

// ---- a disk that refuses writes --------------------------------------------------------------

// The file size limit stands in for a full disk: the files cannot grow past it.
void limitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
}

std::string bigKey(int i) {
    return "levelTime1_" + std::to_string(i) + std::string(300, 'k');
}

// Once a failed write was lost without a word and never tried again.
TEST(SettingsFullDisk, AFailedWriteIsKeptShownAndStoredOnceThereIsRoom) {
    TempDir dir;
    inChild([&] {
        int failures = 0;
        auto store = SqliteSettings::open(dir.path());
        store->setIntegerForKey("Res1_Game1", 10);
        store->flush();
        limitFileSize(std::max(fs::file_size(dir.file("settings.db")),
                               fs::file_size(dir.file("settings.db-wal"))));
        LogCapture log;
        for (int i = 0; i < 100; ++i) store->setIntegerForKey(bigKey(i), i);
        failures += FAILED_IF(store->report().failing.empty());
        failures += FAILED_IF(!log.contains("kept and written again"));
        failures += FAILED_IF(store->getIntegerForKey(bigKey(99), 0) != 99);
        store->flush();  // a level end: still no room
        failures += FAILED_IF(store->report().failing.empty());

        limitFileSize(RLIM_INFINITY);
        store->setIntegerForKey("Res2_Game1", 5);  // the next write stores them all
        failures += FAILED_IF(!store->report().failing.empty());
        failures += FAILED_IF(!log.contains("can be written again"));
        _exit(failures);  // as a kill: no last flush
        return failures;
    });
    // The child was killed after the room came back: the disk has everything.
    auto again = SqliteSettings::open(dir.path());
    EXPECT_EQ(again->getIntegerForKey("Res1_Game1", 0), 10);
    EXPECT_EQ(again->getIntegerForKey("Res2_Game1", 0), 5);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(again->getIntegerForKey(bigKey(i), -1), i) << i;
}

// A level's win is one event: a restart sees all of its writes or none.
TEST(SettingsFullDisk, ABatchReachesTheDiskWholeOrNotAtAll) {
    TempDir dir;
    inChild([&] {
        int failures = 0;
        auto store = SqliteSettings::open(dir.path());
        store->setIntegerForKey("LevelStart_1_1", 3);
        store->flush();
        limitFileSize(std::max(fs::file_size(dir.file("settings.db")),
                               fs::file_size(dir.file("settings.db-wal"))));
        {
            SettingsBatch win(*store);
            store->setIntegerForKey("LevelStart_1_1", 4);
            for (int i = 0; i < 60; ++i) store->setIntegerForKey(bigKey(i), i);
            store->setBoolForKey("islevelFinish_Game1_Topic1_Stage1_Level3", true);
            failures += !store->report().failing.empty();  // nothing written before the end
        }
        failures += FAILED_IF(store->report().failing.empty());
        _exit(failures);  // killed with the disk still full
        return failures;
    });
    auto again = SqliteSettings::open(dir.path());
    EXPECT_EQ(again->getIntegerForKey("LevelStart_1_1", 0), 3);
    EXPECT_FALSE(again->hasKey("islevelFinish_Game1_Topic1_Stage1_Level3"));
    EXPECT_FALSE(again->hasKey(bigKey(0)));
}

// ---- two copies of the game on one data folder ----------------------------------------------

TEST(SettingsSecondCopy, TheSecondCopyShowsTheSaveAndNeverWritesIt) {
    TempDir dir;
    auto first = SqliteSettings::open(dir.path());
    ASSERT_NE(dynamic_cast<SqliteSettings*>(first.get()), nullptr);
    first->setIntegerForKey("Res1_Game1", 2976);
    inChild([&] {
        int failures = 0;
        LogCapture log;
        auto second = SqliteSettings::open(dir.path());
        failures += FAILED_IF(dynamic_cast<MemorySettings*>(second.get()) == nullptr);
        failures += FAILED_IF(!second->report().otherCopy);
        failures += FAILED_IF(second->getIntegerForKey("Res1_Game1", 0) != 2976);
        failures += FAILED_IF(!log.contains("another copy of the game is using"));
        second->setIntegerForKey("Res1_Game1", 1);
        return failures;
    });
    first->setIntegerForKey("Res2_Game1", 7);
    first.reset();
    auto again = SqliteSettings::open(dir.path());
    EXPECT_EQ(again->getIntegerForKey("Res1_Game1", 0), 2976);
    EXPECT_EQ(again->getIntegerForKey("Res2_Game1", 0), 7);
}

// The lock dies with its process, however it ends.
TEST(SettingsSecondCopy, AKilledCopyLeavesTheFolderFree) {
    TempDir dir;
    testing::killedRun(dir.path(), [](Settings& store) { store.setIntegerForKey("TopicID", 2); });
    auto store = SqliteSettings::open(dir.path());
    EXPECT_NE(dynamic_cast<SqliteSettings*>(store.get()), nullptr);
    EXPECT_FALSE(store->report().otherCopy);
    EXPECT_EQ(store->getIntegerForKey("TopicID", 0), 2);
}

// ---- stored numbers out of range -------------------------------------------------------------

TEST(SettingsRange, AStoredIntOutsideItsRangeReadsAsTheDefaultWithOneLogLine) {
    MemorySettings store;
    store.setIntegerForKey("levelTime1_1_1_1", INT_MIN);
    store.setIntegerForKey("TopicID", 3);
    LogCapture log;
    EXPECT_EQ(store.getIntegerInRange("levelTime1_1_1_1", 0, 0, 100), 0);
    EXPECT_EQ(store.getIntegerInRange("levelTime1_1_1_1", 0, 0, 100), 0);
    EXPECT_EQ(store.getIntegerInRange("TopicID", 1, 1, 5), 3);
    EXPECT_EQ(store.getIntegerInRange("absent", 7, 1, 5), 7);
    EXPECT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_TRUE(log.contains("levelTime1_1_1_1")) << log.joined();
}

}  // namespace
}  // namespace engine
