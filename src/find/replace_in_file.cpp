/*
 * Rewrites one file. It checks write access and the file's kind, then lets the content search find
 * a first hit. Only after that does it open a CRewriteFile and stream the file through it, copying
 * the gaps between hits and writing the encoded replacement in their place. A file without a hit
 * is never opened for writing.
 */
#include "find/replace_in_file.h"

#include "text/text_decoder.h"
#include "viewer/view_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kCopyBlock = 1 << 16;

// Copies [from, to) of the file into out; 0 or an errno value.
int CopyRange(CViewFile& file, int64_t from, int64_t to, CRewriteFile& out,
              std::vector<char>& buffer) {
    while (from < to) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(to - from, kCopyBlock));
        const size_t got = file.ReadAt(from, buffer.data(), want);
        // Reading zero bytes before `to` means a failed read or a file shorter than expected.
        // Returning EIO then keeps the loop from spinning.
        if (got == 0) return file.ReadError() ? file.ReadError() : EIO;
        if (const int err = out.Write(buffer.data(), got)) return err;
        from += static_cast<int64_t>(got);
    }
    return 0;
}

} // namespace

TReplaceResult ReplaceInFile(const std::string& path, const CContentSearch& search,
                             std::u32string_view replacement, IFileCalls* calls) {
    TReplaceResult result;
    // Writing needs the right to write the file itself: the new version
    // must not slip past a file's protection.
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        result.error = errno;
        return result;
    }
    CViewFile file;
    if (const int err = file.OpenBytes(path)) {
        result.error = err;
        return result;
    }
    if (file.Kind() != ViewFileKind::Regular) {
        result.error = EINVAL;
        return result;
    }
    CTextSearch finder;
    TFileText how;
    // When the search cannot be prepared for this file, the file is left alone, with no error and
    // nothing replaced.
    if (!search.PrepareFor(file, finder, how)) return result;
    TSearchHit hit = finder.Find(file, how.textStart);
    if (file.ReadError()) {
        result.error = file.ReadError();
        return result;
    }
    if (!hit.Found()) return result;

    const std::string bytes = EncodeText(replacement, how.encoding);
    CRewriteFile out;
    if (const int err = out.Open(path, calls)) {
        result.error = err;
        return result;
    }
    std::vector<char> buffer(kCopyBlock);
    int64_t pos = 0;
    int64_t count = 0;
    int err = 0;
    // Example: "aXbX" with X replaced by YY. Hit 1 copies "a" and writes YY, pos 2; hit 3 copies
    // "b" and writes YY, pos 4. The tail copy then adds nothing, giving "aYYbYY" and count 2.
    finder.FindEach(file, hit.position, [&](const TSearchHit& h) {
        err = CopyRange(file, pos, h.position, out, buffer);
        if (!err) err = out.Write(bytes);
        if (err) return false;
        ++count;
        pos = h.position + h.length;
        return true;
    });
    // FindEach may stop on a read error without any write error; that must fail the file too.
    if (!err && file.ReadError()) err = file.ReadError();
    if (!err) err = CopyRange(file, pos, file.Size(), out, buffer);
    if (!err) err = out.Commit();
    if (err) {
        // Discard drops the unfinished new version. keptCopy is set only when the original could
        // not be written back.
        out.Discard();
        result.error = err;
        result.keptCopy = out.KeptCopy();
        return result;
    }
    result.replaced = count;
    return result;
}
