// The lines the decoder gives a file when read one by one, set against what
// the editor loaded from it; shared by the file tests and a fuzz target.
#pragma once

#include "editor/text_load.h"
#include "foundation/std_file.h"
#include "text/text_lines.h"

#include <string>

// "" when the buffer holds exactly the lines (text, terminator, raw mark)
// that reading path line by line gives, and info counts them alike; else
// what differs first.
inline std::string DifferenceFromLineByLine(const std::string& path, const TTextEncoding& wanted,
                                            const OXEditorBuffer& buffer, const TLoadInfo& info) {
    StdFile file;
    if (file.Open(Westring(path.c_str()), 0, StdFile::kShareNone) != 0) return "cannot open";
    CTextLineReader reader(file, wanted);
    std::u32string text;
    LineEnd end = LineEnd::None;
    bool clean = true;
    int n = 0;
    int undecodable = 0;
    while (reader.ReadLine(text, end, &clean)) {
        const std::string at = "line " + std::to_string(n);
        if (n >= buffer.LineCount()) return at + ": missing";
        if (buffer.LineText(n) != text) return at + ": text";
        if (buffer.LineEndOf(n) != end) return at + ": line end";
        if (buffer.LineRaw(n) == clean) return at + ": raw mark";
        if (!clean) ++undecodable;
        ++n;
    }
    if (buffer.LineCount() != (reader.LastLineTerminated() || n == 0 ? n + 1 : n))
        return "line count";
    if (info.undecodableLines != undecodable) return "undecodable lines";
    if (info.lineEnd != reader.FileLineEnd()) return "the file's line ends";
    return "";
}
