// The settings store on one SQLite file: a write-through cache over a WAL database that survives
// damage.
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/platform/log.h"
#include "engine/store/settings.h"
#include "engine/store/settings_values.h"
#include "engine/store/sqlite_file.h"

namespace engine {

namespace {

using settings_file::Rows;
using settings_file::Trouble;

constexpr const char* kFileName = "settings.db";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kNothingKept = "nothing new will be kept after this run";
// Long enough for any save this game writes; a crafted file cannot hold the start for longer.
constexpr double kSalvageSeconds = 3;

std::string errorText(sqlite3* db, int rc) {
    // SQLite owns the message and may overwrite it on the next call, so it is copied into a
    // string. Without a connection only the general text for the code is available.
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

std::unique_ptr<Settings> inMemory(Rows rows, const std::string& why) {
    return std::make_unique<MemorySettings>(std::move(rows), why);
}

}  // namespace

struct SqliteSettings::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    bool wal = false;
    std::string path;
    Rows cache;
    // Values of the cache not yet on disk (a write failed or a batch is open).
    Rows pending;
    int batchDepth = 0;
    // Set once the file is gone for this run (writes then live in the cache only).
    std::string unkept;
    // Why the latest writes failed; "" once they are stored.
    std::string failing;
    SaveReport started;
    int lockFd = -1;

    ~Impl() {
        storePending();
        close();
        if (lockFd >= 0) ::close(lockFd);
    }

