// Shared body of the archive fuzz targets: the input becomes a file (the
// readers work on files), one reader lists it, and the entries go through
// the sort and the directory index the way a panel would walk them.
#pragma once

#include "archives/archive_directory.h"
#include "archives/archive_reader.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

inline std::string FuzzInputFile(const uint8_t* data, size_t size, const char* name) {
    static const std::string dir = [] {
        std::string d = "/dev/shm/ox-fuzz-" + std::to_string(getpid());
        mkdir(d.c_str(), 0700);
        return d;
    }();
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) __builtin_trap();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

inline void WalkDirectories(ArchiveEntryStore& store) {
    store.Sort();
    CArchiveDirectoryIndex index;
    index.Build(store);
    std::vector<const TArchiveEntry*> listing;
    std::vector<std::wstring> pending{L""};
    size_t guard = 0;
    while (!pending.empty() && ++guard < 1000000) {
        const std::wstring dir = pending.back();
        pending.pop_back();
        if (!index.List(dir, listing)) continue;
        for (const TArchiveEntry* e : listing) {
            (void)e->DisplayName();
            if (e->IsDirectory() && e->nameLength == 0) pending.emplace_back(e->Path());
        }
        (void)index.EntriesIn(dir);
    }
}

inline int FuzzOneReader(const uint8_t* data, size_t size, const char* fileName,
                         ArchiveReadResult (*reader)(CArchiveReadContext&)) {
    const std::string path = FuzzInputFile(data, size, fileName);
    StdFile file;
    if (file.Open(Westring(path.c_str()), 0, StdFile::kShareNone) != 0) return 0;
    uint64_t fileSize = 0;
    if (file.Size(fileSize) != 0) return 0;
    ArchiveEntryStore store;
    // Both name paths: UTF-8 and a code-page table.
    const CArchiveNameDecoder names(size > 0 && (data[size - 1] & 1) ? 437 : 0);
    CArchiveReadContext context(file, fileSize, store, names, nullptr);
    context.archivePath = Westring(path.c_str());
    (void)reader(context);
    WalkDirectories(store);
    return 0;
}
