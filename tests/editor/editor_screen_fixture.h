// The editor on the headless console: a file written into a temporary
// directory, the editor opened on it, keys run until they are used up (the
// screen at that moment, message boxes and all, is kept) or the editor is
// left.
#pragma once

#include "console/colours.h"
#include "editor/editor.h"
#include "editor/file_status.h"
#include "editor_fixture.h"
#include "foundation/options.h"
#include "screen_kit.h"
#include "text/search_settings.h"
#include "text/syntax_definition.h"
#include "viewer/viewer_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class EditorScreen : public ::testing::Test {
protected:
    void SetUp() override {
        Options() = TOptions{};
        Colours() = kDefaultColours;
        ViewerSettings() = TViewerSettings{};
        SharedSearch() = TSearchSettings{};
        EditorGlobals() = TEditorGlobals{};
        FileStatuses().Clear();
        FileStatuses().SetFile("");
        SetSyntaxFilePath("");
    }
    void TearDown() override {
        m_editor.reset();
        FileStatuses().Clear();
        SetSyntaxFilePath("");
    }

    // Opens a file written with bytes (nullptr: a name that does not exist);
    // queued keys answer the questions of opening.
    bool Open(const std::string& name, const char* bytes, const std::string& keys = "",
              int columns = 80, int lines = 25) {
        m_editor.reset();
        m_screen = std::make_unique<THeadlessScreen>(columns, lines);
        m_path = bytes ? m_dir.Write(name, bytes) : m_dir.Path() + "/" + name;
        m_editor = std::make_unique<OXEditor>(m_screen->Console());
        m_screen->Keys(keys);
        m_starved.clear();
        try {
            return m_editor->Open(Westring(m_path.c_str()));
        } catch (const TKeysExhausted& e) {
            m_starved = e.what();
            return false;
        }
    }
    // Runs the key loop over the keys; true when the editor was left.
    bool Keys(const std::string& keys) {
        m_screen->Keys(keys);
        m_starved.clear();
        try {
            m_editor->Run();
            return true;
        } catch (const TKeysExhausted& e) {
            m_starved = e.what();
            return false;
        }
    }
    // What the screen showed when the keys ran out.
    bool Showed(const std::string& text) const { return m_starved.find(text) != std::string::npos; }
    std::string Row(int line) { return m_screen->RowTrimmed(line); }
    std::string Status() { return m_screen->Row(m_screen->Console().Lines() - 2); }
    // The status line after the name, without trailing blanks.
    std::string StatusTail() {
        std::string s = Status().substr(34);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    std::string File() const { return ReadWhole(m_path); }
    TTextPos Cursor() { return m_editor->Buffer().Cursor(); }
    int CursorSize() { return m_screen->Console().CursorSize(); }
    void Clipboard(const std::string& text) { m_screen->Frontend().SetClipboardText(text); }

    TEditorTempDir m_dir;
    std::unique_ptr<THeadlessScreen> m_screen;
    std::unique_ptr<OXEditor> m_editor;
    std::string m_path;
    std::string m_starved;
};
