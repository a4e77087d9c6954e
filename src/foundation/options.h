// The program's settings: one process-wide TOptions block with a field per
// key of "[General Options]" (field names equal the key names), the ten
// stored paths, the "[Environment]" pairs and the fourteen archiver records.
// The configuration reader fills the block, the configuration dialog copies
// and restores it as a whole, everything else reads it on the application
// thread. `Colours` and `Shadows` are not here: the console owns them.
// Text kinds: file names, masks and anything shown on screen are Westring;
// command texts, program names and other byte-level texts are Estring.
#pragma once

#include "foundation/estring.h"
#include "foundation/westring.h"

#include <array>
#include <vector>

// Codes of the enumerated keys, as stored in the integer fields.
enum SortCode : int {
    kSortName = 0,
    kSortExtension = 1,
    kSortTime = 2,
    kSortSize = 3,
    kSortUnsorted = 4,
    kSortReverseName = 5,
    kSortReverseExtension = 6,
    kSortReverseTime = 7,
    kSortReverseSize = 8,
    kSortReverseUnsorted = 9, // written as "unsorted", like 4
};
enum StyleCode : int {
    kStyleBrief,
    kStyleFull,
    kStyleWide,
    kStyleBriefWide,
    kStyleUnix,
    kStyleTree
};
enum PanelTypeCode : int { kTypeFiles, kTypeInfo };
enum WidthCode : int { kWidthHalf, kWidthForcedHalf, kWidthFull };

// Bits of `Confirmations`; a set bit switches that question off.
enum ConfirmBit : int {
    kConfirmDeleteFile = 1,
    kConfirmDeleteTagged = 2,
    kConfirmDeleteNonEmptyDir = 4,
    kConfirmQuit = 8,
    kConfirmTypedYes = 16,
};

inline constexpr int kStoredPathCount = 10;

// One external archiver, keyed by the archive type code (0 ZIP ... 13 TAR/XZ).
struct TArchiverRecord {
    Estring Extract;
    Estring ExtractListfileSwitch;
    Estring Compress;
    Estring CompressUpdate; // empty: use Compress
    Estring CompressListfileSwitch;
    Estring Delete; // empty: deleting is not supported
    Estring CompressDirSpec;
    Estring ExtractDirSpec;
};
inline constexpr int kArchiverCount = 14;
// Display names, in type-code order ("ZIP", "RAR", ..., "TAR/XZ"); the
// configuration section of type i is "[Archiver:" + name + "]".
extern const std::array<const char*, kArchiverCount> kArchiverNames;
// The built-in records, in type-code order.
const std::array<TArchiverRecord, kArchiverCount>& DefaultArchivers();

// One "[Environment]" line: a variable given to child processes. The value
// is kept as the user wrote it, so saving writes back exactly that, and is
// expanded (~/ and $NAME, against the lines above it and the process
// environment) once, when the line is added.
struct TEnvVar {
    Estring Name;
    Estring Value;      // as written
    Estring Expanded;   // what children and lookups get
    bool Usable = true; // false: the expansion passed the limits below
    // Bytes of all expansions up to this entry, so a new line knows the
    // room left without walking the table.
    size_t ExpandedSoFar = 0;
};

// Far above any real value: an environment string longer than this cannot be
// handed to a program anyway (the kernel's limit for one string), and all
// values together stay within the usual limit for a whole environment.
inline constexpr size_t kMaxEnvironmentValue = 128 * 1024;
inline constexpr size_t kMaxEnvironmentTotal = 2 * 1024 * 1024;

struct TOptions {
    bool AutoIndent = false;
    bool AutoSave = false;
    Estring Background = "gnome-terminal -x ! &";
    bool BriefWordRight = true;
    Estring CaseFilter;
    Estring CaseMod = "ll";
    bool CaseModRecurse = false;
    bool CaseModDirs = true;
    bool CaseModFiles = true;
    bool Clock = false;
    char CmdChar = '!';
    bool CMPContents = false;
    Westring CMPMask = L"*";
    int CMPSize = 0;
    int CMPTime = 1;
    bool CMPUnmatched = true;
    int CodePage = 0;
    int Confirmations = 0;
    Estring ConnectRemote = "ssh %h ox-remote";
    bool ConsoleScrollback = true;
    bool CtrlRDriveChng = false;
    bool DisableInvert = false;
    Estring Editor;
    Estring Editor2 = "editor";
    bool EscPanelSwitch = false;
    bool ExpandedTrees = true;
    bool FFRootSearch = true;
    bool FFRecurse = true;
    bool FFCase = false;
    bool FFWholeWord = false;
    bool FFMultiDrive = false;
    Westring FFDriveList;
    bool FFFollowLinks = false;
    Estring FontFamily = "DejaVu Sans Mono";
    int FontSize = 12;
    bool FullScreen = true;
    bool Hidden = false;
    int IndentWidth = 1;
    bool KeepExtVisible = true;
    Westring Left;
    Westring Right;
    Westring LeftFilter = L"*";
    Westring RightFilter = L"*";
    int LeftSort = kSortName;
    int RightSort = kSortName;
    int LeftStyle = kStyleFull;
    int RightStyle = kStyleFull;
    bool LeftShowing = true;
    bool RightShowing = true;
    int LeftType = kTypeFiles;
    int RightType = kTypeFiles;
    int LeftWidth = kWidthHalf;
    int RightWidth = kWidthHalf;
    int Lines = 0;
    int Columns = 0;
    int MaxHist = 500;
    int MaxFieldHist = 20;
    int MouSpeed = 8;
    bool NaturalSort = false;
    bool NumLock = false;
    bool OverStrike = false;
    Estring PathAppend;
    bool PathPrompt = true;
    bool PMClip = true;
    bool RelativeLinks = false;
    bool RetainCount = false;
    int Saver = 0;
    int ScrollDelay = 10;
    bool SizeCountPause = false;
    char StartupSide = 'L';
    bool StickyAlt = true;
    bool SyncCopyMissing = true;
    bool SyncDeleteExtra = false;
    Westring SyncDirFilter = L"*";
    Westring SyncFilter = L"*";
    bool SyncUpdateLarger = false;
    bool SyncRevertNewer = false;
    bool SyncUpdateOlder = true;
    bool SyncUpdateSmaller = false;
    int TabWidth = 8;
    bool TagDirs = false;
    int TextCodePage = 0;
    int TimeMode = 12; // 12 or 24
    bool ThousandSep = false;
    Estring TranslateCP;
    Westring TreeDir;
    Estring Viewer;
    Estring Viewer2 = "pager";
    bool ViewerWrap = true;
    bool WaitDOS = false;

    // d0 .. d9; empty when the slot is free.
    std::array<Westring, kStoredPathCount> StoredPaths;
    // "[Environment]", in file order.
    std::vector<TEnvVar> Environment;
    // "[Archiver:...]" records, by archive type code.
    std::array<TArchiverRecord, kArchiverCount> Archivers = DefaultArchivers();
};

// The live settings of the process.
TOptions& Options();

// The value of a variable: the expansion of the last usable "[Environment]"
// entry of that name (case-sensitive), else the process environment; false
// when neither has it.
[[nodiscard]] bool LookupEnvironment(const char* name, Estring& value);

// Appends an "[Environment]" entry and expands it. False when the expansion
// would pass kMaxEnvironmentValue, or all expanded values together
// kMaxEnvironmentTotal: the entry is kept as written (so it is saved again)
// but not usable, and the caller reports the line.
[[nodiscard]] bool AddEnvironmentVariable(const Estring& name, const Estring& value);
