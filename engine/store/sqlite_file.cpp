// The settings file on disk: shape check, row reading and salvage, moving aside, read-only copies.
#include "engine/store/sqlite_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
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

// Handles the settings database as a file: whether it can be read, written, locked or synced,
// whether its content has the expected shape, and what can be rescued when it does not. The SQL
// helpers return SQLite result codes, and readTrouble() and writeTrouble() sort such codes into
// damaged content or an unusable place. Normal loading and salvage share one row decoder, so both
// accept the same values. The functions keep no state between calls; the caller owns the
// connection, the lock descriptor and the temporary folder it is given. The two names here are the
// type tags stored in each row.
constexpr const char* kBoolType = "bool";
constexpr const char* kIntType = "int";

// Companion files SQLite keeps beside the database.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// One row read by position (key, type, value): false when it is not a value
// this store writes.
bool decodeRow(sqlite3_stmt* stmt, std::string& key, Settings::Value& value, std::string& type) {
    // The text is fetched before its byte count, since the fetch may convert the value and change
    // its length. Key and type are filled in even when the row is refused, so that loadRows() can
    // name them in its warning.
    const void* keyText = sqlite3_column_text(stmt, 0);
    key.assign(static_cast<const char*>(keyText ? keyText : ""),
               size_t(sqlite3_column_bytes(stmt, 0)));
    const unsigned char* typeText = sqlite3_column_text(stmt, 1);
    type = typeText ? reinterpret_cast<const char*>(typeText) : "";
    // The storage type is checked first because sqlite3_column_int64 converts silently: the text
    // "abc" would read as 0.
    if (sqlite3_column_type(stmt, 2) != SQLITE_INTEGER) return false;
    const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
    if (type == kBoolType) {
        value = v != 0;
        return true;
    }
    // A number too big for 32 bits is refused rather than wrapped: 2147483648 would otherwise
    // become -2147483648.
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
    // Each byte is widened before its shift, as a plain unsigned char becomes a signed int and a
    // first byte of 128 or more would not fit. Bytes 01 02 03 04 give 0x01020304.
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
        // The order matters: s1 takes in the s0 just updated, and both wrap at 32 bits. From 0, 0
        // the words 1, 2 give s0 = 1 and s1 = 3; the words 3, 4 then give 7 and 14.
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
}

}  // namespace

// Walks the write-ahead log without SQLite to tell an ordinary end from damage in the middle.
// SQLite stops at the first frame that does not check out and drops what follows without an error,
// so lost writes would go unnoticed. A missing file leaves the result at its defaults; one that
// cannot be opened is a read error, not damage.
WalLook lookAtWal(const std::string& walPath) {
    WalLook look;
    errno = 0;
    std::FILE* file = std::fopen(walPath.c_str(), "rb");
    if (!file) {
        if (errno != ENOENT) {
            look.present = true;
            look.readError = true;
            look.why = "cannot read " + walPath + ": " + std::strerror(errno);
        }
        return look;
    }
    look.present = true;
    constexpr size_t kHeader = 32, kFrameHeader = 24;
    unsigned char header[kHeader];
    std::vector<unsigned char> frame;
    const auto readFully = [&](unsigned char* into, size_t size) {
        return std::fread(into, 1, size, file) == size;
    };
    // Every return after the file is open goes through here, once, as it closes the file. A read
    // error overrides a verdict of damage, because the bytes that looked wrong may never have
    // arrived.
    const auto finish = [&] {
        if (std::ferror(file)) {
            look.readError = true;
            look.damaged = false;
            look.why = "cannot read " + walPath + ": " + std::strerror(errno ? errno : EIO);
        }
        std::fclose(file);
        return look;
    };
    if (!readFully(header, kHeader)) return finish();  // nothing was ever logged
    const uint32_t magic = bigEndian32(header);
    const uint32_t pageSize = bigEndian32(header + 8);
    const bool bigWords = magic == 0x377f0683;
    // The last test accepts powers of two only: 4096 & 4095 is 0, while 5000 & 4999 is not. The
    // size must be checked before it is used to size the frame buffer.
    bool headerOk = (magic == 0x377f0682 || bigWords) && bigEndian32(header + 4) == 3007000 &&
                    pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    uint32_t s0 = 0, s1 = 0;
    if (headerOk) {
        // The header's checksum covers its first 24 bytes and is stored in the last 8. The result
        // also seeds the checksum of the first frame.
        walChecksum(header, 24, bigWords, s0, s1);
        headerOk = s0 == bigEndian32(header + 24) && s1 == bigEndian32(header + 28);
    }
    if (!headerOk) {
        look.damaged = true;
        look.why = "the header of its WAL is damaged";
        return finish();
    }
    const unsigned char* salt = header + 16;
    frame.resize(kFrameHeader + pageSize);
    bool ended = false;
    for (size_t index = 0; readFully(frame.data(), frame.size()); ++index) {
        const unsigned char* f = frame.data();
        // SQLite changes the salt when it starts the log over, so frames left from an earlier
        // round carry another salt and do not count as current.
        const bool current = std::memcmp(f + 8, salt, 8) == 0;
        if (!ended) {
            // Each checksum continues from the previous good frame, so the sums are tried on
            // copies and kept only when the frame matches. The frame's first 8 bytes and its page
            // are covered; the salt is compared separately.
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
        // A bad last frame is just an interrupted write. A later frame with the current salt shows
        // that the log went on past the bad one: if frame 3 fails and frame 4 is current, frame 4
        // is named and the log counts as damaged.
        if (current) {
            look.damaged = true;
            look.why = "frame " + std::to_string(index) + " of its WAL follows a damaged one";
            return finish();
        }
    }
    return finish();
}

std::string notARegularFile(const std::string& path) {
    struct stat st;
    // stat() follows links, so a link to a regular file passes. A missing file passes too, since
    // it can still be created.
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        return "cannot look at " + path + ": " + std::strerror(errno);
    }
    if (S_ISREG(st.st_mode)) return {};
    return path + " is not a regular file";
}

