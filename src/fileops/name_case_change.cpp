/*
 * Computes new names and applies them on disk. CaseOfName runs the case rules over the UTF-8 text,
 * or over an escaped form when the bytes are not UTF-8. CNameCaseChanger renames each candidate
 * through RenameCase, with RetryLoop handling errors. Change and ChangeContents call each other
 * for directories and share the running count and the progress callback.
 */
#include "fileops/name_case_change.h"

#include "foundation/westring.h"

#include <cerrno>
#include <string>

namespace {

// Bytes that are not UTF-8 travel as U+DC80..U+DCFF: no letters, so the
// case rules pass them by, and they come back unchanged.
constexpr wchar_t kEscapedByte = 0xDC00;

std::wstring EscapedBytes(const std::string& name) {
    std::wstring wide;
    // Byte 0xE9 becomes U+DCE9; ASCII bytes stay as they are.
    for (unsigned char c : name)
        wide += c < 0x80 ? static_cast<wchar_t>(c) : static_cast<wchar_t>(kEscapedByte + c);
    return wide;
}

std::string UnescapedBytes(const std::wstring& wide) {
    std::string name;
    // Only U+DC80 and above turn back into a byte. The escaped characters are no letters, so the
    // round trip returns the original bytes with only ASCII letters changed.
    for (wchar_t c : wide)
        name += static_cast<char>(c >= kEscapedByte + 0x80 ? c - kEscapedByte : c);
    return name;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string TemporaryName(const std::string& from, int attempt) {
    return from + ".~case" + std::to_string(attempt);
}

} // namespace

std::string CaseOfName(const std::string& name, CaseMode nameMode, CaseMode extensionMode) {
    Westring wide;
    if (wide.FromUtf8(name.c_str(), static_cast<int>(name.size()))) {
        const std::wstring changed =
            ChangeNameCase(std::wstring(wide.Text()), nameMode, extensionMode);
        return Westring(changed.c_str()).ToUtf8().Text();
    }
    return UnescapedBytes(ChangeNameCase(EscapedBytes(name), nameMode, extensionMode));
}

int CNameCaseChanger::RenameCase(IFileChanges& fs, const std::string& from, const std::string& to) {
    const int err = fs.RenameNoReplace(from, to);
    if (err != EEXIST) return err;
    struct stat a {
    }, b{};
    // An EEXIST caused by a different file is returned as is. The step-aside path runs only when
    // both names Lstat to the same device and inode.
    if (fs.Lstat(from, a) != 0 || fs.Lstat(to, b) != 0 || !SameFile(a, b)) return EEXIST;
    // The new name reaches this very file: step aside to a free name first.
    std::string temp;
    int stepAside = EEXIST;
    // Tries ".~case0" to ".~case99" while each is taken; any other error stops the loop.
    for (int attempt = 0; attempt < 100 && stepAside == EEXIST; ++attempt) {
        temp = TemporaryName(from, attempt);
        stepAside = fs.RenameNoReplace(from, temp);
    }
    if (stepAside != 0) return stepAside;
    const int last = fs.RenameNoReplace(temp, to);
    if (last == 0) return 0;
    // Put it back; should even that fail, the file stays under temp.
    (void)fs.RenameNoReplace(temp, from);
    return last;
}

int CNameCaseChanger::Change(const std::string& directory, const std::string& name) {
    std::string path = JoinName(directory, name);
    struct stat st {};
    if (const int r = RetryLoop(
            m_ui, [&] { return m_fs.Lstat(path, st); }, path))
        return r;
    // Counted once Lstat succeeds, whether or not the entry is renamed.
    ++m_count;
    const bool isDirectory = S_ISDIR(st.st_mode);
    const bool candidate = isDirectory ? m_settings.directories : m_settings.files;
    int result = 0;
    if (candidate) {
        const std::string newName = CaseOfName(name, m_settings.name, m_settings.extension);
        if (newName != name) {
            const std::string newPath = JoinName(directory, newName);
            const int r = RetryLoop(
                m_ui, [&] { return RenameCase(m_fs, path, newPath); }, path, newPath);
            if (r < 0) return r;
            // After a rename, recursion continues under the new path. A skipped rename keeps the
            // old path and its positive code.
            if (r == 0) path = newPath;
            result = r;
        }
    }
    if (m_settings.recurse && isDirectory) {
        const int inner = ChangeContents(path);
        // Any non-zero code from inside the directory, positive ones included, replaces this
        // entry's own result.
        if (inner != 0) return inner;
    }
    return result;
}

int CNameCaseChanger::ChangeContents(const std::string& directory) {
    if (m_progress) m_progress(directory, m_count);
    std::vector<std::string> names;
    const int r = RetryLoop(
        m_ui, [&] { return m_fs.ListDirectory(directory, names); }, directory);
    if (r != 0) return r;
    int result = 0;
    for (const std::string& name : names) {
        // Cancellation is checked before each entry and returns -1. Later positive codes overwrite
        // earlier ones, so the directory reports its last skip.
        if (m_ui.CancelPending()) return -1;
        const int item = Change(directory, name);
        if (item < 0) return item;
        if (item > 0) result = item;
        if (m_progress) m_progress(directory, m_count);
    }
    return result;
}
