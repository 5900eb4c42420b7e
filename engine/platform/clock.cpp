// The real wall clock and the virtual clock of headless runs.
#include "engine/platform/clock.h"

#include <cmath>
#include <ctime>

namespace engine {

namespace {

LocalDate toLocalDate(const std::tm& tm) {
    return LocalDate{tm.tm_year, tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

LocalDate Clock::localDate() const {
    std::time_t t = static_cast<std::time_t>(nowSeconds());
    std::tm tm{};
    localtime_r(&t, &tm);
    return toLocalDate(tm);
}

int64_t RealClock::nowSeconds() const {
    return nowMicros() / 1000000;
}

int64_t RealClock::nowMicros() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

VirtualClock::VirtualClock(int64_t epochSeconds) : micros(epochSeconds * 1000000) {}

int64_t VirtualClock::nowSeconds() const {
    // Floor division so that times before 1970 still round down.
    return micros >= 0 ? micros / 1000000 : -((-micros + 999999) / 1000000);
}

int64_t VirtualClock::nowMicros() const {
    return micros;
}

LocalDate VirtualClock::localDate() const {
    std::time_t t = static_cast<std::time_t>(nowSeconds());
    std::tm tm{};
    gmtime_r(&t, &tm);
    return toLocalDate(tm);
}

void VirtualClock::advance(double seconds) {
    // Time never runs backwards here (set() is for jumps); NaN and infinities are ignored.
    if (!std::isfinite(seconds) || seconds <= 0) return;
    double total = seconds * 1e6 + pendingMicros;
    double whole = std::floor(total);
    pendingMicros = total - whole;
    micros += int64_t(whole);
}

void VirtualClock::set(int64_t epochSeconds) {
    micros = epochSeconds * 1000000;
    pendingMicros = 0;
}

}  // namespace engine