bool isCorruption(int rc) {
    // The low byte is the primary code; extended codes add detail above it. SQLITE_CORRUPT_VTAB,
    // 267, gives 267 & 0xFF = 11, which is SQLITE_CORRUPT.
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Trouble readTrouble(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW:
            return Trouble::None;
        // The place, not the content: the file may be perfectly good.
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_NOLFS:
        case SQLITE_AUTH:
        case SQLITE_PROTOCOL:
        case SQLITE_INTERRUPT:
        case SQLITE_ABORT:
            return Trouble::Unwritable;
        default:
            // Codes not listed, such as a plain SQLITE_ERROR, count as damage when reading.
            // writeTrouble() takes the opposite default, so a failed write condemns the file only
            // when SQLite reports corruption.
            return Trouble::Damaged;
    }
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
        // The text is copied before the next step, which invalidates SQLite's pointer. With no row
        // at all, firstValue keeps what it held.
        if (firstValue) *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        // The remaining rows are stepped through so that the statement runs to its end and a late
        // error still reaches the caller.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int integrityCheck(sqlite3* db, std::string& result) {
    // The first problem is enough to name; the check stops after it.
    result.clear();
    // SQLITE_OK here only means that the check ran; the verdict is in result, which reads "ok" for
    // a sound database.
    return runStatement(db, "PRAGMA integrity_check(1)", &result);
}

// The return value tells whether the schema could be read, and differs what is wrong with it. An
// empty differs means either the expected table or a database with nothing in it, as a new file
// has.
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
        // The index test comes first, as it keeps a fourth column from reading past the expected
        // array. Fields 1, 2, 3 and 5 of table_info are name, type, not-null flag and primary key
        // position.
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
    // Extra columns were already reported in the loop, so this catches missing ones: a table with
    // only key and type gives "2 columns, not 3".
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
    // An unusable row is logged and skipped without failing the load. If a step fails, the rows
    // read so far stay in the map and the caller gets the error code.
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

