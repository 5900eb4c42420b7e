// Wall-clock time and the local date, real or virtual (headless runs and tests).
#pragma once

#include <cstdint>

namespace engine {

struct LocalDate {
    int year;   // years since 1900
    int month;  // 0 … 11
    int day;    // 1 … 31
    int hour, minute, second;
};

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since the Unix epoch.
    virtual int64_t nowSeconds() const = 0;
    // Microseconds since the Unix epoch.
    virtual int64_t nowMicros() const = 0;
    // Broken-down local date of nowSeconds().
    virtual LocalDate localDate() const;
    // Advances a virtual clock; the real clock ignores it.
    virtual void advance(double seconds) { (void)seconds; }
};

class RealClock : public Clock {
  public:
    int64_t nowSeconds() const override;
    int64_t nowMicros() const override;
};

// Starts at a set epoch and moves only when the frame loop advances it, so
// a run is a function of its start and its frames. Its local date is UTC
// plus a fixed offset (0 unless set), computed without the C library's time
// zone data or its time_t, so that runs replay the same everywhere.
class VirtualClock : public Clock {
  public:
    static constexpr int64_t kDefaultEpoch = 1767225600;  // 2026-01-01 00:00:00 UTC
    explicit VirtualClock(int64_t epochSeconds = kDefaultEpoch);
    int64_t nowSeconds() const override;
    int64_t nowMicros() const override;
    LocalDate localDate() const override;
    void advance(double seconds) override;
    void set(int64_t epochSeconds);
    void setMicros(int64_t epochMicros);
    // Seconds east of UTC of the local date.
    void setUtcOffset(int64_t seconds) { utcOffset = seconds; }
    int64_t getUtcOffset() const { return utcOffset; }

  private:
    int64_t micros;
    double pendingMicros = 0;  // below one microsecond, carried so frames never drift
    int64_t utcOffset = 0;
};

// The date and time of day of a count of seconds since 1970-01-01 00:00 (proleptic
// Gregorian calendar, any int64 range a date can name).
LocalDate civilDate(int64_t seconds);
// This machine's offset of local time from UTC at the given moment, in seconds.
int64_t localUtcOffset(int64_t seconds);

}  // namespace engine
