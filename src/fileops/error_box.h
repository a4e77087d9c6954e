// The error box every file command shows: the message for an error code (the
// file operations' table, else the system's text), its buttons and the name
// it shows, asked through IFileOpUi. Copy, move, delete, attributes, name
// case, dates and links all use this one box.
#pragma once

#include "fileops/file_op_ui.h"
#include "foundation/westring.h"

#include <cstdint>
#include <string>

enum class ErrorChoice { Retry, Skip, Cancel };

// The message and button set the error box uses for code; namesDestination
// tells whether the destination is shown (when one is given).
struct TErrorBoxText {
    Westring message;
    uint8_t buttons;
    bool namesDestination;
};
TErrorBoxText ErrorBoxText(int code);

// Shows the box for code naming source (or destination where the message is
// about it). OK counts as Skip, Esc as Cancel.
ErrorChoice AskErrorBox(IFileOpUi& ui, int code, const std::string& source,
                        const std::string& destination = std::string());

// The user's view of a byte path (invalid UTF-8 shown byte by byte).
Westring DisplayName(const std::string& path);
