/*
 * Draws the copy progress window from a progress thread, which the constructor starts and the
 * destructor stops. Each Update takes the record's draw mutex, then the dialog's, and redraws only
 * what changed since the previous call. The dialog is made on the first update that is not paused,
 * sized from the shortened source and destination.
 */
#include "fileops/progress_window.h"

#include "console/console.h"
#include "dialogs/path_shorten.h"
#include "dialogs/wide_text.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kHeight = 9;

std::u32string Shortened(const Westring& path, int columns) {
    // Paths get the console width less ten columns, but never fewer than ten.
    return ShortenPath(ToU32(path), std::max(10, columns - 10));
}

} // namespace

CCopyProgressWindow::CCopyProgressWindow(TCopyProgress& progress, TProgressTiming timing)
    : ProgressIndicatorThread(timing), m_progress(progress) {
    Start();
}

CCopyProgressWindow::~CCopyProgressWindow() {
    Stop();
}

int CCopyProgressWindow::WidthFor(const std::u32string& source, const std::u32string& destination,
                                  int columns) {
    int width = std::max<int>(44, static_cast<int>(std::max(source.size(), destination.size())));
    // The width is at least 44 and rounded up to even. A 51-character path gives 52; adding 2
    // gives 54, which is capped at the console width less two but never below 46.
    width += width % 2;
    return std::min(width + 2, std::max(46, columns - 2));
}

void CCopyProgressWindow::DrawLine(Dialog& dialog, int line, const std::u32string& text) {
    const int interior = dialog.InteriorWidth();
    std::u32string shown = ShortenPath(text, interior);
    std::u32string row(static_cast<size_t>(interior), U' ');
    // Centred: with 50 interior columns and a 20-character text, the text starts at column 15.
    row.replace(static_cast<size_t>((interior - static_cast<int>(shown.size())) / 2), shown.size(),
                shown);
    dialog.WriteWide(0, line, row, dialog.NormalColour());
}

void CCopyProgressWindow::DrawTexts(Dialog& dialog) {
    const TProgressTexts& t = m_progress.TextsLocked();
    const int columns = Console().Columns();
    DrawLine(dialog, 0, ToU32(t.verb));
    DrawLine(dialog, 1, Shortened(t.source, columns));
    DrawLine(dialog, 2, U"to");
    DrawLine(dialog, 3, Shortened(t.destination, columns));
    std::u32string count;
    // The "(i of n)" line appears only for more than one item; otherwise an empty row clears it.
    if (t.count > 1) {
        char text[48];
        std::snprintf(text, sizeof text, "(%d of %d)", t.index, t.count);
        count = ToU32(Westring(text));
    }
    DrawLine(dialog, 4, count);
}

void CCopyProgressWindow::Update() {
    std::lock_guard<std::mutex> record(m_progress.DrawMutex());
    // While the record is paused nothing is drawn, not even the first dialog.
    if (m_progress.PausedLocked()) return;
    const bool first = ProgressDialog() == nullptr;
    if (first) {
        const TProgressTexts& t = m_progress.TextsLocked();
        const int columns = Console().Columns();
        MakeDialog(
            WidthFor(Shortened(t.source, columns), Shortened(t.destination, columns), columns),
            kHeight);
    }
    Dialog& dialog = *ProgressDialog();
    std::lock_guard<std::recursive_mutex> lock(dialog.Mutex());
    // Texts change with each file; the record says when.
    if (m_progress.TakeChanged() || first) DrawTexts(dialog);
    const int width = dialog.Right() - dialog.Left() + 1 - 3;
    const int length = ProgressBarLength(m_progress.Done(), m_progress.Total(), width);
    // The bar and the status line are redrawn only when their length or text differs from the last
    // drawing, or on the first update.
    if (length != m_barLength || first) {
        m_barLength = length;
        std::u32string bar(static_cast<size_t>(length), U'\u2588');
        bar.append(static_cast<size_t>(width - length), U'\u2591');
        dialog.WriteWide(0, 5, bar, dialog.NormalColour());
    }
    const std::string status =
        ProgressStatusLine(m_progress.ElapsedLocked(), m_progress.Done(), m_progress.Total());
    if (status != m_status || first) {
        m_status = status;
        DrawLine(dialog, 6, ToU32(Westring(status.c_str())));
    }
}
