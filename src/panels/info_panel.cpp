/*
 * Collects facts for the info panel from the system and lays them out as text lines inside a drawn
 * frame. GatherMemory, GatherFileSystem and ReadDirInfo fill the facts from sysinfo or
 * /proc/meminfo, statvfs, the mount table and a directory's dirinfo file. InfoPanelLines turns any
 * set of facts into lines for a given inner width and height without touching the system.
 * DrawInfoPanel draws the frame and writes those lines between BeginUpdate and EndUpdate.
 */
#include "panels/info_panel.h"

#include "console/colours.h"
#include "foundation/options.h"
#include "foundation/text_convert.h"
#include "foundation/westring.h"
#include "panels/mount_lookup.h"
#include "panels/size_text.h"
#include "panels/view_text.h"

#include <sys/statvfs.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <sstream>

namespace {

// "label" then the number right-aligned in the rest of the width.
std::wstring Figure(const std::wstring& label, uint64_t n, int width) {
    // Example with width 30, label "free bytes" (10 characters) and a 5-character number: pad is
    // 30-1-10-5=14, so the line is exactly 30 long. When the label and number don't fit, one blank
    // still separates them.
    const std::wstring number = GroupThousands(n);
    const int pad = width - 1 - static_cast<int>(label.size()) - static_cast<int>(number.size());
    return L" " + label + std::wstring(static_cast<size_t>(std::max(1, pad)), L' ') + number;
}

std::wstring Centred(const std::wstring& text, int width) {
    // Pads on the left only: 8 characters in width 20 get 6 spaces, and text wider than the width
    // gets none.
    const int left = std::max(0, (width - static_cast<int>(text.size())) / 2);
    return std::wstring(static_cast<size_t>(left), L' ') + text;
}

} // namespace

void GatherMemory(TInfoFacts& facts) {
    struct sysinfo si {};
    // sysinfo counts memory in units of mem_unit bytes, so each figure is multiplied by it in 64
    // bits.
    if (sysinfo(&si) == 0) {
        facts.totalMemory = static_cast<uint64_t>(si.totalram) * si.mem_unit;
        facts.freeMemory = static_cast<uint64_t>(si.freeram) * si.mem_unit;
        return;
    }
    // Fallback when sysinfo fails: meminfo figures are read as kB and scaled by 1024. If the file
    // can't be read, the facts keep their previous values.
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t kb = 0;
    std::string unit;
    while (meminfo >> key >> kb >> unit) {
        if (key == "MemTotal:") facts.totalMemory = kb * 1024;
        if (key == "MemFree:") facts.freeMemory = kb * 1024;
    }
}

bool GatherFileSystem(const std::wstring& directory, TFileSystemFacts& out) {
    struct statvfs vfs {};
    if (statvfs(WideToUtf8(directory).c_str(), &vfs) != 0) return false;
    // f_bavail counts only the blocks available to unprivileged users, so free bytes can be less
    // than the blocks actually unused.
    out.totalBytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    out.freeBytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    // The file system id is cut to 32 bits for the hexadecimal serial line.
    out.serial = static_cast<uint32_t>(vfs.f_fsid);
    TMountInfo mount;
    // When the look-up fails, the mount fields stay as they were, and the result is still true
    // because statvfs succeeded.
    if (LookupMount(Westring(directory.c_str()), mount)) {
        out.type = ToWstring(mount.fsType);
        out.label = ToWstring(mount.label);
        out.mountPoint = ToWstring(mount.mountPoint);
    }
    return true;
}

