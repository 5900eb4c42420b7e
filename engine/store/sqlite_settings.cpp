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
constexpr const char* kNothingKept = "nothing new will be kept after this run";

std::string errorText(sqlite3* db, int rc) {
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
    // Set once the file is gone for this run (writes then live in the cache only).
    std::string unkept;

    ~Impl() { close(); }

    void close() {
        if (upsert) sqlite3_finalize(upsert);
        upsert = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    Trouble failed(int rc, Trouble kind, std::string& why) {
        why = errorText(db, rc);
        return kind;
    }

    // Opens path and reads every row into the cache. On damage whatever was
    // read so far stays in the cache.
    Trouble open(std::string& why) {
        namespace sf = settings_file;
        std::error_code ec;
        const bool existed = std::filesystem::exists(path, ec);
        // A database is empty or at least one page (512 bytes or more); an empty
        // one is only ours beside its WAL.
        const uintmax_t size = existed ? std::filesystem::file_size(path, ec) : 0;
        const bool cutShort = existed && !ec &&
                              ((size == 0 && !std::filesystem::exists(path + "-wal", ec)) ||
                               (size > 0 && size < 512));
        int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            return failed(rc, sf::isCorruption(rc) ? Trouble::Damaged : Trouble::Unwritable, why);
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        if (cutShort) {
            why = size == 0 ? "the file is empty" : "the file is cut short";
            return Trouble::Damaged;
        }
        // Checked before SQLite reads the WAL, which would drop a damaged tail quietly.
        if (sf::walIsDamaged(path + "-wal", why)) return Trouble::Damaged;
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
        rc = sf::runStatement(
            db,
            "CREATE TABLE IF NOT EXISTS settings ("
            "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value INTEGER NOT NULL)",
            nullptr);
        if (rc == SQLITE_OK) rc = sf::runStatement(db, "PRAGMA user_version=1", nullptr);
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
        sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(upsert, 2, isBool ? "bool" : "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(upsert, 3, settingAsInt(value));
        int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // All rows in one transaction.
    int storeAll(const Rows& rows) {
        int rc = settings_file::runStatement(db, "BEGIN", nullptr);
        for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it) {
            rc = store(it->first, it->second);
        }
        if (rc == SQLITE_OK) return settings_file::runStatement(db, "COMMIT", nullptr);
        settings_file::runStatement(db, "ROLLBACK", nullptr);
        return rc;
    }

    // The file is gone for this run: the game goes on from the cache.
    void keepInMemory(const std::string& why) {
        close();
        unkept = why;
        logWarning("settings: warning: %s; settings are kept in memory and %s", why.c_str(),
                   kNothingKept);
    }

    // Moves the damaged file aside and starts a fresh one holding `rows`.
    // False (with the file closed) when no fresh file could be started.
    bool startFresh(const std::string& reason, const Rows& rows, std::string& trouble) {
        close();
        std::string movedTo;
        if (!settings_file::moveAside(path, movedTo)) {
            trouble = path + " is damaged (" + reason + ") and cannot be moved aside";
            return false;
        }
        logWarning(
            "settings: warning: %s is damaged (%s); moved it to %s and started a fresh store",
            path.c_str(), reason.c_str(), movedTo.c_str());
        cache.clear();
        std::string why;
        if (open(why) != Trouble::None) {
            close();
            trouble = "cannot start a fresh " + path + " (" + why + ")";
            return false;
        }
        if (int rc = storeAll(rows); rc != SQLITE_OK) {
            trouble = "cannot write the fresh " + path + " (" + errorText(db, rc) + ")";
            return false;
        }
        cache = rows;
        return true;
    }

    // A write or checkpoint found the file damaged while the game runs.
    void damagedWhileRunning(const std::string& reason) {
        const Rows rows = cache;
        std::string trouble;
        if (startFresh(reason, rows, trouble)) {
            logWarning("settings: wrote the %zu values of this run into the fresh store",
                       rows.size());
        } else {
            cache = rows;
            keepInMemory(trouble);
        }
    }

    void write(const std::string& key, const Value& value) {
        cache[key] = value;
        if (!db) return;
        const int rc = store(key, value);
        if (rc == SQLITE_OK) return;
        if (settings_file::isCorruption(rc)) {
            damagedWhileRunning(sqlite3_errmsg(db));
            return;
        }
        logWarning("settings: cannot store \"%s\" in %s: %s (kept for this run only)", key.c_str(),
                   path.c_str(), sqlite3_errmsg(db));
    }
};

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
        if (trouble == Trouble::Damaged) {
            const int salvaged = settings_file::salvageRows(copy.db, rows);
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

std::unique_ptr<Settings> SqliteSettings::open(const std::string& directory,
                                               const std::string& appName) {
    if (directory.empty()) {
        const std::string unkept = "there is no home folder to keep the settings in";
        logWarning("settings: warning: %s; settings are kept in memory and %s", unkept.c_str(),
                   kNothingKept);
        return inMemory({}, unkept);
    }
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec && !std::filesystem::is_directory(directory)) {
        const std::string unkept = "cannot create " + directory + " (" + ec.message() + ")";
        logWarning("settings: warning: %s; settings are kept in memory and %s", unkept.c_str(),
                   kNothingKept);
        return inMemory({}, unkept);
    }
    const std::string path = directory + "/" + kFileName;
    std::string refused;
    if (!settings_file::isWritable(directory, path, refused))
        return openReadOnly(path, refused, appName);

    std::unique_ptr<SqliteSettings> store(new SqliteSettings());
    store->impl = std::make_unique<Impl>();
    Impl& impl = *store->impl;
    impl.path = path;
    std::string why;
    const Trouble trouble = impl.open(why);
    if (trouble == Trouble::None) return store;
    if (trouble == Trouble::Unwritable) {
        const std::string unkept = "cannot write " + path + " (" + why + ")";
        logWarning("settings: warning: %s; the saved progress is shown but %s", unkept.c_str(),
                   kNothingKept);
        return inMemory(std::move(impl.cache), unkept);
    }

    // Damaged: carry what can still be read into a fresh file.
    Rows rows = impl.cache;
    if (impl.db) settings_file::salvageRows(impl.db, rows);
    std::string failure;
    if (!impl.startFresh(why, rows, failure)) {
        logWarning("settings: warning: %s; settings are kept in memory and %s", failure.c_str(),
                   kNothingKept);
        return inMemory(std::move(rows), failure);
    }
    logWarning("settings: salvaged %zu values from the damaged store into the fresh one",
               rows.size());
    return store;
}

std::string SqliteSettings::defaultDirectory(const std::string& appFolder) {
    // Relative XDG paths are invalid and ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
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

std::string SqliteSettings::unkeptReason() const {
    return impl->unkept;
}

}  // namespace engine
