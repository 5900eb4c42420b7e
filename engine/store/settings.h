// The persistent key-value settings store: bool and 32-bit int values by text key.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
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
};

// Kept in memory only (tests, and the fallback when the disk store cannot be opened).
class MemorySettings : public Settings {
  public:
    bool getBoolForKey(const std::string& key, bool defaultValue) const override;
    int32_t getIntegerForKey(const std::string& key, int32_t defaultValue) const override;
    void setBoolForKey(const std::string& key, bool value) override;
    void setIntegerForKey(const std::string& key, int32_t value) override;
    bool hasKey(const std::string& key) const override;
    void flush() override {}
    std::map<std::string, Value> getAll() const override { return values; }

  private:
    std::map<std::string, Value> values;
};

// SQLite file "settings.db" in a directory. A corrupt file is moved aside
// (logged) and a fresh store starts; a directory that cannot be written falls
// back to memory with a warning.
class SqliteSettings : public Settings {
  public:
    // Opens (creating if needed) dir/settings.db.
    static std::unique_ptr<Settings> open(const std::string& directory);
    // The default directory of the app's data folder `appFolder`:
    // $XDG_DATA_HOME/appFolder or ~/.local/share/appFolder.
    static std::string defaultDirectory(const std::string& appFolder);
    ~SqliteSettings() override;
    bool getBoolForKey(const std::string& key, bool defaultValue) const override;
    int32_t getIntegerForKey(const std::string& key, int32_t defaultValue) const override;
    void setBoolForKey(const std::string& key, bool value) override;
    void setIntegerForKey(const std::string& key, int32_t value) override;
    bool hasKey(const std::string& key) const override;
    void flush() override;
    std::map<std::string, Value> getAll() const override;

  private:
    SqliteSettings() = default;
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