std::vector<std::wstring> ReadDirInfo(const std::wstring& directory, int maxLines, int tabWidth) {
    std::vector<std::wstring> lines;
    std::string path = WideToUtf8(directory);
    // Makes sure one slash precedes the file name. A missing or unreadable dirinfo yields no
    // lines.
    if (path.empty() || path.back() != '/') path += '/';
    std::ifstream in(path + "dirinfo");
    std::string raw;
    // A tab width of 0 or less falls back to 8.
    const int tab = tabWidth > 0 ? tabWidth : 8;
    while (static_cast<int>(lines.size()) < maxLines && std::getline(in, raw)) {
        // Drops a CR left by CRLF line endings.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::wstring text = ToWstring(Westring(raw.c_str()));
        std::wstring line;
        for (wchar_t ch : text) {
            if (ch == L'\t') {
                // Pads to the next multiple of tab, counted in characters: with tab 8 and 5
                // characters so far, 3 spaces are added, and at exactly 8 characters a full 8.
                line.append(static_cast<size_t>(tab - static_cast<int>(line.size()) % tab), L' ');
            } else {
                line.push_back(ch);
            }
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::wstring> InfoPanelLines(const TInfoFacts& f, int width, int height) {
    std::vector<std::wstring> out;
    out.push_back(Centred(kProgramTitle, width));
    out.push_back(L"");
    out.push_back(Figure(L"total physical memory", f.totalMemory, width));
    out.push_back(Figure(L"free physical memory", f.freeMemory, width));
    out.push_back(L"");
    // Archive facts take precedence over file-system facts; with neither, a single line says the
    // drive cannot be read.
    if (f.archive) {
        const TArchiveFacts& a = *f.archive;
        out.push_back(L" Archive : " + a.name);
        out.push_back(L" Type    : " + a.typeName);
        out.push_back(Figure(L"total uncompressed", a.uncompressed, width));
        out.push_back(Figure(L"total compressed", a.compressed, width));
        wchar_t ratio[32];
        // Compressed size as a percentage of the uncompressed: 250 of 1000 bytes prints "25.0%".
        // An archive with 0 uncompressed bytes shows 0.0 rather than dividing by zero.
        const double r = a.uncompressed ? 100.0 * static_cast<double>(a.compressed) /
                                              static_cast<double>(a.uncompressed)
                                        : 0.0;
        std::swprintf(ratio, 32, L"%.1f%%", r);
        const std::wstring label = L" total compression";
        out.push_back(label + RightAlign(ratio, width - static_cast<int>(label.size())));
    } else if (f.fileSystem) {
        const TFileSystemFacts& fs = *f.fileSystem;
        wchar_t serial[32];
        std::swprintf(serial, 32, L"%X", fs.serial);
        out.push_back(L" File System : " + fs.type);
        out.push_back(L" Label       : " + fs.label);
        out.push_back(L" Serial No   : " + std::wstring(serial));
        out.push_back(Figure(L"total bytes", fs.totalBytes, width));
        out.push_back(Figure(L"free bytes", fs.freeBytes, width));
        out.push_back(L" Mount Point : " + fs.mountPoint);
    } else {
        out.push_back(L" Cannot read drive");
    }
    out.push_back(L"");
    out.push_back(L" " + std::to_wstring(f.fileCount) +
                  (f.fileCount == 1 ? L" file uses " : L" files use ") +
                  GroupThousands(f.filesSize) + L" bytes in");
    out.push_back(L" " + f.directory);
    // The blank separator appears only when there are dirinfo lines.
    if (!f.dirInfo.empty()) out.push_back(L"");
    for (const std::wstring& line : f.dirInfo)
        out.push_back(line);
    // Lines beyond height are dropped from the end, so dirinfo lines go first. A negative height
    // gives no lines; every kept line then goes through FitLeft at width.
    if (static_cast<int>(out.size()) > height) out.resize(static_cast<size_t>(std::max(0, height)));
    for (std::wstring& line : out)
        line = FitLeft(line, width);
    return out;
}

void DrawInfoPanel(CConsole& console, int column, int line, int width, int height,
                   const TInfoFacts& facts) {
    // Too small for a frame with an inside, so nothing is drawn.
    if (width < 4 || height < 3) return;
    const uint8_t attr = ColourOf(ColourClass::Panel);
    console.BeginUpdate();
    const int right = column + width - 1;
    const int bottom = line + height - 1;
    console.WriteRepeated(column, line, 1, TCell{0x2554, attr});
    console.WriteRepeated(column + 1, line, width - 2, TCell{0x2550, attr});
    console.WriteRepeated(right, line, 1, TCell{0x2557, attr});
    console.WriteRepeated(column, bottom, 1, TCell{0x255A, attr});
    console.WriteRepeated(column + 1, bottom, width - 2, TCell{0x2550, attr});
    console.WriteRepeated(right, bottom, 1, TCell{0x255D, attr});
    // The inner area is two cells narrower and two lines shorter than the frame.
    const std::vector<std::wstring> lines = InfoPanelLines(facts, width - 2, height - 2);
    for (int y = 0; y < height - 2; ++y) {
        console.WriteRepeated(column, line + 1 + y, 1, TCell{0x2551, attr});
        console.WriteRepeated(right, line + 1 + y, 1, TCell{0x2551, attr});
        // Rows past the last text line are written as blanks, so earlier content inside the frame
        // is covered.
        const std::wstring text = y < static_cast<int>(lines.size())
                                      ? lines[static_cast<size_t>(y)]
                                      : std::wstring(static_cast<size_t>(width - 2), L' ');
        console.WriteString(column + 1, line + 1 + y, text, attr);
    }
    const std::wstring title = L" Dir Info ";
    // Written after the top border so it overwrites the border's middle; a width of 40 puts the
    // 10-character title at column + 15.
    console.WriteString(column + (width - static_cast<int>(title.size())) / 2, line, title,
                        ColourOf(ColourClass::ColumnHeading));
    console.EndUpdate();
}
