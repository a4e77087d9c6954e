/*
 * Measures directory sizes one after another on the caller's thread while a progress-indicator
 * thread draws a small window. CountDirectorySizes hands the current path and index to the
 * progress object through Measuring, under m_mutex. Update, run by the indicator, copies them out
 * under the same lock before drawing. The progress object's cancel guard goes to every
 * measurement, so a stop inside a directory and a stop between directories both end the loop with
 * `stopped` set.
 */
#include "shell/size_count.h"

#include "console/console.h"
#include "dialogs/path_shorten.h"
#include "foundation/text_convert.h"
#include "panels/dir_sizes.h"

namespace {

constexpr int kWidth = 50;
// The path is written from column 2 and padded to this width, so it fills columns 2 to 45 of the
// 50.
constexpr int kPathWidth = kWidth - 6;
// Right of "Calculating directory sizes:" ("12345 / 12345" fits).
constexpr int kCountWidth = 14;

} // namespace

CSizeCountProgress::CSizeCountProgress(int directories, TProgressTiming timing)
    : ProgressIndicatorThread(timing), m_total(directories),
      m_cancel(Console(), [this] { return QuietPeriodOver(); }) {
    // The indicator thread runs from here until Stop in the destructor body, which runs before the
    // members it reads (m_mutex, m_path) are destroyed.
    Start();
}

CSizeCountProgress::~CSizeCountProgress() {
    Stop();
}

void CSizeCountProgress::Measuring(const Westring& path, int index) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_path = ToU32(path);
    m_index = index;
}

void CSizeCountProgress::Update() {
    std::u32string path;
    int index;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        path = m_path;
        index = m_index;
    }
    // The title is written only on the first update, when MakeDialog has not yet created the
    // dialog.
    const bool first = ProgressDialog() == nullptr;
    Dialog& dialog = MakeDialog(kWidth, 6);
    std::lock_guard<std::recursive_mutex> lock(dialog.Mutex());
    const uint8_t colour = dialog.NormalColour();
    if (first) dialog.WriteText(2, 1, "Calculating directory sizes:", colour);
    const std::string count = std::to_string(index + 1) + " / " + std::to_string(m_total);
    // The whole count field is blanked before the right-aligned count is written. For example,
    // with m_total 120 and index 8, "9 / 120" is 7 characters and starts at column 50 - 4 - 7 =
    // 39.
    dialog.WriteText(kWidth - 4 - kCountWidth, 1, std::string(kCountWidth, ' '), colour);
    dialog.WriteText(kWidth - 4 - static_cast<int>(count.size()), 1, count, colour);
    std::u32string shown = ShortenPath(path, kPathWidth);
    // Padding with spaces overwrites the tail of a longer path shown by an earlier update.
    shown.resize(static_cast<size_t>(kPathWidth), U' ');
    dialog.WriteWide(2, 2, shown, colour);
}

TSizeCountResult CountDirectorySizes(const std::vector<Westring>& paths, IPanelTreeLink& tree,
                                     TProgressTiming timing) {
    TSizeCountResult result;
    // An empty list returns all zeros without starting the progress thread.
    if (paths.empty()) return result;
    CSizeCountProgress progress(static_cast<int>(paths.size()), timing);
    ICancelCheck& cancel = progress.Cancel();
    for (size_t i = 0; i < paths.size(); ++i) {
        if (cancel.Cancelled()) {
            result.stopped = true;
            break;
        }
        progress.Measuring(paths[i], static_cast<int>(i));
        // -1 means the measurement was stopped, 0 means measured, and any other value counts as
        // unreadable.
        const int rc = MeasureDirectory(paths[i], tree, cancel);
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