    void close() {
        // The statement goes before its connection, since sqlite3_close_v2 keeps a connection
        // alive while statements remain. The pointers are cleared so that close() can run again,
        // as it does in the destructor after startFresh or keepInMemory.
        if (upsert) sqlite3_finalize(upsert);
        upsert = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    // Closes without the last connection's checkpoint, which would write the
    // WAL into the database and delete it: a file in trouble stays as it is.
    void closeUntouched() {
        if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        close();
    }

    Trouble failed(int rc, Trouble kind, std::string& why) {
        why = errorText(db, rc);
        return kind;
    }

    // A new save is written whole beside its place and renamed in, so a kill during the
    // first start never leaves an empty settings.db, which reads as damage. When this
    // fails the open below makes the file as before. Nothing reads the twin before the
    // rename, so it is made without a journal or a sync per step (a fresh start would
    // otherwise wait for a dozen syncs before its window) and synced once, whole, with
    // the table and the WAL mode the open below would write.
    static void createWhole(const std::string& path) {
        const std::string fresh = path + ".new";
        std::error_code ec;
        for (const char* tail : {"", "-journal", "-wal", "-shm"})
            std::filesystem::remove(fresh + tail, ec);
        sqlite3* made = nullptr;
        int rc = sqlite3_open_v2(fresh.c_str(), &made,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        const std::string steps = std::string("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; ") +
                                  "PRAGMA user_version=1; " + kCreateTable +
                                  "; PRAGMA journal_mode=WAL;";
        if (rc == SQLITE_OK) rc = sqlite3_exec(made, steps.c_str(), nullptr, nullptr, nullptr);
        if (sqlite3_close(made) != SQLITE_OK) rc = SQLITE_ERROR;
        if (rc == SQLITE_OK && !settings_file::syncFile(fresh)) rc = SQLITE_IOERR;
        if (rc == SQLITE_OK) std::filesystem::rename(fresh, path, ec);
        if (rc != SQLITE_OK || ec) {
            for (const char* tail : {"", "-journal", "-wal", "-shm"})
                std::filesystem::remove(fresh + tail, ec);
        }
    }

    // Opens path and reads every row into the cache. On trouble the file is
    // left open and untouched for the caller, with whatever was read so far in
    // the cache.
    Trouble open(std::string& why) {
        namespace sf = settings_file;
        for (const std::string& p : {path, path + "-wal", path + "-shm"}) {
            why = sf::notARegularFile(p);
            if (!why.empty()) return Trouble::Unwritable;
        }
        std::error_code ec;
        if (!std::filesystem::exists(path, ec) && !ec &&
            !std::filesystem::exists(path + "-wal", ec))
            createWhole(path);
        const bool existed = std::filesystem::exists(path, ec);
        const uintmax_t size = existed ? std::filesystem::file_size(path, ec) : 0;
        // Checked before SQLite reads the WAL, which would drop a damaged tail quietly.
        const sf::WalLook walLook = sf::lookAtWal(path + "-wal");
        if (walLook.readError) {
            why = walLook.why;
            return Trouble::Unwritable;
        }
        int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            return failed(rc, sf::isCorruption(rc) ? Trouble::Damaged : Trouble::Unwritable, why);
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        // A database is at least one page (512 bytes or more). SQLite takes an
        // empty one for a new file and would write over the WAL beside it.
        if (existed && !ec && size == 0) {
            why = walLook.present ? "the file is empty beside its WAL" : "the file is empty";
            return Trouble::Damaged;
        }
        if (existed && !ec && size > 0 && size < 512) {
            why = "the file is cut short";
            return Trouble::Damaged;
        }
        if (walLook.damaged) {
            why = walLook.why;
            return Trouble::Damaged;
        }
        sf::runStatement(db, "PRAGMA cell_size_check=ON", nullptr);

        std::string check;
        rc = sf::integrityCheck(db, check);
        if (rc != SQLITE_OK) return failed(rc, sf::readTrouble(rc), why);
        if (check != "ok") {
            why = "integrity check: " + check;
            return Trouble::Damaged;
        }
        std::string differs;
        rc = sf::checkShape(db, differs);
        if (rc != SQLITE_OK) return failed(rc, sf::readTrouble(rc), why);
        if (!differs.empty()) {
            why = "not this game's settings file: " + differs;
            return Trouble::Damaged;
        }
        rc = sf::loadRows(db, cache);
        if ((rc & 0xFF) == SQLITE_ERROR &&
            std::string(sqlite3_errmsg(db)).find("no such table") != std::string::npos) {
            rc = SQLITE_OK;  // a new file
        }
        if (rc != SQLITE_OK) return failed(rc, sf::readTrouble(rc), why);

        if (sqlite3_db_readonly(db, "main") == 1) {
            why = "the file is read-only";
            return Trouble::Unwritable;
        }
        std::string mode;
        rc = sf::runStatement(db, "PRAGMA journal_mode=WAL", &mode);
        if (rc != SQLITE_OK) return failed(rc, sf::writeTrouble(rc), why);
        wal = mode == "wal";
        // WAL commits survive a killed process; flush() checkpoints for power loss.
        // Without WAL every commit is synced instead.
        if (!wal) {
            logWarning("settings: WAL journal unavailable for %s, syncing every write",
                       path.c_str());
        }
        sf::runStatement(db, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL",
                         nullptr);
        rc = sf::runStatement(db, kCreateTable, nullptr);
        // Only a new file is written here, so a full disk does not stop an old save from opening.
        std::string version;
        if (rc == SQLITE_OK) rc = sf::runStatement(db, "PRAGMA user_version", &version);
        if (rc == SQLITE_OK && version != "1")
            rc = sf::runStatement(db, "PRAGMA user_version=1", nullptr);
        if (rc != SQLITE_OK) return failed(rc, sf::writeTrouble(rc), why);
        rc = sqlite3_prepare_v2(db,
                                "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT (key) DO UPDATE SET type = excluded.type, "
                                "value = excluded.value",
                                -1, &upsert, nullptr);
        if (rc != SQLITE_OK) return failed(rc, Trouble::Damaged, why);
        return Trouble::None;
    }

    int store(const std::string& key, const Value& value) {
        const bool isBool = std::holds_alternative<bool>(value);
        // SQLITE_TRANSIENT makes SQLite copy the key, while the type names are literals that
        // outlive the statement and need no copy.
        sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(upsert, 2, isBool ? "bool" : "int", -1, SQLITE_STATIC);
        // The column holds integers only, so true is stored as 1 and false as 0; the type column
        // tells them from ints when loading.
        sqlite3_bind_int64(upsert, 3, settingAsInt(value));
        int rc = sqlite3_step(upsert);
        // The statement has to be reset before it can be bound again, also after a failed step;
        // the step's own code is what gets returned.
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // All rows in one transaction: all of them are stored, or none.
    int storeAll(const Rows& rows) {
        int rc = settings_file::runStatement(db, "BEGIN", nullptr);
        for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it) {
            rc = store(it->first, it->second);
        }
        if (rc == SQLITE_OK) rc = settings_file::runStatement(db, "COMMIT", nullptr);
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db))
            settings_file::runStatement(db, "ROLLBACK", nullptr);
        return rc;
    }

