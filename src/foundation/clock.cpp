/*
 * Supplies the process-wide monotonic and wall clocks. Each clock in use is a pointer kept in a
 * function-local atomic slot, and MonotonicClock and WallClock fall back to the system clock while
 * that slot is null. CVirtualClock keeps one elapsed duration under a mutex, and both its
 * monotonic Now and its wall view read it, so the two always move together. TClockOverride saves
 * both slots, installs the clocks it is given and stores the saved values back on destruction, so
 * nested overrides unwind correctly when destroyed in reverse order. WallSeconds and WallTimespec
 * convert the wall time in use.
 */
#include "foundation/clock.h"

#include <atomic>

namespace {

class CSteadyClock : public IMonotonicClock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
};

class CSystemWallClock : public IWallClock {
public:
    TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

std::atomic<IMonotonicClock*>& MonotonicSlot() {
    // A function-local static is built on first call, so the slot exists even when a clock is read
    // during another file's static initialization.
    static std::atomic<IMonotonicClock*> slot{nullptr};
    return slot;
}

std::atomic<IWallClock*>& WallSlot() {
    static std::atomic<IWallClock*> slot{nullptr};
    return slot;
}

} // namespace

IMonotonicClock& SystemMonotonicClock() {
    static CSteadyClock clock;
    return clock;
}

IWallClock& SystemWallClock() {
    static CSystemWallClock clock;
    return clock;
}

IMonotonicClock& MonotonicClock() {
    IMonotonicClock* clock = MonotonicSlot().load();
    // A null slot stands for the system clock; this is how SetMonotonicClock(nullptr) puts it
    // back.
    return clock ? *clock : SystemMonotonicClock();
}

IWallClock& WallClock() {
    IWallClock* clock = WallSlot().load();
    return clock ? *clock : SystemWallClock();
}

void SetMonotonicClock(IMonotonicClock* clock) {
    MonotonicSlot().store(clock);
}

void SetWallClock(IWallClock* clock) {
    WallSlot().store(clock);
}

int64_t WallSeconds() {
    // duration_cast truncates toward zero, so -1.5 s before 1970 gives -1.
    return std::chrono::duration_cast<std::chrono::seconds>(WallClock().Now().time_since_epoch())
        .count();
}

timespec WallTimespec() {
    const auto since = WallClock().Now().time_since_epoch();
    // floor keeps tv_nsec in 0..999999999 before 1970 as well: -1.5 s floors to -2 s, leaving
    // 500000000 ns.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(seconds.count());
    ts.tv_nsec = static_cast<long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
    return ts;
}

CVirtualClock::CVirtualClock(int64_t wallStart)
    : m_wallStart(std::chrono::system_clock::time_point(std::chrono::seconds(wallStart))) {}

IMonotonicClock::TimePoint CVirtualClock::Now() const {
    std::lock_guard lock(m_mutex);
    // The time point is the elapsed time since the steady clock's epoch, so a new virtual clock
    // reads zero, unrelated to the real steady clock.
    return IMonotonicClock::TimePoint(
        std::chrono::duration_cast<IMonotonicClock::TimePoint::duration>(m_elapsed));
}

IWallClock::TimePoint CVirtualClock::CWallView::Now() const {
    std::lock_guard lock(m_owner.m_mutex);
    // Wall time is the start plus the shared elapsed time; the default start after Advance(2s)
    // reads two seconds later.
    return m_owner.m_wallStart +
           std::chrono::duration_cast<IWallClock::TimePoint::duration>(m_owner.m_elapsed);
}

void CVirtualClock::Advance(std::chrono::nanoseconds by) {
    // Zero and negative steps are ignored, so virtual time never goes backward.
    if (by.count() <= 0) return;
    std::lock_guard lock(m_mutex);
    m_elapsed += by;
}

std::chrono::nanoseconds CVirtualClock::Elapsed() const {
    std::lock_guard lock(m_mutex);
    return m_elapsed;
}

TClockOverride::TClockOverride(IMonotonicClock* monotonic, IWallClock* wall)
    : m_monotonic(MonotonicSlot().load()), m_wall(WallSlot().load()) {
    if (monotonic) MonotonicSlot().store(monotonic);
    if (wall) WallSlot().store(wall);
}

TClockOverride::~TClockOverride() {
    // Restores the saved pointers unconditionally; a SetMonotonicClock or SetWallClock made inside
    // the scope is undone.
    MonotonicSlot().store(m_monotonic);
    WallSlot().store(m_wall);
}
