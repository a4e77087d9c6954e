/*
 * Encodes the shown name as UTF-8 and keeps that form when Lstat finds it in dir. Otherwise each
 * listed entry is decoded, and the first one whose text equals the shown name exactly is returned;
 * the encoded form is the fallback.
 */
#include "fileops/on_disk_name.h"

#include "fileops/byte_path.h"

#include <cwchar>
#include <vector>

std::string Utf8Of(const Westring& text) {
    const Estring bytes = text.ToUtf8();
    return std::string(bytes.Text(), static_cast<size_t>(bytes.Length()));
}

std::string OnDiskName(IFileSystem& fs, const std::string& dir, const Westring& name) {
    const std::string encoded = Utf8Of(name);
    struct stat st;
    if (fs.Lstat(JoinPath(dir, encoded), st) == 0) return encoded;
    std::vector<TDirEntry> entries;
    if (fs.ListDirectory(dir, entries) != 0) return encoded;
    Westring decoded;
    for (const TDirEntry& e : entries) {
        (void)decoded.FromUtf8(e.name.c_str(), static_cast<int>(e.name.size()));
        if (std::wcscmp(decoded.Text(), name.Text()) == 0) return e.name;
    }
    return encoded;
}
