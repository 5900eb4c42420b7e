// The settings file on disk: its expected shape, reading and salvaging its rows, moving it aside.
#pragma once

#include <sqlite3.h>

#include <map>
#include <string>

#include "engine/store/settings.h"

namespace engine::settings_file {

using Rows = std::map<std::string, Settings::Value>;

// What stops a file from being used: damage (moved aside, a fresh one starts)
// or a place that cannot be written (kept in memory, the file left alone).
enum class Trouble { None, Damaged, Unwritable };

bool isCorruption(int rc);
// A failed read is damage only when SQLite finds the content unusable; an I/O
// or open error, a lock or a full memory leave the file as it is.
Trouble readTrouble(int rc);
// A failed write is damage only when SQLite says the file is corrupt.
Trouble writeTrouble(int rc);

// Runs one statement to its end; the first column of its first row goes to firstValue.
int runStatement(sqlite3* db, const char* sql, std::string* firstValue);

// SQLite's own check of every page and index; "ok" in `result` when it passes.
int integrityCheck(sqlite3* db, std::string& result);

// The schema must be nothing at all (a new file) or exactly the settings table
// this store creates; `differs` says what does not match.
int checkShape(sqlite3* db, std::string& differs);

// Every row into `rows`; rows of a value this store never writes are skipped with a log line.
int loadRows(sqlite3* db, Rows& rows);

// What a salvage got out of a damaged file.
struct Salvage {
    int added = 0;  // rows new to `rows`
    int held = -1;  // rows its table says it holds, -1 when that cannot be read
};

// Best effort on a damaged file: adds every row a forward and a backward scan
// of a real table named like ours can still read (columns by position). A view
// or a trigger is never run, and the whole salvage stops after `budgetSeconds`.
Salvage salvageRows(sqlite3* db, Rows& rows, double budgetSeconds);

// What a look at a WAL found. SQLite ends a WAL quietly at its first frame
// that fails its checksum, so a damaged frame would drop every later commit
// without a word: `damaged` when the WAL's header is broken or a frame of its
// current generation follows one that fails; a cut-short last frame (a write
// interrupted by a kill) is not damage. The WAL is read in pieces of one frame.
struct WalLook {
    bool present = false;
    bool damaged = false;
    bool readError = false;  // it could not be read (then nothing is known)
    std::string why;         // for damaged and readError
};
WalLook lookAtWal(const std::string& walPath);

// "" when path is absent or a regular file (or a link to one); else why not.
std::string notARegularFile(const std::string& path);

// Renames path and its -wal, -shm and -journal to path.corrupt-<n> (the first
// n free), companions first; false (with everything back in place) when one
// cannot move, since a companion left behind would join the next file.
bool moveAside(const std::string& path, std::string& movedTo);

// Takes the data folder's lock ("settings.lock", flock: the kernel lets go of
// it however the process ends). The descriptor to keep open, or -1: with
// `heldElsewhere` when another process holds it, else when the lock file
// cannot be made (a folder that cannot be written, which keeps nothing anyway).
int lockFolder(const std::string& dir, bool& heldElsewhere);

// Writes the file's data to the disk (fdatasync); false when it cannot.
bool syncFile(const std::string& path);

// False with `why` when the folder or the file (or its WAL) cannot be written.
bool isWritable(const std::string& dir, const std::string& path, std::string& why);

// A temporary folder "<appName>-XXXXXX" holding copies of path and its WAL,
// or "" with `why`.
std::string copyToTemporaryFolder(const std::string& path, const std::string& fileName,
                                  const std::string& appName, std::string& why);

}  // namespace engine::settings_file
