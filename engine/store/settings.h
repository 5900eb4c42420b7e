// The persistent key-value settings store: bool and 32-bit int values by text key.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// What the player is told about the save: on the first screen, and on every
// screen while writes fail.
struct SaveReport {
    // Why writes made now will not outlive this run ("" when they are kept).
    std::string unkept;
    // Another running copy of the game holds the data folder.
    bool otherCopy = false;
    // Why the latest writes failed (a full disk): they are kept and written
    // again at the next write, level end and quit; "" once they are stored.
    std::string failing;
    // A damaged save found at the start and moved aside, as this file name ("" none).
    std::string movedAside;
    int recovered = 0;  // values carried over from it
    int held = -1;      // values it held, or -1 when that cannot be told
};

// Reads never create keys: an absent key gives the caller's default. A write is
// visible to later reads at once and on disk when the call returns; flush()
// makes it durable across power loss. A key keeps the type of its last write;
// read as the other type, an int is true when nonzero and a bool is 1 or 0.
class Settings {
  public:
    using Value = std::variant<bool, int32_t>;
    virtual ~Settings() = default;
    virtual bool getBoolForKey(const std::string& key, bool defaultValue) const = 0;
    virtual int32_t getIntegerForKey(const std::string& key, int32_t defaultValue) const = 0;
    virtual void setBoolForKey(const std::string& key, bool value) = 0;
    virtual void setIntegerForKey(const std::string& key, int32_t value) = 0;
    virtual bool hasKey(const std::string& key) const = 0;
    virtual void flush() = 0;
    // Every stored key and value, sorted by key (dumps, tests).
    virtual std::map<std::string, Value> getAll() const = 0;
    // Why writes made now will not outlive this run, or "" when they are kept;
    // the first screen tells the player.
    std::string unkeptReason() const { return report().unkept; }
    // A stored int outside lo … hi (a damaged or edited save) reads as the
    // default, with one log line per key.
    int32_t getIntegerInRange(const std::string& key, int32_t defaultValue, int32_t lo,
                              int32_t hi) const;
    virtual SaveReport report() const { return {}; }
    // The writes of one event (a level's win) made between beginBatch() and
    // endBatch() reach the disk together in one transaction, or not at all;
    // batches nest, and reads see the values at once.
    virtual void beginBatch() {}
    virtual void endBatch() {}

  private:
    mutable std::set<std::string> outOfRangeLogged;
};

// A batch for the life of a scope.
class SettingsBatch {
  public:
    explicit SettingsBatch(Settings& s) : settings(s) { settings.beginBatch(); }
    ~SettingsBatch() { settings.endBatch(); }
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

  private:
    Settings& settings;
};

// Kept in memory only (tests, and the fallback when the disk store cannot be opened).
class MemorySettings : public Settings {
  public:
    MemorySettings() = default;
    // A fallback for a disk store: starts with what could be read and says why
    // nothing is kept.
    MemorySettings(std::map<std::string, Value> start, std::string unkept)
        : values(std::move(start)) {
        said.unkept = std::move(unkept);
    }
    MemorySettings(std::map<std::string, Value> start, SaveReport report)
        : values(std::move(start)), said(std::move(report)) {}
    bool getBoolForKey(const std::string& key, bool defaultValue) const override;
    int32_t getIntegerForKey(const std::string& key, int32_t defaultValue) const override;
    void setBoolForKey(const std::string& key, bool value) override;
    void setIntegerForKey(const std::string& key, int32_t value) override;
    bool hasKey(const std::string& key) const override;
    void flush() override {}
    std::map<std::string, Value> getAll() const override { return values; }
    SaveReport report() const override { return said; }

  private:
    std::map<std::string, Value> values;
    SaveReport said;
};

// SQLite file "settings.db" in a directory. A file that is damaged or of
// another shape, found at open or on a later write, is moved aside whole with
// a warning and a fresh store starts holding every value that could still be
// read (and, later on, every value of the running game). A folder or file that
// cannot be written is read through a copy and kept in memory with a warning;
// so is a folder another running copy holds ("settings.lock"). A write that
// fails (a full disk) is kept and tried again.
class SqliteSettings : public Settings {
  public:
    // Opens (creating if needed) dir/settings.db; "" (no home folder) keeps the
    // settings in memory with a warning. A save that must be read through a
    // copy is copied to a temporary folder named after `appName`.
    static std::unique_ptr<Settings> open(const std::string& directory,
                                          const std::string& appName = "settings");
    // The default directory of the app's data folder `appFolder`:
    // $XDG_DATA_HOME/appFolder or ~/.local/share/appFolder, or "" when there is
    // no home folder at all.
    static std::string defaultDirectory(const std::string& appFolder);
    ~SqliteSettings() override;
    bool getBoolForKey(const std::string& key, bool defaultValue) const override;
    int32_t getIntegerForKey(const std::string& key, int32_t defaultValue) const override;
    void setBoolForKey(const std::string& key, bool value) override;
    void setIntegerForKey(const std::string& key, int32_t value) override;
    bool hasKey(const std::string& key) const override;
    void flush() override;
    std::map<std::string, Value> getAll() const override;
    SaveReport report() const override;
    void beginBatch() override;
    void endBatch() override;

  private:
    struct Impl;
    SqliteSettings() = default;
    static std::unique_ptr<Settings> openReadOnly(const std::string& path,
                                                  const std::string& refused,
                                                  const std::string& appName);
    static std::unique_ptr<Settings> openBesideAnotherCopy(const std::string& path);
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
