/*
 * Loads, starts, reloads, saves and remembers one file open in the editor. Load and Reload fill
 * the buffer through LoadTextFile and then refresh the stamp, undecodable count and read-only flag
 * from the file system. Load then passes the encoding actually used to Restore, which brings back
 * view, cursor, bookmarks and, when the file is unchanged, the undo history from the status
 * record. Remember writes that record back, and Save runs the questions through IEditorQuestions
 * before calling RewriteFile with the buffer's encoder. m_stamp links these steps: the next Save
 * compares it against the file on disk, and Restore compares it against the record.
 */
#include "editor/editor_document.h"

#include "editor/file_status.h"
#include "editor/text_load.h"
#include "editor/text_save.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// A path that cannot be stat'ed counts as not read-only, so a file that does not exist yet can be
// saved. Otherwise the file is read-only when the owner write bit is clear or access() denies
// writing.
bool IsReadOnlyFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    return (st.st_mode & S_IWUSR) == 0 || access(path.c_str(), W_OK) != 0;
}

// Only a change of encoding sets m_formatChanged, which keeps Modified() true until a Save or load
// clears it, even with no edits.
void CEditorDocument::SetSaveEncoding(const TTextEncoding& encoding) {
    if (encoding == m_buffer.Encoding()) return;
    m_buffer.SetEncoding(encoding);
    m_formatChanged = true;
}

// On a load error the name, stamp and flags are left as they were and the errno is returned.
int CEditorDocument::Load(const Westring& name, const TTextEncoding& wanted) {
    TTextEncoding encoding = wanted;
    // Status records are keyed by the UTF-8 form of the name, the same key Restore and Remember
    // use through Path().
    const TFileStatus* record = FileStatuses().Find(name.ToUtf8().Text());
    // Only Detect defers to the record; an explicit encoding from the caller always wins.
    if (encoding.format == TextFormat::Detect && record) encoding = record->encoding;
    TLoadInfo info;
    const int err = LoadTextFile(name, encoding, m_buffer, info);
    if (err != 0) return err;
    m_name = name;
    m_formatChanged = false;
    m_stamp = info.stamp;
    m_undecodable = info.undecodableLines;
    m_readOnly = IsReadOnlyFile(Path());
    // info.encoding is the encoding the file was really read in, which Restore needs to decide
    // whether the stored history still fits.
    Restore(info.encoding);
    return 0;
}

void CEditorDocument::StartNew(const Westring& name, const TTextEncoding& wanted) {
    m_buffer.Reset();
    TTextEncoding encoding = wanted;
    // A new file cannot be saved in Detect, so it becomes UTF-8.
    if (encoding.format == TextFormat::Detect) encoding = TTextEncoding{TextFormat::Utf8, 0, false};
    m_buffer.SetEncoding(encoding);
    m_name = name;
    m_formatChanged = false;
    // The stamp is reset, so Save sees a file that appears on disk meanwhile as changed by someone
    // else and asks.
    m_stamp = TFileStamp{};
    m_undecodable = 0;
    m_readOnly = false;
}

int CEditorDocument::Reload(const TTextEncoding& encoding) {
    TLoadInfo info;
    // View and cursor are taken before LoadTextFile refills the buffer and are put back
    // afterwards, so the screen stays where it was.
    const TEditorView view = m_buffer.View();
    const TTextPos cursor = m_buffer.Cursor();
    const int err = LoadTextFile(m_name, encoding, m_buffer, info);
    if (err != 0) return err;
    m_stamp = info.stamp;
    m_formatChanged = false;
    m_undecodable = info.undecodableLines;
    m_readOnly = IsReadOnlyFile(Path());
    m_buffer.View() = view;
    m_buffer.SetCursor(cursor);
    return 0;
}

