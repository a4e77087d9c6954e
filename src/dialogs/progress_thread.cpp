/*
 * Runs the progress worker thread and keeps the pause bookkeeping around it. Work first waits out
 * the quiet period in running time, then calls the derived Update every refresh period. BeginPause
 * and EndPause are called from the application thread: they freeze the elapsed-time clock, hold
 * the worker between updates and drop the dialog. The two threads share the stop flag, the pause
 * count, the update flag and the running times; these are read and written under m_mutex, and
 * m_wake carries each change the other side waits for.
 */
#include "dialogs/progress.h"

#include "console/console.h"
#include "dialogs/dialog_colours.h"

// m_runningSince is set at construction, so the quiet period counts from here and not from Start.
ProgressIndicatorThread::ProgressIndicatorThread(TProgressTiming timing)
    : m_timing(timing), m_clock(timing.clock ? *timing.clock : SystemMonotonicClock()),
      m_runningSince(m_clock.Now()) {}

ProgressIndicatorThread::~ProgressIndicatorThread() {
    Stop();
}

void ProgressIndicatorThread::Start() {
    m_worker = std::thread([this] { Work(); });
}

void ProgressIndicatorThread::Stop() {
    {
        // m_stop is set under the lock before notifying, so a worker in WaitLocked sees it when it
        // wakes. A second call finds the thread already joined and the dialog already gone.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
    // The dialog is released only after the join, so Update cannot still be drawing into it.
    m_dialog.reset();
}

std::chrono::nanoseconds ProgressIndicatorThread::ElapsedLocked() const {
    // While paused, the time stands at what BeginPause banked. For example, 700 ms of running
    // followed by a 5 s pause still reads 700 ms.
    if (m_pauses > 0) return m_ranBefore;
    return m_ranBefore + (m_clock.Now() - m_runningSince);
}

std::chrono::nanoseconds ProgressIndicatorThread::Elapsed() const {
    std::lock_guard lock(m_mutex);
    return ElapsedLocked();
}

bool ProgressIndicatorThread::Paused() const {
    std::lock_guard lock(m_mutex);
    return m_pauses > 0;
}

void ProgressIndicatorThread::WaitLocked(std::unique_lock<std::mutex>& lock,
                                         std::chrono::nanoseconds limit) {
    // While paused there is no time limit: the worker sleeps until the last pause ends or a stop
    // arrives.
    if (m_pauses > 0) {
        m_wake.wait(lock, [this] { return m_stop || m_pauses == 0; });
        return;
    }
    // While running, the worker sleeps up to limit but wakes early on a stop, on a new pause
    // (which switches it to the untimed wait) or on a pause that has just ended.
    m_wake.wait_for(lock, limit, [this] { return m_stop || m_pauses > 0 || m_resumed; });
}

void ProgressIndicatorThread::Work() {
    std::unique_lock lock(m_mutex);
    // The quiet period counts running time only: short operations, and
    // operations that spent their first second waiting for an answer,
    // show nothing.
    while (!m_stop) {
        // left is recomputed on each round because pauses stretch wall time. With a 1000 ms quiet
        // period, 400 ms of running followed by a pause leaves 600 ms to wait after the pause
        // ends.
        const auto left = m_timing.quiet - ElapsedLocked();
        // While paused, the loop keeps waiting even if the quiet time is used up, so the first
        // Update never starts during a pause.
        if (m_pauses == 0 && left <= std::chrono::nanoseconds::zero()) break;
        // m_resumed is cleared before each wait; a stale flag would make wait_for return at once
        // and the loop would spin.
        m_resumed = false;
        WaitLocked(lock, left);
    }
    while (!m_stop) {
        if (m_pauses == 0) {
            // m_updating tells BeginPause that an Update is in flight. The lock is dropped around
            // Update so that Elapsed, Paused and the pause calls are not blocked while it draws.
            m_updating = true;
            m_resumed = false;
            lock.unlock();
            Update();
            lock.lock();
            m_updating = false;
            // Wakes a BeginPause that is waiting for this update to finish.
            m_wake.notify_all();
            if (m_stop) break;
        }
        // When a pause ends, the next Update follows at once instead of after a full refresh
        // period.
        WaitLocked(lock, m_timing.refresh);
    }
}

void ProgressIndicatorThread::BeginPause() {
    std::unique_lock lock(m_mutex);
    // Only the outermost pause banks the running time; nested pauses only add to the count. Two
    // BeginPause calls need two EndPause calls before time runs again.
    if (m_pauses++ == 0) m_ranBefore += m_clock.Now() - m_runningSince;
    m_wake.notify_all();
    // An update under way finishes first; no new one starts while paused.
    m_wake.wait(lock, [this] { return !m_updating; });
    lock.unlock();
    // Only the application thread touches the dialog while the worker is
    // held, and the pause keeps it held.
    m_dialog.reset();
}

void ProgressIndicatorThread::EndPause() {
    {
        std::lock_guard lock(m_mutex);
        // An EndPause without a matching BeginPause is ignored. Only the call that brings the
        // count to zero restarts the clock.
        if (m_pauses == 0 || --m_pauses > 0) return;
        // Restarting from now leaves the paused span out of Elapsed.
        m_runningSince = m_clock.Now();
        m_resumed = true;
    }
    m_wake.notify_all();
}

Dialog& ProgressIndicatorThread::MakeDialog(int width, int height) {
    // Only creates the dialog when none exists, and sets m_shown then. After a pause has dropped
    // the dialog, the next Update builds it again, and m_shown stays true.
    if (!m_dialog) {
        m_dialog = std::make_unique<Dialog>(-1, -3, width, height, DialogColours().window);
        m_shown = true;
    }
    return *m_dialog;
}

FileReadProgress::FileReadProgress(const std::atomic<uint64_t>& done,
                                   const std::atomic<uint64_t>& total, std::u32string title,
                                   TProgressTiming timing)
    : ProgressIndicatorThread(timing), m_done(done), m_total(total), m_title(std::move(title)) {
    // Start comes last so the worker's Update never sees members that are not yet set.
    Start();
}

FileReadProgress::~FileReadProgress() {
    // Stop runs before this class's members are destroyed, while Update could still be running on
    // the worker.
    Stop();
}

void FileReadProgress::Update() {
    // A null dialog means either the first call or the first call after a pause removed the
    // dialog; in both cases the title and bar are set up again.
    const bool first = ProgressDialog() == nullptr;
    Dialog& dialog = MakeDialog(40, 5);
    // Holds the dialog's recursive mutex for the whole redraw made from the worker thread.
    std::lock_guard<std::recursive_mutex> lock(dialog.Mutex());
    if (first) {
        dialog.SetTitleWide(0, m_title);
        dialog.Add<ProgressIndicator>(1, 2, 36, &m_fraction);
        dialog.DrawAll();
    }
    const uint64_t total = m_total.load(std::memory_order_relaxed);
    // With a zero total the bar keeps its last fraction instead of dividing by zero. For example,
    // 3 of 12 done gives 0.25, which fills 9 of the 36 cells.
    if (total > 0) {
        m_fraction =
            static_cast<float>(static_cast<double>(m_done.load(std::memory_order_relaxed)) /
                               static_cast<double>(total));
        dialog.DrawAll();
    }
}

DirReadProgress::DirReadProgress(TProgressTiming timing)
    : ProgressIndicatorThread(timing), m_cancel(Console()) {
    Start();
}

DirReadProgress::~DirReadProgress() {
    Stop();
}

bool DirReadProgress::Report(int64_t files) {
    // Called on the reading thread; Update only reads this count to display it.
    m_files.store(files, std::memory_order_relaxed);
    return m_cancel.Cancelled();
}

void DirReadProgress::Update() {
    const bool first = ProgressDialog() == nullptr;
    Dialog& dialog = MakeDialog(35, 6);
    std::lock_guard<std::recursive_mutex> lock(dialog.Mutex());
    // The label is written once per dialog; the spinner and the count are rewritten on every
    // update.
    if (first) dialog.WriteText(4, 1, "Reading directory:", dialog.NormalColour());
    static constexpr char kSpinner[] = "-\\|/";
    const char spin[2] = {kSpinner[m_phase], 0};
    // Steps through the four spinner characters, one per Update.
    m_phase = (m_phase + 1) % 4;
    dialog.WriteText(23, 1, spin, dialog.NormalColour());
    std::string count = std::to_string(m_files.load(std::memory_order_relaxed));
    // Right-aligns the count in 12 columns: 345 becomes nine spaces followed by "345". Longer
    // counts are written whole.
    if (count.size() < 12) count.insert(0, 12 - count.size(), ' ');
    dialog.WriteText(4, 2, "Files: " + count, dialog.NormalColour());
}
