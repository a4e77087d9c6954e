// One file open in the editor: its name, the buffer, the stamp of the file
// as loaded or last saved, and the rules of loading and saving. Questions
// the rules raise (a read-only file, a file changed by someone else) go
// through IEditorQuestions, so the rules run in tests without a screen.
// Opening a file that has a status record restores it; Remember stores the
// record when the editor leaves.
#pragma once

#include "editor/editor_buffer.h"
#include "editor/file_rewrite.h"
#include "editor/file_stamp.h"
#include "foundation/westring.h"
#include "text/text_format.h"

#include <string>

class IEditorQuestions {
public:
    virtual ~IEditorQuestions() = default;
    // "File is Read Only, override?"
    virtual bool OverrideReadOnly() = 0;
    // "File has been modified since it was loaded. Overwrite anyway?"
    virtual bool OverwriteChanged() = 0;
    // Save As onto another file that exists.
    virtual bool OverwriteOther(const Westring& name) = 0;
    // Everything is answered; the file is written now.
    virtual void BeforeWrite() {}
};

enum class SaveStep { None, ClearReadOnly, Write };

struct TSaveResult {
    bool saved = false;
    int error = 0;                      // errno of the failure
    SaveStep failedAt = SaveStep::None; // None with saved false: the user said no
};

class CEditorDocument {
public:
    CEditorDocument() = default;

    OXEditorBuffer& Buffer() { return m_buffer; }
    const OXEditorBuffer& Buffer() const { return m_buffer; }
    const Westring& Name() const { return m_name; }
    std::string Path() const { return m_name.ToUtf8().Text(); }
    const TFileStamp& Stamp() const { return m_stamp; }
    // Lines that held bytes the encoding could not decode.
    int UndecodableLines() const { return m_undecodable; }
    bool ReadOnly() const { return m_readOnly; }
    // Changes not yet in the file: edits, or a new encoding to save in.
    bool Modified() const { return m_buffer.Modified() || m_formatChanged; }
    // The encoding the text is to be saved in (nothing is read again).
    void SetSaveEncoding(const TTextEncoding& encoding);

    // Reads the file in wanted (Detect: the encoding of its status record,
    // else detected); 0 or errno. A status record is restored.
    [[nodiscard]] int Load(const Westring& name, const TTextEncoding& wanted);
    // A file that does not exist yet: an empty buffer under its name.
    void StartNew(const Westring& name, const TTextEncoding& wanted);
    // The same file again in another encoding (changes are lost).
    [[nodiscard]] int Reload(const TTextEncoding& encoding);

    // Asks questions.BeforeWrite once the questions are answered.
    // Saves under the current name, or under newName (which then becomes
    // the name). Asks through questions where the rules say so.
    TSaveResult Save(IEditorQuestions& questions, const Westring* newName = nullptr,
                     IRewriteCalls* calls = nullptr);

    // Stores the file's status record (view and history as they stand; a
    // buffer with unsaved changes is first taken back to the saved text,
    // so the history matches the file).
    void Remember();

private:
    void Restore(const TTextEncoding& wanted);

    OXEditorBuffer m_buffer;
    Westring m_name;
    TFileStamp m_stamp;
    int m_undecodable = 0;
    bool m_readOnly = false;
    bool m_formatChanged = false;
};

// Whether the file is read-only for the user: no write permission bit for
// its owner, or no write access.
bool IsReadOnlyFile(const std::string& path);
