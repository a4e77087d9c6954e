// The clocks the program reads. The monotonic clock measures pauses,
// time-outs and elapsed times; the wall clock gives the date and time of day
// (file ages, the clock on screen). Code asks MonotonicClock() and
// WallClock() instead of the system, so tests and the headless front-end can
// put a CVirtualClock in their place: time then moves only when told to, and
// nothing has to sleep. Swapping is meant for set-up (a test, a screen kit),
// not for the middle of a run; the pointers are atomic so that a reader on
// another thread never sees a torn value.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <mutex>

class IMonotonicClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~IMonotonicClock() = default;
    virtual TimePoint Now() const = 0;
};

class IWallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~IWallClock() = default;
    virtual TimePoint Now() const = 0;
};

// The system's clocks (steady_clock, system_clock).
IMonotonicClock& SystemMonotonicClock();
IWallClock& SystemWallClock();

// The clocks in use: the system's unless replaced.
IMonotonicClock& MonotonicClock();
IWallClock& WallClock();
// Null puts the system clock back.
void SetMonotonicClock(IMonotonicClock* clock);
void SetWallClock(IWallClock* clock);

// Seconds since 1970 on the wall clock in use.
int64_t WallSeconds();
// The wall clock in use as a timespec (seconds and nanoseconds).
timespec WallTimespec();

// A clock that stands still until Advance moves it, monotonic and wall
// time together, so the two always agree about how much time has passed.
// Thread-safe.
class CVirtualClock : public IMonotonicClock {
public:
    // The wall clock starts at `wallStart` seconds since 1970 (by default
    // 2015-02-07 09:05:03 UTC, a fixed date so screens never show today's).
    explicit CVirtualClock(int64_t wallStart = 1423299903);

    IMonotonicClock::TimePoint Now() const override;
    // The same clock seen as a wall clock.
    IWallClock& Wall() { return m_wall; }
    const IWallClock& Wall() const { return m_wall; }
    void Advance(std::chrono::nanoseconds by);
    // Time advanced since construction.
    std::chrono::nanoseconds Elapsed() const;

private:
    class CWallView : public IWallClock {
    public:
        explicit CWallView(const CVirtualClock& owner) : m_owner(owner) {}
        TimePoint Now() const override;

    private:
        const CVirtualClock& m_owner;
    };

    mutable std::mutex m_mutex;
    std::chrono::nanoseconds m_elapsed{0};
    const IWallClock::TimePoint m_wallStart;
    CWallView m_wall{*this};
};

// Installs clocks for a scope (a null one stays as it is) and puts the
// previous ones back.
class TClockOverride {
public:
    TClockOverride(IMonotonicClock* monotonic, IWallClock* wall);
    explicit TClockOverride(CVirtualClock& clock) : TClockOverride(&clock, &clock.Wall()) {}
    ~TClockOverride();
    TClockOverride(const TClockOverride&) = delete;
    TClockOverride& operator=(const TClockOverride&) = delete;

private:
    IMonotonicClock* m_monotonic;
    IWallClock* m_wall;
};
