/*
 * Reads a plain file into the buffer's line store through a CTextLineReader, taking ASCII lines on
 * a fast path and decoding the rest. It then records the encoding, the line end and a stamp of the
 * opened file. Any failure resets the buffer, so a partly loaded file is never left in it.
 */
#include "editor/text_load.h"

#include "foundation/std_file.h"
#include "text/text_lines.h"

#include <cerrno>
#include <sys/stat.h>

int LoadTextFile(const Westring& path, const TTextEncoding& wanted, OXEditorBuffer& buffer,
                 TLoadInfo& info) {
    info = TLoadInfo{};
    buffer.Reset();
    // Only plain files: a pipe or a device would block or never end.
    struct stat st {};
    if (stat(path.ToUtf8().Text(), &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EINVAL;
    StdFile file;
    if (int err = file.Open(path, 0, StdFile::kShareNone); err != 0) return err;
    // The stamp comes from the opened descriptor, so it describes the file actually read even if
    // the path was replaced after the stat above.
    if (fstat(file.Descriptor(), &st) != 0) return errno;
    info.stamp.exists = true;
    info.stamp.sec = st.st_mtim.tv_sec;
    info.stamp.nsec = st.st_mtim.tv_nsec;
    info.stamp.size = st.st_size;
    info.stamp.device = st.st_dev;
    info.stamp.inode = st.st_ino;
    info.stamp.mode = st.st_mode;

    OXEditorLineStore& store = buffer.Store();
    store.Clear();
    CTextLineReader reader(file, wanted);
    std::u32string text;
    std::string_view plain;
    LineEnd end = LineEnd::None;
    bool clean = true;
    int err = 0;
    for (;;) {
        // Whole UTF-8 lines at speed, ASCII ones straight into the store;
        // the rest (other encodings, a line longer than the read-ahead)
        // line by line through the decoder.
        const auto kind = reader.ReadUtf8Line(plain, text, end, &clean);
        if (kind == CTextLineReader::LineKind::Ascii) {
            if (!store.AppendAscii(plain, end)) {
                err = ENOMEM;
                break;
            }
            continue;
        }
        // NotRead means the fast path could not take the line; ReadLine then decodes it, and a
        // false return from ReadLine ends the file.
        if (kind == CTextLineReader::LineKind::NotRead && !reader.ReadLine(text, end, &clean))
            break;
        if (!store.Append(text, end, !clean)) {
            err = ENOMEM;
            break;
        }
        if (!clean) ++info.undecodableLines;
    }
    if (err == 0 && reader.Error() != 0 && reader.Error() != StdFile::kEndOfFile)
        err = reader.Error();
    // Example: "a\nb\n" loads as a, b and an empty third line, and an empty file loads as one
    // empty line.
    if (err == 0 && (store.Count() == 0 || reader.LastLineTerminated()) &&
        !store.Append(U"", LineEnd::None))
        err = ENOMEM;
    if (err != 0) {
        buffer.Reset();
        return err;
    }
    info.encoding = reader.Encoding();
    info.lineEnd = reader.FileLineEnd();
    buffer.SetEncoding(info.encoding);
    buffer.SetFileLineEnd(info.lineEnd);
    buffer.LoadFinished();
    buffer.MarkSaved();
    return 0;
}
