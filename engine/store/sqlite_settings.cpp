// The settings store on one SQLite file: a write-through cache over a WAL database.
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/platform/log.h"
#include "engine/store/settings.h"
#include "engine/store/settings_values.h"

namespace engine {

namespace {

constexpr const char* kFileName = "settings.db";
constexpr const char* kBoolType = "bool";
constexpr const char* kIntType = "int";

enum class OpenFailure { None, Corrupt, Unwritable };

bool isCorruptionCode(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs one statement and returns its first column of the first row (or "").
int queryText(sqlite3* db, const char* sql, std::string* firstValue) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (firstValue) *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string errorText(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Moves path (and its WAL, which belongs to it) to path.corrupt-<n>; the shared
// memory file is derived and only removed.
bool moveAside(const std::string& path, std::string* movedTo) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        std::string target = path + ".corrupt-" + std::to_string(n);
        if (fs::exists(target, ec) || fs::exists(target + "-wal", ec)) continue;
        fs::rename(path, target, ec);
        if (ec) return false;
        if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", target + "-wal", ec);
        if (fs::exists(path + "-journal", ec)) {
            fs::rename(path + "-journal", target + "-journal", ec);
        }
        fs::remove(path + "-shm", ec);
        *movedTo = target;
        return true;
    }
    return false;
}

}  // namespace

struct SqliteSettings::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    bool wal = false;
    std::string path;
    std::map<std::string, Value> cache;

    ~Impl() {
        if (upsert) sqlite3_finalize(upsert);
        if (db) sqlite3_close_v2(db);
    }

    // Reads every row into the cache; rows this store never writes are skipped.
    int loadRows() {
        sqlite3_stmt* stmt = nullptr;
        int rc =
            sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const void* keyBlob = sqlite3_column_text(stmt, 0);
            std::string key(static_cast<const char*>(keyBlob ? keyBlob : ""),
                            size_t(sqlite3_column_bytes(stmt, 0)));
            const unsigned char* typeText = sqlite3_column_text(stmt, 1);
            std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
            bool integral = sqlite3_column_type(stmt, 2) == SQLITE_INTEGER;
            sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (integral && type == kBoolType) {
                cache[key] = v != 0;
            } else if (integral && type == kIntType && v >= std::numeric_limits<int32_t>::min() &&
                       v <= std::numeric_limits<int32_t>::max()) {
                cache[key] = int32_t(v);
            } else {
                log("settings: ignoring stored key \"%s\" with unusable %s value", key.c_str(),
                    type.c_str());
            }
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Opens path; on failure says whether the file is damaged or cannot be written,
    // and leaves whatever could be read in the cache.
    OpenFailure openFile(std::string* reason) {
        int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            *reason = errorText(db, rc);
            return isCorruptionCode(rc) ? OpenFailure::Corrupt : OpenFailure::Unwritable;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);

        std::string check;
        rc = queryText(db, "PRAGMA quick_check", &check);
        if (rc != SQLITE_OK) {
            *reason = errorText(db, rc);
            return isCorruptionCode(rc) ? OpenFailure::Corrupt : OpenFailure::Unwritable;
        }
        if (check != "ok") {
            *reason = "integrity check: " + check;
            return OpenFailure::Corrupt;
        }

        std::string hasTable;
        rc = queryText(db, "SELECT count(*) FROM sqlite_master WHERE name = 'settings'", &hasTable);
        if (rc == SQLITE_OK && hasTable == "1") {
            rc = loadRows();
            if (rc != SQLITE_OK) {
                *reason = errorText(db, rc);
                return isCorruptionCode(rc) ? OpenFailure::Corrupt : OpenFailure::Unwritable;
            }
        }

        if (sqlite3_db_readonly(db, "main") == 1) {
            *reason = "the file is read-only";
            return OpenFailure::Unwritable;
        }
        std::string mode;
        rc = queryText(db, "PRAGMA journal_mode=WAL", &mode);
        wal = rc == SQLITE_OK && mode == "wal";
        // WAL commits survive a killed process; flush() checkpoints for power loss.
        // Without WAL every commit is synced instead.
        if (!wal)
            log("settings: WAL journal unavailable for %s, syncing every write", path.c_str());
        queryText(db, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", nullptr);

        rc = queryText(db,
                       "CREATE TABLE IF NOT EXISTS settings ("
                       "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value INTEGER NOT NULL)",
                       nullptr);
        if (rc == SQLITE_OK) rc = queryText(db, "PRAGMA user_version=1", nullptr);
        if (rc != SQLITE_OK) {
            *reason = errorText(db, rc);
            return isCorruptionCode(rc) ? OpenFailure::Corrupt : OpenFailure::Unwritable;
        }
        rc = sqlite3_prepare_v2(db,
                                "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT (key) DO UPDATE SET type = excluded.type, "
                                "value = excluded.value",
                                -1, &upsert, nullptr);
        if (rc != SQLITE_OK) {
            // A settings table of some other shape: not our file.
            *reason = errorText(db, rc);
            return OpenFailure::Corrupt;
        }
        return OpenFailure::None;
    }

    void write(const std::string& key, const Value& value) {
        cache[key] = value;
        bool isBool = std::holds_alternative<bool>(value);
        sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(upsert, 2, isBool ? kBoolType : kIntType, -1, SQLITE_STATIC);
        sqlite3_bind_int64(upsert, 3, settingAsInt(value));
        int rc = sqlite3_step(upsert);
        if (rc != SQLITE_DONE) {
            log("settings: cannot store \"%s\" in %s: %s (kept for this run only)", key.c_str(),
                path.c_str(), sqlite3_errmsg(db));
        }
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
    }
};

std::unique_ptr<Settings> SqliteSettings::open(const std::string& directory) {
    std::string dir = directory.empty() ? "." : directory;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec && !std::filesystem::is_directory(dir)) {
        log("settings: warning: cannot create %s (%s); settings are kept in memory for this run",
            dir.c_str(), ec.message().c_str());
        return std::make_unique<MemorySettings>();
    }
    std::string path = dir + "/" + kFileName;

    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<SqliteSettings> store(new SqliteSettings());
        store->impl = std::make_unique<Impl>();
        store->impl->path = path;
        std::string reason;
        OpenFailure failure = store->impl->openFile(&reason);
        if (failure == OpenFailure::None) return store;