    // The file is gone for this run: the game goes on from the cache.
    void keepInMemory(const std::string& why) {
        closeUntouched();
        pending.clear();
        unkept = why;
        logWarning("settings: warning: %s; settings are kept in memory and %s", why.c_str(),
                   kNothingKept);
    }

    // Opens a fresh file at path holding `rows`; false (with the file closed) when it cannot.
    bool openFresh(const Rows& rows, std::string& trouble) {
        cache.clear();
        std::string why;
        if (open(why) != Trouble::None) {
            closeUntouched();
            trouble = "cannot start a fresh " + path + " (" + why + ")";
            return false;
        }
        if (int rc = storeAll(rows); rc != SQLITE_OK) {
            trouble = "cannot write the fresh " + path + " (" + errorText(db, rc) + ")";
            closeUntouched();
            return false;
        }
        cache = rows;
        pending.clear();
        return true;
    }

    // A write or checkpoint found the file damaged while the game runs: it is
    // moved aside and a fresh file gets every value the game holds.
    void damagedWhileRunning(const std::string& reason) {
        const Rows rows = cache;
        closeUntouched();
        std::string movedTo, trouble;
        if (!settings_file::moveAside(path, movedTo)) {
            trouble = path + " is damaged (" + reason + ") and cannot be moved aside";
        } else {
            logWarning(
                "settings: warning: %s is damaged (%s); moved it to %s and started a fresh store",
                path.c_str(), reason.c_str(), movedTo.c_str());
            if (openFresh(rows, trouble)) {
                logWarning("settings: wrote the %zu values of this run into the fresh store",
                           rows.size());
                return;
            }
        }
        cache = rows;
        keepInMemory(trouble);
    }

    // Writes every pending value in one go. A failure other than damage keeps
    // them pending for the next try and tells the player saving is off.
    void storePending() {
        if (!db || pending.empty() || batchDepth > 0) return;
        const int rc = pending.size() == 1 ? store(pending.begin()->first, pending.begin()->second)
                                           : storeAll(pending);
        if (rc == SQLITE_OK) {
            if (!failing.empty()) {
                logWarning(
                    "settings: %s can be written again; stored the %zu values kept meanwhile",
                    path.c_str(), pending.size());
            }
            pending.clear();
            failing.clear();
            return;
        }
        if (settings_file::isCorruption(rc)) {
            damagedWhileRunning(sqlite3_errmsg(db));
            return;
        }
        if (failing.empty()) {
            failing = sqlite3_errmsg(db);
            logWarning(
                "settings: warning: cannot store %zu values in %s: %s; they are kept and written "
                "again at the next write, level end and quit",
                pending.size(), path.c_str(), failing.c_str());
        }
    }

    void write(const std::string& key, const Value& value) {
        cache[key] = value;
        if (!db) return;
        pending[key] = value;
        storePending();
    }
};

namespace {

// The values carried over from a damaged file, read through a connection that
// writes nothing (no checkpoint, no journal roll-back) and gives up after a while.
settings_file::Salvage salvageFrom(const std::string& file, Rows& rows) {
    sqlite3* db = nullptr;
    settings_file::Salvage got;
    // SQLite deletes the WAL beside an empty database as soon as it opens one,
    // and has nothing to read from it.
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) == 0 || ec) return got;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        settings_file::runStatement(db, "PRAGMA query_only=ON", nullptr);
        got = settings_file::salvageRows(db, rows, kSalvageSeconds);
    }
    sqlite3_close_v2(db);
    return got;
}

}  // namespace

