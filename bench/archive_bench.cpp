// Opens an archive the way a panel does (detection, reading, sorting, the
// directory index) and prints one line per member as a verbose listing
// would: mode, ids, size, date, name and link target. With -t it prints
// only the time the open took and the time of entering every directory of
// the archive, which must cost no reading.
#include "archives/archive.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

std::string Utf8(std::wstring_view text) {
    return Westring(text.data(), int(text.size())).ToUtf8().Text();
}

std::string ModeText(const TArchiveEntry& e) {
    uint32_t mode = e.mode;
    if (mode == 0) mode = e.IsDirectory() ? 040755 : e.IsLink() ? 0120777 : 0100644;
    std::string s(10, '-');
    const uint32_t type = mode & 0170000;
    s[0] = type == 040000    ? 'd'
           : type == 0120000 ? 'l'
           : type == 020000  ? 'c'
           : type == 060000  ? 'b'
           : type == 010000  ? 'p'
                             : '-';
    const char* rwx = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i)
        if (mode & (0400u >> i)) s[size_t(1 + i)] = rwx[i];
    return s;
}

void Print(const TArchiveEntry& e) {
    char date[32];
    const time_t t = time_t(e.mtimeSec);
    tm broken{};
    gmtime_r(&t, &broken);
    std::strftime(date, sizeof date, "%b %e  %Y", &broken);
    std::wstring full(e.Path());
    if (e.nameLength > 0) {
        if (!full.empty()) full += L'/';
        full += e.Name();
    }
    std::printf("%s %u %u %llu %s %s%s%s\n", ModeText(e).c_str(), e.owner, e.group,
                (unsigned long long)(e.size == kUnknownSize ? 0 : e.size), date, Utf8(full).c_str(),
                e.linkTarget ? " -> " : "", e.linkTarget ? Utf8(e.linkTarget).c_str() : "");
}

} // namespace

int main(int argc, char** argv) {
    const bool timing = argc == 3 && std::string(argv[1]) == "-t";
    if (argc != 2 && !timing) {
        std::fprintf(stderr, "usage: archive_bench [-t] ARCHIVE\n");
        return 2;
    }
    CArchive archive;
    const auto start = std::chrono::steady_clock::now();
    const int type = archive.OpenArchive(Westring(argv[argc - 1]));
    const std::chrono::duration<double> opened = std::chrono::steady_clock::now() - start;
    if (type < 0) {
        std::fprintf(stderr, "not opened: %s\n", archive.ErrorMessage().Text());
        return 1;
    }
    if (!timing) {
        for (const TArchiveEntry* e : archive.Entries().Entries())
            Print(*e);
        return 0;
    }
    // Enter every directory once, as a user walking the whole tree would.
    std::vector<const TArchiveEntry*> listing;
    std::vector<std::wstring> pending{L""};
    size_t shown = 0;
    const auto walk = std::chrono::steady_clock::now();
    while (!pending.empty()) {
        const std::wstring dir = pending.back();
        pending.pop_back();
        if (!archive.List(Westring(dir.c_str(), int(dir.size())), listing)) continue;
        shown += listing.size();
        for (const TArchiveEntry* e : listing)
            if (e->IsDirectory() && e->nameLength == 0) pending.emplace_back(e->Path());
    }
    const std::chrono::duration<double> walked = std::chrono::steady_clock::now() - walk;
    std::printf("%s %d %.4f %zu %.4f\n", ArchiveTypeName(type), archive.Entries().Count(),
                opened.count(), shown, walked.count());
    return 0;
}
