// The file status store: for each file edited in this run (keyed by its
// name, compared exactly), what leaving the editor left behind, so that
// opening the file again brings back the cursor, the view, the bookmarks,
// the encoding and the undo and redo history. The undo history is kept in
// memory only, and only while the file on disk is the one it belongs to
// (the stamp taken when the record was stored must still match). The
// positions are also kept in a small file between runs, most recently
// used last, at most kStatusFileRecords of them; that file never holds
// text, only numbers and names.
#pragma once

#include "editor/editor_buffer.h"
#include "editor/file_stamp.h"
#include "foundation/sorted_collection.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TFileStatus {
    std::string name;                  // UTF-8
    OXEditorBuffer::TSnapshot history; // undo, redo, bookmarks
    bool hasHistory = false;           // false for records read from the file
    int topLine = 0;
    int cursorRow = 0;
    int cursorIndex = 0;
    int leftColumn = 0;
    TTextEncoding encoding{TextFormat::Utf8, 0, false};
    TFileStamp stamp;  // the file as it was when the record was stored
    uint64_t used = 0; // larger: used more recently
};

inline constexpr int kStatusFileRecords = 500;

class FileStatusStore {
public:
    FileStatusStore();
    ~FileStatusStore();
    FileStatusStore(const FileStatusStore&) = delete;
    FileStatusStore& operator=(const FileStatusStore&) = delete;

    // The record of a file, null when there is none.
    const TFileStatus* Find(const std::string& name) const;
    // Creates or replaces the record of record.name.
    void Store(TFileStatus record);
    void Remove(const std::string& name);
    int Count() const;
    void Clear();

    // The file the positions are kept in between runs (empty: none).
    void SetFile(std::string path) { m_file = std::move(path); }
    const std::string& File() const { return m_file; }
    // Reads the file (records already here win); a missing or damaged file
    // reads as what could be understood of it.
    void Load();
    // Writes the newest kStatusFileRecords records; 0 or errno.
    [[nodiscard]] int Save() const;

    // The file's text and back.
    std::string Format() const;
    // Every well-formed record line of text; the rest is skipped.
    static std::vector<TFileStatus> Parse(std::string_view text);

private:
    class CRecords;
    CRecords* m_records;
    uint64_t m_clock = 0;
    std::string m_file;
};

// The store shared by every editor of the run.
FileStatusStore& FileStatuses();
