// The settings file on disk: shape check, row reading and salvage, moving aside, read-only copies.
#include "engine/store/sqlite_file.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/platform/log.h"

namespace engine::settings_file {

namespace {

namespace fs = std::filesystem;

constexpr const char* kBoolType = "bool";
constexpr const char* kIntType = "int";

// Companion files SQLite keeps beside the database.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// One row read by position (key, type, value): false when it is not a value
// this store writes.
bool decodeRow(sqlite3_stmt* stmt, std::string& key, Settings::Value& value, std::string& type) {
    const void* keyText = sqlite3_column_text(stmt, 0);
    key.assign(static_cast<const char*>(keyText ? keyText : ""),
               size_t(sqlite3_column_bytes(stmt, 0)));
    const unsigned char* typeText = sqlite3_column_text(stmt, 1);
    type = typeText ? reinterpret_cast<const char*>(typeText) : "";
    if (sqlite3_column_type(stmt, 2) != SQLITE_INTEGER) return false;
    const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
    if (type == kBoolType) {
        value = v != 0;
        return true;
    }
    if (type == kIntType && v >= std::numeric_limits<int32_t>::min() &&
        v <= std::numeric_limits<int32_t>::max()) {
        value = int32_t(v);
        return true;
    }
    return false;
}

bool isWritablePath(const std::string& path, std::string& why) {
    if (::access(path.c_str(), W_OK) == 0) return true;
    // Only a refusal counts; anything else is left for SQLite to report.
    if (errno != EACCES && errno != EROFS && errno != EPERM) return true;
    why = path + ": " + std::strerror(errno);
    return false;
}

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The WAL's running checksum over 8-byte steps, words in the byte order the header names.
void walChecksum(const unsigned char* data, size_t size, bool bigEndianWords, uint32_t& s0,
                 uint32_t& s1) {
    for (size_t i = 0; i + 8 <= size; i += 8) {
        uint32_t x0, x1;
        if (bigEndianWords) {
            x0 = bigEndian32(data + i);
            x1 = bigEndian32(data + i + 4);
        } else {
            std::memcpy(&x0, data + i, 4);
            std::memcpy(&x1, data + i + 4, 4);
        }
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
}

}  // namespace

bool walIsDamaged(const std::string& walPath, std::string& why) {
    std::FILE* file = std::fopen(walPath.c_str(), "rb");
    if (!file) return false;
    std::vector<unsigned char> wal;
    unsigned char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        wal.insert(wal.end(), chunk, chunk + n);
    }
    std::fclose(file);
    constexpr size_t kHeader = 32, kFrameHeader = 24;
    if (wal.size() < kHeader) return false;  // nothing was ever logged
    const uint32_t magic = bigEndian32(wal.data());
    const uint32_t pageSize = bigEndian32(wal.data() + 8);
    const bool bigWords = magic == 0x377f0683;
    bool headerOk = (magic == 0x377f0682 || bigWords) && bigEndian32(wal.data() + 4) == 3007000 &&
                    pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    uint32_t s0 = 0, s1 = 0;
    if (headerOk) {
        walChecksum(wal.data(), 24, bigWords, s0, s1);
        headerOk = s0 == bigEndian32(wal.data() + 24) && s1 == bigEndian32(wal.data() + 28);
    }
    if (!headerOk) {
        why = "the header of its WAL is damaged";
        return true;
    }
    const unsigned char* salt = wal.data() + 16;
    const size_t frameSize = kFrameHeader + pageSize;
    bool ended = false;
    size_t frame = 0;
    for (size_t at = kHeader; at + frameSize <= wal.size(); at += frameSize, ++frame) {
        const unsigned char* f = wal.data() + at;
        const bool current = std::memcmp(f + 8, salt, 8) == 0;
        if (!ended) {
            uint32_t t0 = s0, t1 = s1;
            walChecksum(f, 8, bigWords, t0, t1);
            walChecksum(f + kFrameHeader, pageSize, bigWords, t0, t1);
            if (current && t0 == bigEndian32(f + 16) && t1 == bigEndian32(f + 20)) {
                s0 = t0;
                s1 = t1;
                continue;
            }
            ended = true;  // the end of the log, or a frame that was damaged
            continue;
        }
        if (current) {
            why = "frame " + std::to_string(frame) + " of its WAL follows a damaged one";
            return true;
        }
    }
    return false;
}

bool isCorruption(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Trouble readTrouble(int rc) {
    const int primary = rc & 0xFF;
    if (primary == SQLITE_OK || primary == SQLITE_DONE || primary == SQLITE_ROW) {
        return Trouble::None;
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM) {
        return Trouble::Unwritable;
    }
    return Trouble::Damaged;
}

Trouble writeTrouble(int rc) {
    const int primary = rc & 0xFF;
    if (primary == SQLITE_OK || primary == SQLITE_DONE || primary == SQLITE_ROW) {
        return Trouble::None;
    }
    return isCorruption(rc) ? Trouble::Damaged : Trouble::Unwritable;
}

int runStatement(sqlite3* db, const char* sql, std::string* firstValue) {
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

int integrityCheck(sqlite3* db, std::string& result) {
    // The first problem is enough to name; the check stops after it.
    result.clear();
    return runStatement(db, "PRAGMA integrity_check(1)", &result);
}

int checkShape(sqlite3* db, std::string& differs) {
    differs.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool haveTable = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        const unsigned char* n = sqlite3_column_text(stmt, 1);
        const std::string type = t ? reinterpret_cast<const char*>(t) : "";
        const std::string name = n ? reinterpret_cast<const char*>(n) : "";
        if (type == "table" && name == "settings") {
            haveTable = true;
        } else if (!(type == "index" && name == "sqlite_autoindex_settings_1") && differs.empty()) {
            differs = "it holds " + type + " \"" + name + "\", which is not ours";
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
    if (!differs.empty() || !haveTable) {
        if (!haveTable && !differs.empty()) differs += " and no settings table";
        return SQLITE_OK;
    }

    struct Column {
        const char* name;
        const char* type;
        int notNull;
        int primaryKey;
    };
    static const Column expected[] = {
        {"key", "TEXT", 1, 1}, {"type", "TEXT", 1, 0}, {"value", "INTEGER", 1, 0}};
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(\"settings\")", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    size_t index = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* n = sqlite3_column_text(stmt, 1);
        const unsigned char* t = sqlite3_column_text(stmt, 2);
        const std::string name = n ? reinterpret_cast<const char*>(n) : "";
        const std::string type = t ? reinterpret_cast<const char*>(t) : "";
        if (differs.empty() && (index >= std::size(expected) || name != expected[index].name ||
                                type != expected[index].type ||
                                sqlite3_column_int(stmt, 3) != expected[index].notNull ||
                                sqlite3_column_int(stmt, 5) != expected[index].primaryKey)) {
            differs = "its settings table has column \"" + name + "\" " + type +
                      " where this game keeps another";
        }
        ++index;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
    if (differs.empty() && index != std::size(expected)) {
        differs = "its settings table has " + std::to_string(index) + " columns, not 3";
    }
    return SQLITE_OK;
}

int loadRows(sqlite3* db, Rows& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    std::string key, type;
    Settings::Value value;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (decodeRow(stmt, key, value, type)) {
            rows[key] = value;
        } else {
            logWarning("settings: ignoring stored key \"%s\" with unusable %s value", key.c_str(),
                       type.c_str());
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int salvageRows(sqlite3* db, Rows& rows) {
    int added = 0;
    // A bad page ends a scan; reading from both ends recovers the rows on either side.
    for (const char* sql :
         {"SELECT * FROM settings", "SELECT * FROM settings ORDER BY rowid DESC"}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            continue;
        }
        if (sqlite3_column_count(stmt) >= 3) {
            std::string key, type;
            Settings::Value value;
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                if (decodeRow(stmt, key, value, type) && rows.emplace(key, value).second) ++added;
            }
        }
        sqlite3_finalize(stmt);
    }
    return added;
}

bool moveAside(const std::string& path, std::string& movedTo) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        const std::string target = path + ".corrupt-" + std::to_string(n);
        bool taken = fs::exists(target, ec);
        for (const char* c : kCompanions) taken = taken || fs::exists(target + c, ec);
        if (taken) continue;
        fs::rename(path, target, ec);
        if (ec) return false;
        for (const char* c : kCompanions) {
            if (fs::exists(path + c, ec)) fs::rename(path + c, target + c, ec);
            // A companion that cannot follow must not be joined to the next file.
            if (ec) fs::remove(path + c, ec);
        }
        movedTo = target;
        return true;
    }
    return false;
}

bool isWritable(const std::string& dir, const std::string& path, std::string& why) {
    if (!isWritablePath(dir, why)) return false;
    std::error_code ec;
    for (const std::string& p : {path, path + "-wal", path + "-shm"}) {
        if (fs::exists(p, ec) && !isWritablePath(p, why)) return false;
    }
    return true;
}

std::string copyToTemporaryFolder(const std::string& path, const std::string& fileName,
                                  const std::string& appName, std::string& why) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / (appName + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        why = "cannot make a temporary folder: " + std::string(std::strerror(errno));
        return {};
    }
    const std::string folder = buffer.data();
    for (const std::string suffix : {"", "-wal"}) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::copy_file(path + suffix, folder + "/" + fileName + suffix, ec);
        if (ec) {
            why = "cannot copy " + path + suffix + ": " + ec.message();
            fs::remove_all(folder, ec);
            return {};
        }
    }
    return folder;
}

}  // namespace engine::settings_file