// A save in a place that cannot be written is read through a copy, since
// SQLite must write beside a WAL file even to read it.
std::unique_ptr<Settings> SqliteSettings::openReadOnly(const std::string& path,
                                                       const std::string& refused,
                                                       const std::string& appName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string unkept = "cannot write " + path + " (" + refused + ")";
    if (!fs::exists(path, ec)) {
        logWarning("settings: warning: %s; settings are kept in memory and %s", unkept.c_str(),
                   kNothingKept);
        return inMemory({}, unkept);
    }
    std::string why;
    const std::string folder = settings_file::copyToTemporaryFolder(path, kFileName, appName, why);
    if (folder.empty()) {
        logWarning("settings: warning: %s and %s; the saved progress cannot be read and %s",
                   unkept.c_str(), why.c_str(), kNothingKept);
        return inMemory({}, unkept);
    }
    Rows rows;
    {
        SqliteSettings::Impl copy;
        copy.path = folder + "/" + kFileName;
        const Trouble trouble = copy.open(why);
        rows = copy.cache;
        copy.closeUntouched();
        if (trouble == Trouble::Damaged) {
            const int salvaged = salvageFrom(copy.path, rows).added;
            logWarning(
                "settings: warning: %s is damaged (%s) and cannot be moved aside; salvaged %d "
                "values from it",
                path.c_str(), why.c_str(), salvaged);
        }
    }
    fs::remove_all(folder, ec);
    logWarning("settings: warning: %s; the saved progress is shown but %s", unkept.c_str(),
               kNothingKept);
    return inMemory(std::move(rows), unkept);
}

// Another running copy writes this save: this one shows what it holds now and
// writes nothing, so neither overwrites the other's progress.
std::unique_ptr<Settings> SqliteSettings::openBesideAnotherCopy(const std::string& path) {
    SaveReport report;
    report.otherCopy = true;
    report.unkept = "another copy of the game is using " + path;
    logWarning("settings: warning: %s; settings are kept in memory and %s", report.unkept.c_str(),
               kNothingKept);
    Rows rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, 2000);
        if (settings_file::loadRows(db, rows) != SQLITE_OK) rows.clear();
    }
    sqlite3_close_v2(db);
    return std::make_unique<MemorySettings>(std::move(rows), report);
}

std::unique_ptr<Settings> SqliteSettings::open(const std::string& directory,
                                               const std::string& appName) {
    if (directory.empty()) {
        const std::string unkept = "there is no home folder to keep the settings in";
        logWarning("settings: warning: %s; settings are kept in memory and %s", unkept.c_str(),
                   kNothingKept);
        return inMemory({}, unkept);
    }
    // Only "missing" is mended; a name too long, a parent that cannot be
    // searched or a file in the way leave the settings in memory.
    std::error_code ec, isDirError;
    std::filesystem::create_directories(directory, ec);
    if (!std::filesystem::is_directory(directory, isDirError)) {
        const std::error_code& cause = ec ? ec : isDirError;
        const std::string unkept = "cannot use the folder " + directory + " (" +
                                   (cause ? cause.message() : std::string("it is not a folder")) +
                                   ")";
        logWarning("settings: warning: %s; settings are kept in memory and %s", unkept.c_str(),
                   kNothingKept);
        return inMemory({}, unkept);
    }
    const std::string path = directory + "/" + kFileName;
    bool heldElsewhere = false;
    const int lockFd = settings_file::lockFolder(directory, heldElsewhere);
    if (heldElsewhere) return openBesideAnotherCopy(path);
    std::string refused;
    if (!settings_file::isWritable(directory, path, refused)) {
        if (lockFd >= 0) ::close(lockFd);
        return openReadOnly(path, refused, appName);
    }

    std::unique_ptr<SqliteSettings> store(new SqliteSettings());
    store->impl = std::make_unique<Impl>();
    Impl& impl = *store->impl;
    impl.path = path;
    impl.lockFd = lockFd;
    std::string why;
    const Trouble trouble = impl.open(why);
    if (trouble == Trouble::None) return store;
    impl.closeUntouched();
    if (trouble == Trouble::Unwritable) {
        const std::string unkept = "cannot use " + path + " (" + why + ")";
        logWarning(
            "settings: warning: %s; the files are left as they are, the saved progress is shown "
            "but %s",
            unkept.c_str(), kNothingKept);
        return inMemory(std::move(impl.cache), unkept);
    }

    // Damaged: moved aside whole and untouched, then what can still be read
    // from the moved copy goes into a fresh file. Moved first, so a salvage
    // that stops the game is not met again at the next start.
    Rows rows = impl.cache;
    std::string movedTo;
    if (!settings_file::moveAside(path, movedTo)) {
        const std::string failure = path + " is damaged (" + why + ") and cannot be moved aside";
        const int salvaged = salvageFrom(path, rows).added;
        logWarning(
            "settings: warning: %s; salvaged %d values from it; settings are kept in memory "
            "and %s",
            failure.c_str(), salvaged, kNothingKept);
        return inMemory(std::move(rows), failure);
    }
    logWarning("settings: warning: %s is damaged (%s); moved it to %s and started a fresh store",
               path.c_str(), why.c_str(), movedTo.c_str());
    const settings_file::Salvage salvage = salvageFrom(movedTo, rows);
    SaveReport& report = impl.started;
    report.movedAside = std::filesystem::path(movedTo).filename().string();
    report.recovered = int(rows.size());
    // A damaged WAL hides how many values came after the damage.
    const bool walDamage = why.find("WAL") != std::string::npos;
    report.held = !walDamage && salvage.held >= report.recovered ? salvage.held : -1;
    std::string failure;
    if (!impl.openFresh(rows, failure)) {
        logWarning("settings: warning: %s; settings are kept in memory and %s", failure.c_str(),
                   kNothingKept);
        report.unkept = failure;
        return std::make_unique<MemorySettings>(std::move(rows), report);
    }
    logWarning("settings: salvaged %zu values from the damaged store into the fresh one",
               rows.size());
    return store;
}

