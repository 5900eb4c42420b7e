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
    return civilDate(nowSeconds() + utcOffset);
}

LocalDate civilDate(int64_t seconds) {
    // Days since the epoch and the second of the day, rounding down.
    int64_t days = seconds / 86400, rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Howard Hinnant's days-to-civil: eras of 400 years from 0000-03-01.
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return LocalDate{int(year - 1900), int(month - 1),      int(day),
                     int(rest / 3600), int(rest / 60 % 60), int(rest % 60)};
}

int64_t localUtcOffset(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return int64_t(tm.tm_gmtoff);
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
    setMicros(epochSeconds * 1000000);
}

void VirtualClock::setMicros(int64_t epochMicros) {
    micros = epochMicros;
    pendingMicros = 0;
}

}  // namespace engine
