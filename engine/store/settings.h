// The persistent key-value settings store: bool and 32-bit int values by text key.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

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
    virtual std::string unkeptReason() const { return {}; }
};

// Kept in memory only (tests, and the fallback when the disk store cannot be opened).
class MemorySettings : public Settings {
  public:
    MemorySettings() = default;
    // A fallback for a disk store: starts with what could be read and says why
    // nothing is kept.
    MemorySettings(std::map<std::string, Value> start, std::string unkept)
        : values(std::move(start)), unkept(std::move(unkept)) {}
    bool getBoolForKey(const std::string& key, bool defaultValue) const override;
    int32_t getIntegerForKey(const std::string& key, int32_t defaultValue) const override;
    void setBoolForKey(const std::string& key, bool value) override;
    void setIntegerForKey(const std::string& key, int32_t value) override;
    bool hasKey(const std::string& key) const override;
    void flush() override {}
    std::map<std::string, Value> getAll() const override { return values; }
    std::string unkeptReason() const override { return unkept; }

  private:
    std::map<std::string, Value> values;
    std::string unkept;
};

// SQLite file "settings.db" in a directory. A file that is damaged or of
// another shape, found at open or on a later write, is moved aside with a
// warning and a fresh store starts holding every value that could still be
// read (and, later on, every value of the running game). A folder or file that
// cannot be written is read through a copy and kept in memory with a warning.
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
    std::string unkeptReason() const override;

  private:
    struct Impl;
    SqliteSettings() = default;
    static std::unique_ptr<Settings> openReadOnly(const std::string& path,
                                                  const std::string& refused,
                                                  const std::string& appName);
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
