/*
 * Turns the copy dialog's destination text into a checked TDestination, then builds one
 * destination path per source entry. ParseDestination strips trailing slashes and splits off a
 * wildcard last component as the rename mask. It normalises the rest against the source directory
 * and uses Stat to decide whether the text is usable. DestinationFor then puts each source name
 * into that directory, applies the mask, or uses the path itself as the new name. ApplyRenameMask
 * steps through mask and name by characters, using CharLength.
 */
#include "fileops/destination.h"

#include "fileops/byte_path.h"

namespace {

// Counts pieces rather than bytes: each put call is one character, however many bytes it has, and
// any piece past the limit is silently dropped.
constexpr size_t kMaskOutputLimit = 2048;

// Bytes of the character at s[i]: a whole UTF-8 sequence, else one byte.
size_t CharLength(std::string_view s, size_t i) {
    // A lead byte picks the sequence length; a sequence cut short by the end, or with a bad
    // continuation byte, counts as one byte. For example, C3 A9 gives 2, while a lone C3 at the
    // end gives 1.
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    size_t n = lead < 0x80             ? 1
               : (lead & 0xE0) == 0xC0 ? 2
               : (lead & 0xF0) == 0xE0 ? 3
               : (lead & 0xF8) == 0xF0 ? 4
                                       : 1;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

bool HasWildcard(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

// Device, FIFO and socket destinations are accepted as places to write into, just like
// directories.
bool IsSpecial(mode_t mode) {
    return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

} // namespace

// Worked example: mask "*.bak" on "report.txt" copies "report", skips past the dot, writes "." and
// then "bak", giving "report.bak". Mask "*.*" on "README" gives "README." and the final trim turns
// it into "README".
std::string ApplyRenameMask(std::string_view mask, std::string_view name) {
    std::string out;
    size_t src = 0;
    size_t chars = 0;
    auto put = [&](std::string_view piece) {
        if (chars < kMaskOutputLimit) {
            out += piece;
            ++chars;
        }
    };
    // The mask advances by whole characters, so a multi-byte mask character is written whole by
    // the last branch and never matches '*', '?' or '.'.
    for (size_t m = 0; m < mask.size(); m += CharLength(mask, m)) {
        const char c = mask[m];
        if (c == '*') {
            // Stops at the dot without taking it, so a '.' that follows in the mask takes it.
            while (src < name.size() && name[src] != '.') {
                const size_t n = CharLength(name, src);
                put(name.substr(src, n));
                src += n;
            }
        } else if (c == '?') {
            if (src < name.size()) {
                const size_t n = CharLength(name, src);
                put(name.substr(src, n));
                src += n;
            }
        } else if (c == '.') {
            // Drops the rest of the base name; with no dot left, src moves to the end and later
            // '*' or '?' write nothing.
            const size_t dot = name.find('.', src);
            src = dot == std::string_view::npos ? name.size() : dot + 1;
            put(".");
        } else {
            put(mask.substr(m, CharLength(mask, m)));
        }
    }
    // "*.*" keeps a name without extension as it is, not with a dot added.
    if (out.size() > 1 && out.back() == '.' && !mask.empty() && mask.back() != '.') out.pop_back();
    return out;
}

DestinationCheck ParseDestination(IFileSystem& fs, std::string_view base, std::string_view text,
                                  int itemCount, TDestination& out) {
    out = TDestination();
    std::string_view t = text;
    bool trailingSlash = false;
    // A lone "/" is kept, so the root survives; "dir///" becomes "dir" with trailingSlash set.
    while (t.size() > 1 && t.back() == '/') {
        t.remove_suffix(1);
        trailingSlash = true;
    }
    const std::string last = NameOf(t);
    out.directory = trailingSlash || last == "..";
    std::string_view whole = t;
    if (HasWildcard(last)) {
        out.mask = last;
        out.directory = true;
        const size_t slash = t.rfind('/');
        whole = slash == std::string_view::npos ? std::string_view(".") : t.substr(0, slash + 1);
    }
    if (!NormalizePath(base, whole, out.path)) return DestinationCheck::InvalidPath;

    struct stat st;
    // Stat follows links, so a link to a directory counts as a directory; for these destinations
    // the item count does not matter.
    if (fs.Stat(out.path, st) == 0 && (S_ISDIR(st.st_mode) || IsSpecial(st.st_mode)))
        return DestinationCheck::Ok;
    if (out.directory) return DestinationCheck::DirectoryMissing;
    // Only a single entry may name something inside an existing directory: a new name, or an
    // existing file to overwrite.
    if (itemCount == 1 && fs.Stat(DirOf(out.path), st) == 0 && S_ISDIR(st.st_mode))
        return DestinationCheck::Ok;
    return DestinationCheck::NotAValidDirectory;
}

// Uses a mask or a directory mark first; otherwise it goes into an existing directory, or
// dest.path itself becomes the entry's new name.
std::string DestinationFor(IFileSystem& fs, const TDestination& dest, const std::string& source) {
    const std::string name = NameOf(source);
    if (!dest.mask.empty()) return JoinPath(dest.path, ApplyRenameMask(dest.mask, name));
    if (dest.directory) return JoinPath(dest.path, name);
    struct stat d, s;
    if (fs.Stat(dest.path, d) == 0 && S_ISDIR(d.st_mode)) {
        // Naming the entry itself (a directory renamed to its own name)
        // means that name, not a place inside it.
        const bool itself =
            fs.Lstat(source, s) == 0 && s.st_dev == d.st_dev && s.st_ino == d.st_ino;
        if (!itself) return JoinPath(dest.path, name);
    }
    return dest.path;
}
