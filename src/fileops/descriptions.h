// The "descript.ion" files that carry a description per file name, one per
// directory: each line is the name (in double quotes when it holds a blank)
// followed by a blank and the description. The file operations keep them
// in step: a copied file's line is copied, a moved file's line moves, a
// deleted file's line goes. Files are read once per directory and written
// back through a temporary file renamed over the old one; a directory whose
// last line goes loses its file. Lines that cannot be parsed are kept as
// they were. A directory without the file costs one failed open.
#pragma once

#include "fileops/file_system.h"

#include <map>
#include <string>
#include <vector>

inline constexpr char kDescriptionFile[] = "descript.ion";

class CDescriptions {
public:
    explicit CDescriptions(IFileSystem& fs) : m_fs(fs) {}
    ~CDescriptions() { (void)Flush(); }
    CDescriptions(const CDescriptions&) = delete;
    CDescriptions& operator=(const CDescriptions&) = delete;

    // The description of name in dir, empty when it has none.
    std::string Get(const std::string& dir, const std::string& name);
    void Set(const std::string& dir, const std::string& name, const std::string& text);
    void Remove(const std::string& dir, const std::string& name);
    // The line of src travels to dst (kept at src when moving is false).
    void Copy(const std::string& src, const std::string& dst);
    void Move(const std::string& src, const std::string& dst);
    // Forgets dir without writing (its directory or its file is going).
    void Discard(const std::string& dir) { m_files.erase(dir); }
    // Writes the changed file of dir and forgets it; 0 or an errno value.
    [[nodiscard]] int Flush(const std::string& dir);
    // All changed files.
    [[nodiscard]] int Flush();

    // One line's parts: false when it holds no name.
    static bool ParseLine(const std::string& line, std::string& name, std::string& text);
    static std::string FormatLine(const std::string& name, const std::string& text);
    // Whether a line can hold this name and text and give them back: no line
    // end anywhere, and no quote where it would end a quoted name.
    static bool Representable(const std::string& name, const std::string& text);

    struct TLine {
        std::string name; // empty for a line kept verbatim
        std::string text;
        std::string raw;
    };
    // A file's contents as lines (empty ones dropped); eol is "\r\n" when the
    // file uses it, else "\n".
    static std::vector<TLine> ParseFile(const std::string& data, std::string& eol);

private:
    struct TFile {
        std::vector<TLine> lines;
        std::string eol = "\n";
        bool existed = false;
        bool changed = false;
        bool locked = false; // there, but not read whole: left alone
    };
    TFile& Load(const std::string& dir);
    int Write(const std::string& dir, TFile& file);

    IFileSystem& m_fs;
    std::map<std::string, TFile> m_files;
};
