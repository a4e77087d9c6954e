// Edit scripts for the buffer tests: a line of words, each one command on
// a buffer and its edit commands, so a table row reads like what a user
// did. Words:
//   type:TEXT   typed character by character ('_' stands for a blank)
//   enter back del openbelow delline wordleft-del wordright-del
//   at:L,I      the cursor to line L, index I
//   undo redo save
//   over auto   overstrike / auto indent on
//   bm:K@L,I    bookmark K at line L, index I
//   mark:L,I-L,I  stream block;  col:L,C-L,C  column block
//   cut paste:TEXT (\n written as '|') colpaste:TEXT shift+ shift-
#pragma once

#include "editor/edit_commands.h"
#include "editor/editor_buffer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

inline std::u32string U32(const std::string& s) {
    return std::u32string(s.begin(), s.end());
}
inline std::string Narrow(std::u32string_view s) {
    std::string out;
    for (char32_t c : s)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// The buffer's text, lines joined by '\n'.
inline std::string BufferText(const OXEditorBuffer& b) {
    return Narrow(b.GetText(TTextPos{0, 0}, b.EndOfText()));
}

// Fills the buffer with text (lines split at '\n', each ended by LF but
// the last).
inline void SetText(OXEditorBuffer& b, const std::string& text) {
    b.Reset();
    OXEditorLineStore& store = b.Store();
    store.Clear();
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        const std::string line = text.substr(start, nl == std::string::npos ? nl : nl - start);
        (void)store.Append(U32(line), nl == std::string::npos ? LineEnd::None : LineEnd::Lf);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    b.SetFileLineEnd(LineEnd::Lf);
    b.LoadFinished();
    b.MarkSaved();
}

struct TScriptRunner {
    explicit TScriptRunner(OXEditorBuffer& b) : buffer(b) {}
    OXEditorBuffer& buffer;
    TEditSettings settings;
    CEditCommands edits{buffer, settings};
    std::u32string clip;

    static TTextPos Pos(const std::string& s) {
        TTextPos p;
        std::sscanf(s.c_str(), "%d,%d", &p.line, &p.index);
        return p;
    }
    static std::u32string Text(std::string s) {
        for (char& c : s) {
            if (c == '_') c = ' ';
            if (c == '|') c = '\n';
        }
        return U32(s);
    }

    void Run(const std::string& script) {
        std::istringstream in(script);
        std::string word;
        while (in >> word) {
            const size_t colon = word.find(':');
            const std::string op = word.substr(0, colon);
            const std::string arg = colon == std::string::npos ? "" : word.substr(colon + 1);
            if (op == "type") {
                for (char32_t c : Text(arg))
                    edits.Type(c);
            } else if (op == "enter") {
                edits.Enter();
            } else if (op == "openbelow") {
                edits.OpenLineBelow();
            } else if (op == "back") {
                edits.Backspace();
            } else if (op == "del") {
                edits.Delete();
            } else if (op == "delline") {
                edits.DeleteLine();
            } else if (op == "wordleft-del") {
                edits.DeleteWordLeft();
            } else if (op == "wordright-del") {
                edits.DeleteWordRight();
            } else if (op == "at") {
                buffer.SetCursor(Pos(arg));
                buffer.BreakUndoGroup();
            } else if (op == "undo") {
                buffer.Undo();
            } else if (op == "redo") {
                buffer.Redo();
            } else if (op == "save") {
                buffer.MarkSaved();
            } else if (op == "over") {
                settings.overstrike = true;
            } else if (op == "auto") {
                settings.autoIndent = true;
            } else if (op == "bm") {
                const int k = arg[0] - '0';
                const TTextPos p = Pos(arg.substr(2));
                buffer.SetBookmark(k, TBookmark{p.line, p.index});
            } else if (op == "mark" || op == "col") {
                const size_t dash = arg.find('-');
                buffer.Block() =
                    TBlock{Pos(arg.substr(0, dash)), Pos(arg.substr(dash + 1)), true, op == "col"};
            } else if (op == "cut") {
                clip = edits.BlockText();
                edits.DeleteBlock();
            } else if (op == "paste") {
                edits.Paste(Text(arg), false);
            } else if (op == "colpaste") {
                edits.Paste(Text(arg), true);
            } else if (op == "shift+") {
                edits.ShiftLines(1);
            } else if (op == "shift-") {
                edits.ShiftLines(-1);
            } else {
                ADD_FAILURE() << "unknown script word " << word;
            }
        }
    }
};

inline std::string BookmarkText(const OXEditorBuffer& b) {
    std::string out;
    for (int k = 0; k < kBookmarkCount; ++k) {
        const TBookmark& m = b.Bookmarks()[static_cast<size_t>(k)];
        if (!m.IsSet()) continue;
        if (!out.empty()) out += " ";
        out += std::to_string(k) + "@" + std::to_string(m.line) + "," + std::to_string(m.column);
    }
    return out;
}