std::string SqliteSettings::defaultDirectory(const std::string& appFolder) {
    // Relative XDG paths are invalid and ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // With appFolder "game", XDG_DATA_HOME=/data gives /data/game; if that is unset or relative,
    // HOME=/home/me gives /home/me/.local/share/game.
    if (xdg && *xdg == '/') return std::string(xdg) + "/" + appFolder;
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        return {};  // never a folder under wherever the game was started
    }
    return home + "/.local/share/" + appFolder;
}

// Defined here, where Impl is a complete type, as the unique_ptr needs to destroy it. Impl's
// destructor closes the file.
SqliteSettings::~SqliteSettings() = default;

bool SqliteSettings::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = impl->cache.find(key);
    return it == impl->cache.end() ? defaultValue : settingAsBool(it->second);
}

int32_t SqliteSettings::getIntegerForKey(const std::string& key, int32_t defaultValue) const {
    auto it = impl->cache.find(key);
    return it == impl->cache.end() ? defaultValue : settingAsInt(it->second);
}

void SqliteSettings::setBoolForKey(const std::string& key, bool value) {
    impl->write(key, Value(value));
}

void SqliteSettings::setIntegerForKey(const std::string& key, int32_t value) {
    impl->write(key, Value(value));
}

bool SqliteSettings::hasKey(const std::string& key) const {
    return impl->cache.count(key) != 0;
}

void SqliteSettings::flush() {
    impl->storePending();
    if (!impl->db || !impl->wal) return;  // without WAL every commit is already synced
    int rc = sqlite3_wal_checkpoint_v2(impl->db, "main", SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (settings_file::isCorruption(rc)) {
        impl->damagedWhileRunning(sqlite3_errmsg(impl->db));
    } else if (rc != SQLITE_OK) {
        logWarning("settings: flush of %s failed: %s", impl->path.c_str(),
                   sqlite3_errmsg(impl->db));
    }
}

std::map<std::string, Settings::Value> SqliteSettings::getAll() const {
    return impl->cache;
}

SaveReport SqliteSettings::report() const {
    SaveReport report = impl->started;
    report.unkept = impl->unkept;
    report.failing = impl->failing;
    return report;
}

void SqliteSettings::beginBatch() {
    ++impl->batchDepth;
}

void SqliteSettings::endBatch() {
    if (impl->batchDepth > 0 && --impl->batchDepth == 0) impl->storePending();
}

}  // namespace engine
