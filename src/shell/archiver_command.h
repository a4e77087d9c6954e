// Command lines for the external archivers: the record's template with the
// archive ("%a") and the names ("%f") put in, names given one per line in a
// temporary list file when the record has a list switch, otherwise on the
// command line in batches short enough for every shell. Every name reaches
// the archiver as exactly one argument, whatever it holds: names are quoted
// with QuoteForShell (a directory spec's own characters, such as "*" in
// "!/*", are quoted with the name so the shell never expands them), and a
// name that would start with "-" is given as "./-..." so it is never taken
// for an option. Names holding a line break cannot stand in a list file;
// such a run uses the command line instead.
#pragma once

#include "foundation/options.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class ArchiverOp { Extract, Compress, Delete };

// One name handed to an archiver: a member's path inside the archive or a
// file's path relative to the command's working directory ("/"-separated).
struct TArchiverName {
    std::wstring path;
    bool directory = false;
    bool dotSlash = false; // a member stored as "./name": named that way
};

// Runs the command lines; the shell's runner shows them in the console.
class IArchiverRunner {
public:
    virtual ~IArchiverRunner() = default;
    // The exit status of `command` run by the shell in `directory`; -1 when
    // it could not be run or was killed.
    virtual int Run(const std::wstring& command, const std::wstring& directory) = 0;
};

// Longest command line (template, names and blanks) built in command-line mode.
inline constexpr size_t kArchiverLineLimit = 1019;

// A name for the command line: quoted, "./" before a leading "-".
std::wstring ArchiverArgument(std::wstring_view name);

// The command line of a template: every "%a" becomes the quoted archive path,
// every "%f" the file list text as given; without "%a" a blank and the
// archive are appended, then without "%f" a blank and the files.
std::wstring BuildArchiverCommand(std::wstring_view tmpl, std::wstring_view archive,
                                  std::wstring_view files);
int BuildAndRun(IArchiverRunner& runner, std::wstring_view tmpl, std::wstring_view archive,
                std::wstring_view files, const std::wstring& directory);

// The text naming one entry: base + path for a file; for a directory each
// "!" of the directory pattern replaced by base + path. On the command line
// the result is quoted (each blank-separated word of the pattern on its
// own); in list-file mode it is unquoted and each blank of the pattern
// starts a new line.
std::wstring DirSpecName(const TArchiverName& entry, std::wstring_view base, std::wstring_view pattern,
                         bool listFile);

// The template, list switch and directory spec a record uses for an operation
// (deleting names members the way extracting does).
struct TArchiverCommand {
    std::wstring tmpl;
    std::wstring listSwitch;
    std::wstring dirSpec;
};
TArchiverCommand CommandFor(const TArchiverRecord& record, ArchiverOp op);

struct TEntriesRun {
    int status = 0;       // 0, or the failing command's status (-1: no list file)
    size_t processed = 0; // leading names whose command succeeded
};
// Runs the operation over `names` in `directory`: once with a list file
// (made exclusively in the temporary directory, removed afterwards), or in
// batches on the command line. Stops at the first failing command; the names
// of earlier batches stay processed. `done` hears each processed index.
TEntriesRun RunForEntries(IArchiverRunner& runner, const TArchiverRecord& record, ArchiverOp op,
                          std::wstring_view archive, std::wstring_view base,
                          const std::vector<TArchiverName>& names, const std::wstring& directory,
                          const std::function<void(size_t)>& done = {});

// Wide text of a record's 8-bit field.
std::wstring ArchiverText(const Estring& field);
