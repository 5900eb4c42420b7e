// libFuzzer target: the script driver's line reader and parser on any bytes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/script_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    bool tooLong = false;
    while (game::app::readScriptLine(in, line, tooLong)) {
        if (line.size() > game::app::kMaxScriptLine) __builtin_trap();
        if (tooLong) break;
        const game::app::ParsedLine parsed = game::app::parseLine(line);
        // A line is a command, nothing, or an error: never two of them.
        if (parsed.command && !parsed.error.empty()) __builtin_trap();
    }
    return 0;
}
