// The log line of a refused index into one of the kit's fixed arrays.
#include "game/kit/checked_array.h"

#include "engine/platform/log.h"

namespace game {

void logIndexOutOfRange(const char* arrayName, int index, int first, int last) {
    engine::logWarning("%s[%d] is out of range %d..%d: ignored", arrayName, index, first, last);
}

}  // namespace game
