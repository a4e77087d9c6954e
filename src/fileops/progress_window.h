// The progress window of a copy or move command, drawn from its progress
// record by the progress thread: after a quiet second, every quarter of a
// second. Lines: "Copying" or "Moving", the source, "to", the destination,
// "(i of n)" when there are several, the bar and "Time: ... BPS: ... ETA:".
// Nothing is drawn while the record is paused (a question is open).
#pragma once

#include "dialogs/progress.h"
#include "fileops/copy_progress.h"

#include <string>

class CCopyProgressWindow : public ProgressIndicatorThread {
public:
    explicit CCopyProgressWindow(TCopyProgress& progress, TProgressTiming timing = {});
    ~CCopyProgressWindow() override;
    void Update() override;

    // The window's width for two names on a screen this wide.
    static int WidthFor(const std::u32string& source, const std::u32string& destination,
                        int columns);

private:
    void DrawTexts(Dialog& dialog);
    void DrawLine(Dialog& dialog, int line, const std::u32string& text);

    TCopyProgress& m_progress;
    int m_barLength = -1;
    std::string m_status;
};
