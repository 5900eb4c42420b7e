// DelayTime: a pause.
#include "engine/actions/delay_time.h"

namespace engine {

Ptr<DelayTime> DelayTime::create(float d) {
    return fresh(d);
}

}  // namespace engine
