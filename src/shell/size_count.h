// Calculating directory sizes (Ctrl+Q): each directory of a list is measured
// for the directory tree, one after the other, while a progress window
// (after the quiet second) shows the directory being measured. Esc, looked
// for once the quiet second is over so that quick counts leave type-ahead
// alone, and the Break key stop the count; directories measured until then
// keep their sizes. A directory that cannot be read stays unknown, silently:
// one message per unreadable directory would bury the screen.
#pragma once

#include "dialogs/progress.h"
#include "foundation/westring.h"
#include "panels/panel_hooks.h"

#include <mutex>
#include <string>
#include <vector>

class CSizeCountProgress : public ProgressIndicatorThread {
public:
    explicit CSizeCountProgress(int directories, TProgressTiming timing = {});
    ~CSizeCountProgress() override;
    CSizeCountProgress(const CSizeCountProgress&) = delete;
    CSizeCountProgress& operator=(const CSizeCountProgress&) = delete;
    void Update() override;

    // The directory now being measured (the index-th of the list, from 0).
    void Measuring(const Westring& path, int index);
    // Esc once the quiet period is over, or the Break key.
    ICancelCheck& Cancel() { return m_cancel; }

private:
    std::mutex m_mutex; // guards m_path and m_index against the worker
    std::u32string m_path;
    int m_index = 0;
    const int m_total;
    CCancelGuard m_cancel;
};

struct TSizeCountResult {
    int measured = 0;
    int unreadable = 0;
    bool stopped = false;
};

// Measures every directory of `paths` for `tree`, in order.
TSizeCountResult CountDirectorySizes(const std::vector<Westring>& paths, IPanelTreeLink& tree,
                                     TProgressTiming timing = {});
