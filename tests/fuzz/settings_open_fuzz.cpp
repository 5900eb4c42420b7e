// libFuzzer target: the settings store's open and salvage on any settings.db and -wal.
//
// The input is split in two: its first two bytes give the length of the
// database part, the rest is the WAL (none when it is empty). The store must
// open every pair without crashing or hanging, keep within the values it can
// read, and leave a store that takes a write.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/platform/log.h"
#include "engine/store/settings.h"

namespace {

// In memory when the system has it: the store syncs its file at every close.
std::string folder() {
    static const std::string made = [] {
        std::string pattern = std::filesystem::is_directory("/dev/shm")
                                  ? "/dev/shm/sl-settings-fuzz-XXXXXX"
                                  : "/tmp/sl-settings-fuzz-XXXXXX";
        const char* dir = mkdtemp(pattern.data());
        if (!dir) __builtin_trap();
        // Named by a copy that outlives the static strings, for the exit handler.
        static const char* const removed = strdup(dir);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removed, ec);
        });
        return std::string(dir);
    }();
    return made;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) __builtin_trap();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) __builtin_trap();
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&) {});  // the store's warnings are expected
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t dbSize = size_t(data[0]) | size_t(data[1]) << 8;
    data += 2;
    size -= 2;
    if (dbSize > size) dbSize = size;
    namespace fs = std::filesystem;
    const std::string dir = folder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
    writeFile(dir + "/settings.db", data, dbSize);
    if (size > dbSize) writeFile(dir + "/settings.db-wal", data + dbSize, size - dbSize);
    {
        auto store = engine::SqliteSettings::open(dir);
        for (const auto& [key, value] : store->getAll()) {
            if (!store->hasKey(key)) __builtin_trap();
            (void)value;
        }
        store->setIntegerForKey("TopicID", 2);
        if (store->getIntegerForKey("TopicID", 0) != 2) __builtin_trap();
    }
    return 0;
}