        if (failure == OpenFailure::Corrupt && attempt == 0) {
            store.reset();  // close the file before moving it
            std::string movedTo;
            if (moveAside(path, &movedTo)) {
                log("settings: %s is corrupt (%s); moved it to %s and started a fresh store",
                    path.c_str(), reason.c_str(), movedTo.c_str());
                continue;
            }
            log("settings: warning: %s is corrupt (%s) and cannot be moved aside; settings are "
                "kept in memory for this run",
                path.c_str(), reason.c_str());
            return std::make_unique<MemorySettings>();
        }

        // Unwritable (or still broken after a fresh start): keep what could be read.
        log("settings: warning: cannot write %s (%s); settings are kept in memory for this run",
            path.c_str(), reason.c_str());
        auto memory = std::make_unique<MemorySettings>();
        for (const auto& [key, value] : store->impl->cache) {
            if (std::holds_alternative<bool>(value)) {
                memory->setBoolForKey(key, std::get<bool>(value));
            } else {
                memory->setIntegerForKey(key, std::get<int32_t>(value));
            }
        }
        return memory;
    }
    return std::make_unique<MemorySettings>();
}

std::string SqliteSettings::defaultDirectory(const std::string& appFolder) {
    // Relative XDG paths are invalid and ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/" + appFolder;
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = ".";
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
    if (!impl->wal) return;  // every commit is already synced
    int rc = sqlite3_wal_checkpoint_v2(impl->db, "main", SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        log("settings: flush of %s failed: %s", impl->path.c_str(), sqlite3_errmsg(impl->db));
    }
}

std::map<std::string, Settings::Value> SqliteSettings::getAll() const {
    return impl->cache;
}

}  // namespace engine
