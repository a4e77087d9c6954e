// The command template expander: the macro character (CmdChar, "!") and a
// letter stand for file names, directories, lists of tagged entries or a
// typed answer. Every substituted piece is quoted for the shell
// (shell_quote.h), so no file name can change what the command does; names
// beginning with '-' are written as "./-name" so no program takes them for
// an option. "$NAME" references are replaced from the environment table only
// in the template's own text, never inside a substituted name.
#pragma once

#include "exec/template_panel.h"

#include <functional>
#include <string>

enum class ExpandMode : int {
    Full = 0,    // list macros consume tagged entries
    ForFile = 1, // for a given file; a template without a macro gets one appended
    PrePass = 2, // only input prompts are asked; every other macro stays as written
};

inline constexpr int kExpandCancelled = -1;
inline constexpr int kExpandPerFile = 1; // the template holds the per-file macro t
inline constexpr int kTemplateListLimit = 1000;

struct TTemplateContext {
    ITemplatePanel* left = nullptr;
    ITemplatePanel* right = nullptr;
    int activeSide = 0; // 0 left, 1 right
    wchar_t macroChar = L'!';
    // Asks for a typed answer; false when the user pressed Esc. Empty: the
    // prompt dialog of the console.
    std::function<bool(const std::wstring& prompt, std::wstring& answer)> ask;
    // Looks an (upper-cased) environment name up. Empty: the environment table.
    std::function<bool(const std::string& name, std::string& value)> lookup;
    // Where list files go (empty: the temporary directory).
    std::string tempDirectory;
    // Width the prompt text is cut to (the screen width less 8).
    int promptWidth = 72;
};

// Expands text in place. fileName is the caller's file (mode ForFile, and the
// t macro); may be null. Returns kExpandCancelled, kExpandPerFile or 0.
int ExpandTemplate(std::wstring& text, const std::wstring* fileName,
                   const TTemplateContext& context, ExpandMode mode);

// The name without its last extension ("." in the first position stays).
std::wstring WithoutExtension(const std::wstring& name);
