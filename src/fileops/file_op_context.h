// One running file command: the file system it works on, the user it asks,
// the settings taken at its start, the answers given for all remaining
// items, and the optional progress record, description files and tree
// data. The copy and delete engines share one context, so an answer such as
// "All" to the read-only question holds for the rest of the command.
// Every question pauses the progress clock while it is open.
#pragma once

#include "fileops/copy_progress.h"
#include "fileops/descriptions.h"
#include "fileops/file_op_types.h"
#include "fileops/file_op_ui.h"
#include "fileops/file_system.h"
#include "fileops/tree_notify.h"

#include <string>

struct TFileOpContext {
    TFileOpContext(IFileSystem& fileSystem, IFileOpUi& user) : fs(fileSystem), ui(user) {}

    IFileSystem& fs;
    IFileOpUi& ui;
    TFileOpSettings settings;
    TFileOpState state;
    TCopyProgress* progress = nullptr;
    CDescriptions* descriptions = nullptr;
    ITreeNotify* tree = nullptr;
    // Set once Esc or the break request was seen; everything unwinds.
    bool cancelled = false;

    // A message box (answer folded to lower case); the clock stops meanwhile.
    int Ask(const Westring& text, const Westring& detail, uint8_t buttons);
    int Ask(const char* text, const std::string& name, uint8_t buttons);
    // A message with OK only.
    void Tell(const char* text, const std::string& name);
    int AskDeleteTree(const std::string& name, bool typedYes);
    // Polls for Esc or the break request (remembered once seen).
    bool CancelPending();
};

// The user's view of a byte path (invalid UTF-8 shown byte by byte).
Westring DisplayName(const std::string& path);

enum class ErrorChoice { Retry, Skip, Cancel };

// The error box shared by every file operation: the message for code (the
// table of the file operations, else the system's text) with its buttons
// and the name it shows. OK counts as Skip.
ErrorChoice AskAboutError(TFileOpContext& ctx, int code, const std::string& source,
                          const std::string& destination = std::string());
// The message and button set the error box uses for code; namesDestination
// tells whether the destination is shown (when one is given).
struct TErrorBoxText {
    Westring message;
    uint8_t buttons;
    bool namesDestination;
};
TErrorBoxText ErrorBoxText(int code);
