// The histories: commands typed on the command line, the twelve numbered
// field histories of the input fields, and the directories the panels
// visited. Commands and field texts persist in the history file ("ox.hst"
// beside the configuration file), one UTF-8 line each; a field line is
// "k" 0x19 "text". Lists are kept oldest first. Commands compare
// case-sensitively, field texts ignoring case, directories exactly.
// Invariant: no list holds two equal entries (by its own comparison).
#pragma once

#include "dialogs/field_history.h"
#include "foundation/estring.h"
#include "foundation/westring.h"

#include <array>
#include <cstdio>
#include <vector>

inline constexpr int kFieldHistoryCount = 12;
inline constexpr int kHistoryMaxLine = 4096;
inline constexpr wchar_t kFieldSeparator = 0x19;
inline constexpr int kDirectoryHistoryLimit = 200;
// The field histories of the panels' own input fields.
inline constexpr int kSelectGroupHistory = 4;
inline constexpr int kFilterHistory = 5;
// The file operations' fields: copy/move destination, make directory, the
// named delete.
inline constexpr int kCopyHistory = 6;
inline constexpr int kMakeDirectoryHistory = 7;
inline constexpr int kDeleteFileHistory = 8;

class CHistories {
public:
    // The history file; empty keeps everything in memory only.
    void SetFile(const Estring& path) { m_file = path; }
    const Estring& File() const { return m_file; }

    const std::vector<Westring>& Commands() const { return m_commands; }
    const std::vector<Westring>& Field(int k) const;
    const std::vector<Westring>& Directories() const { return m_directories; }

    // Leading white space dropped; an equal (case-sensitive) entry moves to
    // the end. With save, the line is appended to the file.
    void AddCommand(const Westring& text, bool save);
    // An entry equal ignoring case is replaced by text at the end; k outside
    // 0..11 is ignored.
    void AddField(const Westring& text, int k, bool save);
    // Removes command `index` here and from the file (the file is rewritten).
    [[nodiscard]] bool RemoveCommand(int index, int maxFieldHist);
    // A visited directory becomes the newest (kept to kDirectoryHistoryLimit).
    void AddDirectory(const Westring& path);

    // Reads the file (a missing one leaves the lists empty) in time linear
    // in its length. When a list is over its limit, the oldest commands go
    // and the file is rewritten. Returns true when the file was rewritten.
    bool Load(int maxHist, int maxFieldHist);
    // The reading part of Load, from an open stream (no trimming).
    void LoadFrom(std::FILE* file);
    // Writes all commands, then the newest maxFieldHist entries of each
    // field list, through a temporary file renamed over the old one.
    // Returns 0 or the errno value of the failure.
    [[nodiscard]] int Rewrite(int maxFieldHist) const;

    void Clear();

private:
    void AppendLine(const Estring& line) const;
    bool TrimAfterLoad(int maxHist, int maxFieldHist);

    Estring m_file;
    std::vector<Westring> m_commands;
    std::array<std::vector<Westring>, kFieldHistoryCount> m_fields;
    std::vector<Westring> m_directories;
};

// The process-wide histories.
CHistories& Histories();

// Field history k seen through the dialog toolkit's history hook, newest
// first, as a StringField shows it under Alt+Down.
class CFieldHistoryView : public IFieldHistory {
public:
    explicit CFieldHistoryView(int k) : m_k(k) {}
    int Count() const override;
    Westring Entry(int index) const override;

private:
    int m_k;
};
// The hook for field k (0..11), for handing to a StringField.
IFieldHistory* FieldHistory(int k);

// One line of the history file applied to the lists (not saved again).
void LoadHistoryLine(CHistories& histories, const Estring& utf8Line);

// A command as the history keeps it: leading white space dropped.
Westring WithoutLeadingSpace(const Westring& text);

// How a list tells two entries apart: commands exactly, field texts
// ignoring case (as Westring equality does).
enum class HistoryMatch { Exact, IgnoreCase };
// Drops every entry that has an equal one later in the list, keeping the
// order of the rest, in one pass. Returns the number of key comparisons it
// made (for tests: it stays near the list's length whatever the content).
size_t KeepNewestOnly(std::vector<Westring>& list, HistoryMatch match);
