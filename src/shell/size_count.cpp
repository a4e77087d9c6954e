#include "shell/size_count.h"

#include "console/console.h"
#include "dialogs/path_shorten.h"
#include "foundation/text_convert.h"
#include "panels/dir_sizes.h"

namespace {

constexpr int kWidth = 50;
constexpr int kPathWidth = kWidth - 6;
// Right of "Calculating directory sizes:" ("12345 / 12345" fits).
constexpr int kCountWidth = 14;

} // namespace

CSizeCountProgress::CSizeCountProgress(int directories, TProgressTiming timing)
    : ProgressIndicatorThread(timing), m_total(directories),
      m_start(std::chrono::steady_clock::now()), m_quiet(timing.quiet) {
    BreakState idle = BreakState::Idle;
    m_armedBreak = BreakRequest().compare_exchange_strong(idle, BreakState::Armed);
    Start();
}

CSizeCountProgress::~CSizeCountProgress() {
    Stop();
    if (m_armedBreak) BreakRequest().store(BreakState::Idle);
}

void CSizeCountProgress::Measuring(const Westring& path, int index) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_path = ToU32(path);
    m_index = index;
}

bool CSizeCountProgress::StopRequested() {
    if (BreakRequest().load() == BreakState::Requested) return true;
    if (std::chrono::steady_clock::now() - m_start < m_quiet) return false;
    return Console().IsEscapePending();
}

void CSizeCountProgress::Update() {
    std::u32string path;
    int index;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        path = m_path;
        index = m_index;
    }
    const bool first = ProgressDialog() == nullptr;
    Dialog& dialog = MakeDialog(kWidth, 6);
    std::lock_guard<std::recursive_mutex> lock(dialog.Mutex());
    const uint8_t colour = dialog.NormalColour();
    if (first) dialog.WriteText(2, 1, "Calculating directory sizes:", colour);
    const std::string count = std::to_string(index + 1) + " / " + std::to_string(m_total);
    dialog.WriteText(kWidth - 4 - kCountWidth, 1, std::string(kCountWidth, ' '), colour);
    dialog.WriteText(kWidth - 4 - static_cast<int>(count.size()), 1, count, colour);
    std::u32string shown = ShortenPath(path, kPathWidth);
    shown.resize(static_cast<size_t>(kPathWidth), U' ');
    dialog.WriteWide(2, 2, shown, colour);
}

TSizeCountResult CountDirectorySizes(const std::vector<Westring>& paths, IPanelTreeLink& tree,
                                     TProgressTiming timing) {
    TSizeCountResult result;
    if (paths.empty()) return result;
    CSizeCountProgress progress(static_cast<int>(paths.size()), timing);
    auto stop = [&progress] { return progress.StopRequested(); };
    for (size_t i = 0; i < paths.size(); ++i) {
        if (stop()) {
            result.stopped = true;
            break;
        }
        progress.Measuring(paths[i], static_cast<int>(i));
        const int rc = MeasureDirectory(paths[i], tree, stop);
        if (rc == -1) {
            result.stopped = true;
            break;
        }
        if (rc == 0)
            ++result.measured;
        else
            ++result.unreadable;
    }
    return result;
}
