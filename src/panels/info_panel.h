// The info panel (Ctrl+L): a " Dir Info " frame in place of a file panel
// showing facts about the other panel: program and version, memory, the
// file system of its directory (or the archive it shows), its file count
// and size, and the first lines of its "dirinfo" file. Gathering the facts
// (system calls) is kept apart from laying them out (pure), so the layout
// is testable with any facts.
#pragma once

#include "console/console.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr const wchar_t* kProgramTitle = L"Oxnav/L V2.50-dev";

struct TArchiveFacts {
    std::wstring name;
    std::wstring typeName;
    uint64_t uncompressed = 0;
    uint64_t compressed = 0;
};

struct TFileSystemFacts {
    std::wstring type;
    std::wstring label;
    uint32_t serial = 0;
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;
    std::wstring mountPoint;
};

struct TInfoFacts {
    uint64_t totalMemory = 0;
    uint64_t freeMemory = 0;
    std::optional<TArchiveFacts> archive;       // the other panel shows an archive
    std::optional<TFileSystemFacts> fileSystem; // empty: "Cannot read drive"
    std::wstring directory;
    int fileCount = 0;
    uint64_t filesSize = 0;
    std::vector<std::wstring> dirInfo; // lines of "dirinfo", tabs expanded
};

// Memory figures from sysinfo, /proc/meminfo as the fallback.
void GatherMemory(TInfoFacts& facts);
// statvfs and the mount table for the directory; false when unreadable.
[[nodiscard]] bool GatherFileSystem(const std::wstring& directory, TFileSystemFacts& out);
// Up to maxLines lines of directory + "/dirinfo", tabs expanded to tabWidth.
std::vector<std::wstring> ReadDirInfo(const std::wstring& directory, int maxLines, int tabWidth);

// The text lines inside a panel `width` cells wide (frame excluded), at
// most `height` lines.
std::vector<std::wstring> InfoPanelLines(const TInfoFacts& facts, int width, int height);

// Draws the whole info panel in a framed rectangle.
void DrawInfoPanel(CConsole& console, int column, int line, int width, int height,
                   const TInfoFacts& facts);
