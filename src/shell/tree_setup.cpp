/*
 * Serves the process-wide tree to the main loop. ShownTree runs a first-use check: when the data
 * file is absent, it scans once. Scan fills the tree under a small window with a cancel guard,
 * then saves. Save writes the data file unless it is already up to date. m_checked makes the
 * first-use check run at most once per CTreeSetup, and a scan also sets it.
 */
#include "shell/tree_setup.h"

#include "console/cancel_guard.h"
#include "console/colours.h"
#include "console/win.h"
#include "dialogs/message_box.h"
#include "foundation/options.h"
#include "panels/tree_file.h"
#include "panels/tree_scan.h"

#include <string>
#include <sys/stat.h>

namespace {

// The count is redrawn every so many directories: drawing each one would
// cost more than reading it.
constexpr int kRedrawEvery = 64;

} // namespace

CTreeSetup::CTreeSetup(CConsole& console) : m_console(console), m_link(TreeSet()) {}

CTree& CTreeSetup::Tree() {
    // The tree stored under a default-constructed key.
    return *TreeSet().TreeFor(TTreeKey{});
}

CTree& CTreeSetup::ShownTree() {
    if (!m_checked) {
        m_checked = true;
        struct stat st {};
        // A missing data file, seen as a failed stat, is what triggers the first scan.
        if (::stat(TreeDataPath().Text(), &st) != 0) Scan();
    }
    return Tree();
}

void CTreeSetup::Scan(const Estring& top, const std::function<void(int)>& observe) {
    // Set here too, so that a later ShownTree never starts another scan.
    m_checked = true;
    CTree& tree = Tree();
    {
        const uint8_t colour = ColourOf(ColourClass::Messages);
        // The window lives only in this block, so it is closed before Save can show an error.
        Win window(m_console, -1, -2, 36, 5, colour, colour);
        window.SetTitle(-1, " Scanning directories ");
        auto show = [&window, colour](int count) {
            const std::string text = "Directories: " + std::to_string(count);
            window.WriteText(2, 1, text, colour);
        };
        show(0);
        // Esc or the Break key stops the scan; what was found stays.
        CCancelGuard cancel(m_console);
        (void)ScanTree(
            tree, TTreeSettings::FromOptions(Options()),
            [&](int count) {
                // Only multiples of 64 are drawn. For example, after 130 directories the window
                // still shows 128, while `observe` sees every count.
                if (count % kRedrawEvery == 0) show(count);
                if (observe) observe(count);
            },
            cancel, top);
    }
    Save();
}

void CTreeSetup::Save() {
    CTree& tree = Tree();
    // Writing is skipped only when the tree is loaded, unmodified and its file exists. A missing
    // file is rewritten even from an unchanged tree.
    if (!tree.modified && tree.loaded) {
        struct stat st {};
        if (::stat(TreeDataPath().Text(), &st) == 0) return;
    }
    const int err = SaveTree(tree, TreeDataPath());
    // The failure is shown to the user and not returned.
    if (err != 0) MessageBox(Westring(kTreeWriteError), Westring(Estring::ErrorText(err).Text()));
}
