/*
 * Keeps the in-memory histories and the single process-wide instance. Each add first removes an
 * earlier equal entry by that list's comparison, then appends, so lists stay oldest first without
 * duplicates. Commands and field texts can be appended to the history file as they are added,
 * while removing a command rewrites the whole file. CFieldHistoryView reads a field list through
 * Histories() in reverse, newest first.
 */
#include "panels/history.h"

#include "foundation/path_compare.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace {

// Commands are told apart exactly, unlike Westring's own equality.
bool SameCommand(const Westring& a, const Westring& b) {
    // Length first, then wmemcmp over every unit, so case differences and embedded NULs keep
    // entries apart: "ls" and "LS" are two commands.
    return a.Length() == b.Length() && std::wmemcmp(a.Text(), b.Text(), a.Length()) == 0;
}

// Static, so the reference Field returns for a k out of range stays valid.
const std::vector<Westring>& EmptyList() {
    static const std::vector<Westring> empty;
    return empty;
}

} // namespace

Westring WithoutLeadingSpace(const Westring& text) {
    int i = 0;
    while (i < text.Length() && std::iswspace(static_cast<wint_t>(text.At(i))))
        ++i;
    return i == 0 ? text : text.Mid(i, text.Length() - i);
}

const std::vector<Westring>& CHistories::Field(int k) const {
    if (k < 0 || k >= kFieldHistoryCount) return EmptyList();
    return m_fields[static_cast<size_t>(k)];
}

// Text that is all white space adds nothing; the trimmed command is what gets stored and saved.
void CHistories::AddCommand(const Westring& text, bool save) {
    const Westring command = WithoutLeadingSpace(text);
    if (command.IsEmpty()) return;
    std::erase_if(m_commands, [&](const Westring& e) { return SameCommand(e, command); });
    m_commands.push_back(command);
    if (save) AppendLine(command.ToUtf8());
}

// A saved line for k = 5 and "*.c" is "5", 0x19, "*.c".
void CHistories::AddField(const Westring& text, int k, bool save) {
    if (k < 0 || k >= kFieldHistoryCount || text.IsEmpty()) return;
    auto& list = m_fields[static_cast<size_t>(k)];
    // Westring equality ignores case, as field histories want.
    std::erase_if(list, [&](const Westring& e) { return e == text; });
    list.push_back(text);
    if (save) {
        Estring line = Estring::FromInteger(k);
        line += static_cast<char>(kFieldSeparator);
        line += text.ToUtf8();
        AppendLine(line);
    }
}

// index counts from the oldest. The command leaves memory even when the rewrite fails, and with no
// file set the removal alone counts as success.
bool CHistories::RemoveCommand(int index, int maxFieldHist) {
    if (index < 0 || index >= static_cast<int>(m_commands.size())) return false;
    m_commands.erase(m_commands.begin() + index);
    return m_file.IsEmpty() || Rewrite(maxFieldHist) == 0;
}

void CHistories::AddDirectory(const Westring& path) {
    if (path.IsEmpty()) return;
    std::erase_if(m_directories, [&](const Westring& e) { return PathsEqual(e, path); });
    m_directories.push_back(path);
    // The list grows by one per call, so dropping the single oldest entry keeps it at
    // kDirectoryHistoryLimit.
    if (m_directories.size() > static_cast<size_t>(kDirectoryHistoryLimit))
        m_directories.erase(m_directories.begin());
}

void CHistories::Clear() {
    m_commands.clear();
    for (auto& list : m_fields)
        list.clear();
    m_directories.clear();
}

CHistories& Histories() {
    static CHistories histories;
    return histories;
}

int CFieldHistoryView::Count() const {
    return static_cast<int>(Histories().Field(m_k).size());
}

Westring CFieldHistoryView::Entry(int index) const {
    const auto& list = Histories().Field(m_k);
    const int n = static_cast<int>(list.size());
    if (index < 0 || index >= n) return Westring();
    // Reversed: with three entries, index 0 gives list[2], the newest.
    return list[static_cast<size_t>(n - 1 - index)];
}

IFieldHistory* FieldHistory(int k) {
    static std::array<CFieldHistoryView, kFieldHistoryCount> views = [] {
        return std::array<CFieldHistoryView, kFieldHistoryCount>{
            CFieldHistoryView(0), CFieldHistoryView(1),  CFieldHistoryView(2),
            CFieldHistoryView(3), CFieldHistoryView(4),  CFieldHistoryView(5),
            CFieldHistoryView(6), CFieldHistoryView(7),  CFieldHistoryView(8),
            CFieldHistoryView(9), CFieldHistoryView(10), CFieldHistoryView(11)};
    }();
    if (k < 0 || k >= kFieldHistoryCount) return nullptr;
    return &views[static_cast<size_t>(k)];
}
