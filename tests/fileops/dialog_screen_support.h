// Screen tests of the file command dialogs: a headless screen, a panel over
// a temporary directory, tagging and cursor helpers, and a way to look at
// the screen while a dialog waits for keys (the dump is taken when the
// queued keys run out, then the next keys are queued).
#pragma once

#include "change_test_support.h"
#include "fileops/file_changes_ui.h"
#include "foundation/options.h"
#include "panels/panel.h"
#include "panels/selection.h"
#include "screen_kit.h"

#include <memory>
#include <string>
#include <vector>

class CQuietPanelEvents : public IPanelEvents {
public:
    void ShowMessage(const Westring&) override {}
};

class FileDialogScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = Options();
        setenv("HOME", m_dir.Path().c_str(), 1);
        Options().Confirmations = 0;
    }
    void TearDown() override { Options() = m_saved; }

    void ReadPanel() {
        m_panel.SetEvents(&m_events);
        m_panel.Reread(Westring(m_dir.Path().c_str()));
    }
    void CursorOn(const wchar_t* name) {
        const int i = m_panel.IndexOf(name);
        ASSERT_GE(i, 0);
        m_panel.SetCursor(i);
    }
    void Tag(std::initializer_list<const wchar_t*> names) {
        TTagTotals totals{m_panel.TaggedCount(), m_panel.TaggedSize()};
        for (const wchar_t* n : names) {
            const int i = m_panel.IndexOf(n);
            ASSERT_GE(i, 0);
            (void)TagEntry(*m_panel.At(i), TagMode::Tag, totals);
        }
        m_panel.SetTagTotals(totals.count, totals.size);
    }

    // Queues `first`; when those keys are used up, keeps the screen in
    // m_seen and queues `then`. Running out again fails the test.
    void Script(std::string first, std::string then) {
        m_screen.Keys(first);
        auto rest = std::make_shared<std::string>(std::move(then));
        auto used = std::make_shared<bool>(false);
        m_screen.Console().SetStarvationHandler([this, rest, used] {
            if (*used) throw TKeysExhausted("the dialog waited for more keys:\n" + m_screen.Dump());
            *used = true;
            m_seen = m_screen.Dump();
            m_seenRows.clear();
            for (int line = 0; line < m_screen.Console().Lines(); ++line)
                m_seenRows.push_back(m_screen.RowTrimmed(line));
            m_screen.Keys(*rest);
        });
    }
    bool Seen(const std::string& text) const { return m_seen.find(text) != std::string::npos; }

    THeadlessScreen m_screen;
    CTempDir m_dir;
    CQuietPanelEvents m_events;
    CPanel m_panel{PanelSide::Left};
    CDialogChangeUi m_ui;
    std::string m_seen;
    std::vector<std::string> m_seenRows;
    TOptions m_saved;
};