// Bookmarks are always restored; the rest of the snapshot, undo and redo included, is used only
// for the same text.
void CEditorDocument::Restore(const TTextEncoding& loadedIn) {
    const TFileStatus* record = FileStatuses().Find(Path());
    if (!record) return;
    // A history belongs to the text it was made on: only when the file is
    // still the one the record saw, and was read in the same encoding.
    const bool sameText =
        record->hasHistory && record->stamp.SameAs(m_stamp) && record->encoding == loadedIn;
    OXEditorBuffer::TSnapshot snapshot;
    snapshot.bookmarks = record->history.bookmarks;
    if (sameText) snapshot = record->history;
    m_buffer.Restore(snapshot);
    TEditorView& view = m_buffer.View();
    // The top line is clamped into the text: a record with topLine 500 on a 120-line file gives
    // 119.
    view.topLine = std::clamp(record->topLine, 0, m_buffer.LineCount() - 1);
    view.cursorRow = std::max(0, record->cursorRow);
    view.leftColumn = std::max(0, record->leftColumn);
    // The cursor line is rebuilt as topLine plus cursorRow, the reverse of what Remember stores.
    m_buffer.SetCursor(TTextPos{record->topLine + record->cursorRow, record->cursorIndex});
}

// A buffer with no name has no status record.
void CEditorDocument::Remember() {
    if (m_name.IsEmpty()) return;
    TFileStatus record;
    record.name = Path();
    // Where the user was, before any change is taken back below.
    const TEditorView& view = m_buffer.View();
    record.topLine = view.topLine;
    record.cursorRow = std::max(0, m_buffer.Cursor().line - view.topLine);
    record.cursorIndex = m_buffer.Cursor().index;
    record.leftColumn = view.leftColumn;
    record.encoding = m_buffer.Encoding();
    record.stamp = m_stamp;
    // ReturnToSavedState changes the buffer; when it cannot reach the saved text, or no file
    // exists on disk, the record keeps no undo or redo history.
    const bool matches = !m_buffer.Modified() || m_buffer.ReturnToSavedState();
    record.hasHistory = matches && m_stamp.exists;
    record.history = m_buffer.Snapshot();
    if (!record.hasHistory) {
        record.history.undo.clear();
        record.history.redo.clear();
    }
    FileStatuses().Store(std::move(record));
}

// The order is fixed: commit the line, ask every question, clear the read-only bit, call
// BeforeWrite, write, then update the state. A result with saved false and failedAt None means the
// user declined a question.
TSaveResult CEditorDocument::Save(IEditorQuestions& questions, const Westring* newName,
                                  IRewriteCalls* calls) {
    TSaveResult result;
    // Save As under the current name counts as a plain save, so the changed-on-disk check still
    // applies.
    const bool rename = newName && !(*newName == m_name);
    const Westring& name = rename ? *newName : m_name;
    const std::string path = name.ToUtf8().Text();
    m_buffer.CommitCurrentLine();
    const TFileStamp now = StampOf(path);
    // The stamp is read after CommitCurrentLine and before any question, and the questions compare
    // it with m_stamp.
    if (rename && now.exists && !questions.OverwriteOther(name)) return result;
    const bool readOnly = now.exists && IsReadOnlyFile(path);
    if (readOnly && !questions.OverrideReadOnly()) return result;
    // Someone else wrote the file (or made it, when it was new here).
    if (!rename && now.exists && !now.SameAs(m_stamp) && !questions.OverwriteChanged())
        return result;
    // The read-only mark goes only once the save is certain to be tried.
    if (readOnly && chmod(path.c_str(), (now.mode & 07777) | S_IWUSR) != 0) {
        // The chmod above keeps the file's permission bits (mode & 07777) and adds only the owner
        // write bit; its errno is reported as ClearReadOnly.
        result.error = errno;
        result.failedAt = SaveStep::ClearReadOnly;
        return result;
    }
    // The editor puts up its "Saving File" box here; the caller removes it once Save returns.
    questions.BeforeWrite();
    // RewriteFile pulls the text through the callback, which encodes the buffer in its current
    // encoding; calls is passed through unchanged.
    const TRewriteResult written = RewriteFile(
        path, [this](const TWritePiece& write) { return EncodeBufferPieces(m_buffer, write); },
        calls);
    if (written.error != 0) {
        // The file stays as it was, its read-only mark included.
        if (readOnly) (void)chmod(path.c_str(), now.mode & 07777);
        result.error = written.error;
        result.failedAt = SaveStep::Write;
        return result;
    }
    if (rename) m_name = name;
    // The stamp of the file just written becomes the base for the next changed-by-someone-else
    // check.
    m_stamp = StampOf(path);
    // The file is now writable, either because it already was or because chmod made it so.
    m_readOnly = false;
    m_formatChanged = false;
    m_buffer.MarkSaved();
    result.saved = true;
    return result;
}
