// libFuzzer target: the recording reader, which reads files a player may have been sent.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    game::app::Recording recording;
    std::string error;
    const bool read = game::app::parseRecording(bytes, recording, error);
    if (read != error.empty()) __builtin_trap();  // a refusal always says why
    if (!read) return 0;
    // What was read writes back and reads again the same.
    std::string again = game::app::replayHeader(recording);
    for (const auto& e : recording.events) again += game::app::replayLine(e);
    game::app::Recording second;
    if (!game::app::parseRecording(again, second, error)) __builtin_trap();
    if (second.events.size() != recording.events.size() || second.store != recording.store)
        __builtin_trap();
    return 0;
}