Salvage salvageRows(sqlite3* db, Rows& rows, double budgetSeconds) {
    Salvage result;
    // A crafted file could make any statement run for ever; the budget ends it.
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(budgetSeconds));
    // SQLite calls this about every 1000 virtual machine steps, and a nonzero return interrupts
    // the running statement. One deadline covers all the statements below, not each of them.
    sqlite3_progress_handler(
        db, 1000,
        [](void* at) { return Clock::now() > *static_cast<Clock::time_point*>(at) ? 1 : 0; },
        &deadline);
    std::string table;
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                               "name = 'settings' COLLATE NOCASE",
                               -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(stmt, 0);
            if (name) table = reinterpret_cast<const char*>(name);
        }
        sqlite3_finalize(stmt);
    }
    if (!table.empty()) {
        std::string quoted = "\"";
        for (char ch : table) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        quoted += "\"";
        // A bad page ends a scan; reading from both ends recovers the rows on either side.
        for (const std::string& sql :
             {"SELECT * FROM " + quoted, "SELECT * FROM " + quoted + " ORDER BY rowid DESC"}) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
                sqlite3_finalize(stmt);
                continue;
            }
            if (sqlite3_column_count(stmt) >= 3) {
                std::string key, type;
                Settings::Value value;
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                    // emplace() keeps an entry that is already there, so the second scan adds only
                    // what the first missed, and values the caller passed in win over the file's.
                    if (decodeRow(stmt, key, value, type) && rows.emplace(key, value).second)
                        ++result.added;
                }
            }
            sqlite3_finalize(stmt);
        }
        std::string count;
        if (runStatement(db, ("SELECT count(*) FROM " + quoted).c_str(), &count) == SQLITE_OK)
            result.held = std::atoi(count.c_str());
    }
    // The handler points at the local deadline, so it must be removed before this function
    // returns.
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    return result;
}

bool moveAside(const std::string& path, std::string& movedTo) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        const std::string target = path + ".corrupt-" + std::to_string(n);
        // symlink_status() looks at the link itself, so a dangling link also counts as taken. The
        // companion names must be free as well, because rename() replaces an existing file without
        // asking.
        bool taken = fs::exists(fs::symlink_status(target, ec));
        for (const char* c : kCompanions)
            taken = taken || fs::exists(fs::symlink_status(target + c, ec));
        if (taken) continue;
        // Companions first: a database moved without its WAL would be read
        // without it, and a WAL left behind would join the next file.
        std::vector<const char*> moved;
        bool failed = false;
        for (const char* c : kCompanions) {
            if (!fs::exists(fs::symlink_status(path + c, ec))) continue;
            fs::rename(path + c, target + c, ec);
            if (ec) {
                failed = true;
                break;
            }
            moved.push_back(c);
        }
        if (!failed) {
            fs::rename(path, target, ec);
            failed = bool(ec);
        }
        if (failed) {
            // Companions already moved are put back, so that the database still at the old path
            // does not lose its WAL.
            for (const char* c : moved) fs::rename(target + c, path + c, ec);
            return false;
        }
        movedTo = target;
        return true;
    }
    return false;
}

// Returns a descriptor that the caller must keep open, since the lock lasts only as long as it
// does. On -1, heldElsewhere tells a lock held by someone else from a lock file that could not be
// opened or locked.
int lockFolder(const std::string& dir, bool& heldElsewhere) {
    heldElsewhere = false;
    const std::string path = dir + "/settings.lock";
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor and holding the
    // lock after the game has quit.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close(), which may overwrite it.
        heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return -1;
    }
    return fd;
}

bool syncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool synced = ::fdatasync(fd) == 0;
    // close() stands first so that it runs even when the sync failed; the other way round, &&
    // would skip it and leak the descriptor.
    return ::close(fd) == 0 && synced;
}

bool isWritable(const std::string& dir, const std::string& path, std::string& why) {
    // The folder itself must be writable because SQLite creates its companion files there. Files
    // that do not exist yet are passed over.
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
    // mkdtemp() writes the final name over the X's, so it needs a writable buffer ending in a zero
    // byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        why = "cannot make a temporary folder: " + std::string(std::strerror(errno));
        return {};
    }
    const std::string folder = buffer.data();
    // The WAL goes along because committed writes may exist only there. The -shm file is left out,
    // as SQLite rebuilds it from the WAL.
    for (const std::string suffix : {"", "-wal"}) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::copy_file(path + suffix, folder + "/" + fileName + suffix, ec);
        if (ec) {
            // The message is built before the cleanup, which reuses ec and would wipe the reason.
            // On success the folder stays, and removing it falls to the caller.
            why = "cannot copy " + path + suffix + ": " + ec.message();
            fs::remove_all(folder, ec);
            return {};
        }
    }
    return folder;
}

}  // namespace engine::settings_file
