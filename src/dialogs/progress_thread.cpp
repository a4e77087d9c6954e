#include "dialogs/progress.h"

#include "console/console.h"
#include "dialogs/dialog_colours.h"

void CStopSignal::Set() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
    }
    m_cond.notify_all();
}

bool CStopSignal::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cond.wait_for(lock, timeout, [this] { return m_set; });
}

ProgressIndicatorThread::ProgressIndicatorThread(TProgressTiming timing) : m_timing(timing) {}

ProgressIndicatorThread::~ProgressIndicatorThread() {
    Stop();
}

void ProgressIndicatorThread::Start() {
    m_worker = std::thread([this] { Work(); });
}

void ProgressIndicatorThread::Stop() {
    m_stop.Set();
    if (m_worker.joinable()) m_worker.join();
    m_dialog.reset();
}

void ProgressIndicatorThread::Work() {
    if (m_stop.WaitFor(m_timing.quiet)) return; // short operations show nothing
    do {
        Update();
    } while (!m_stop.WaitFor(m_timing.refresh));
}

Dialog& ProgressIndicatorThread::MakeDialog(int width, int height) {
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
    Start();
}

FileReadProgress::~FileReadProgress() {
    Stop();
}

void FileReadProgress::Update() {
    const bool first = ProgressDialog() == nullptr;
    Dialog& dialog = MakeDialog(40, 5);
    std::lock_guard<std::recursive_mutex> lock(dialog.Mutex());
    if (first) {
        dialog.SetTitleWide(0, m_title);
        dialog.Add<ProgressIndicator>(1, 2, 36, &m_fraction);
        dialog.DrawAll();
    }
    const uint64_t total = m_total.load(std::memory_order_relaxed);
    if (total > 0) {
        m_fraction =
            static_cast<float>(static_cast<double>(m_done.load(std::memory_order_relaxed)) /
                               static_cast<double>(total));
        dialog.DrawAll();
    }
}

DirReadProgress::DirReadProgress(TProgressTiming timing) : ProgressIndicatorThread(timing) {
    BreakState idle = BreakState::Idle;
    m_armedBreak = BreakRequest().compare_exchange_strong(idle, BreakState::Armed);
    Start();
}

DirReadProgress::~DirReadProgress() {
    Stop();
    if (m_armedBreak) BreakRequest().store(BreakState::Idle);
}

bool DirReadProgress::Report(int64_t files) {
    m_files.store(files, std::memory_order_relaxed);
    if (BreakRequest().load() == BreakState::Requested) return true;
    return Console().IsEscapePending();
}

void DirReadProgress::Update() {
    const bool first = ProgressDialog() == nullptr;
    Dialog& dialog = MakeDialog(35, 6);
    std::lock_guard<std::recursive_mutex> lock(dialog.Mutex());
    if (first) dialog.WriteText(4, 1, "Reading directory:", dialog.NormalColour());
    static constexpr char kSpinner[] = "-\\|/";
    const char spin[2] = {kSpinner[m_phase], 0};
    m_phase = (m_phase + 1) % 4;
    dialog.WriteText(23, 1, spin, dialog.NormalColour());
    std::string count = std::to_string(m_files.load(std::memory_order_relaxed));
    if (count.size() < 12) count.insert(0, 12 - count.size(), ' ');
    dialog.WriteText(4, 2, "Files: " + count, dialog.NormalColour());
}
