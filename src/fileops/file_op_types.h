// What every file operation shares: the per-item result codes, the copy
// flags, the answers that apply to the rest of a command, and the engine's
// settings taken from the configuration when a command starts.
// Result codes: 0 done; a positive value means this item was not done
// (skipped, refused, or failed after the user chose Skip/OK) and the command
// goes on; a negative value cancels the whole command.
#pragma once

#include <cstdint>

inline constexpr int kOpDone = 0;
inline constexpr int kOpCancel = -1;
// Also a cancel: the break request arrived during a rename.
inline constexpr int kOpCancelRename = -2;
// The user declined to merge into an existing directory.
inline constexpr int kOpDeclinedMerge = 0x10000;
// Another process holds the source open for writing.
inline constexpr int kOpOpenForWriting = 0x10001;
// A medium that is not there (the directory search's own code).
inline constexpr int kOpDriveNotReady = 0x40000002;

// Bits of the copy flags handed down to the per-item copy.
enum CopyFlag : unsigned {
    kCopyIgnoreWriters = 1u, // copy even when a writer holds the file
    kCopyDereference = 4u,   // copy what a symbolic link points to
};

enum class OverwriteMode : int { Ask = 0, Always = 1, Never = 2, IfOlder = 3 };
enum class ReadOnlyMode : int { Ask = 0, All = 1, None = 2 };
enum class OpenWriteAnswer : int { NotGiven = 0, All = 1, None = -1 };
enum class Operation { Copy, Move };

// Answers given for all remaining items and other state of one command;
// reset at the start of every command.
struct TFileOpState {
    OverwriteMode overwrite = OverwriteMode::Ask;
    bool mergeAll = false;
    OpenWriteAnswer openForWriting = OpenWriteAnswer::NotGiven;
    ReadOnlyMode readOnly = ReadOnlyMode::Ask;
    bool treeAll = false;
    int treeDepth = 0;
    // A move met another file system: the rest of it copies and deletes.
    bool crossDevice = false;
};

// Settings an engine reads, filled once from the configuration when a
// command starts, so nothing changes under a running operation.
struct TFileOpSettings {
    int confirmations = 0; // bits switch questions off (see ConfirmBit)
    // File names met while recursing are lower-cased on the way (the source
    // is on a file system listed in CaseFilter).
    bool caseFilter = false;
    // Read buffer for files the kernel cannot copy by itself.
    unsigned bufferSize = 32768;
};

// Counts one level of nesting for the life of the object.
class CNesting {
public:
    explicit CNesting(int& depth) : m_depth(depth) { ++m_depth; }
    ~CNesting() { --m_depth; }
    CNesting(const CNesting&) = delete;
    CNesting& operator=(const CNesting&) = delete;

private:
    int& m_depth;
};
