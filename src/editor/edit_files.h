// Editing files from the rest of the program: the internal editor on one
// file (Edit, editor.h), the configured external editors (through a runner
// that command execution sets up), the "Edit the file:" prompt, and the
// hook for the "$edit" pseudo-command.
#pragma once

#include "foundation/estring.h"
#include "foundation/westring.h"

#include <functional>

// Runs an external editor: the configured command and the file. Until
// command execution sets one, none exists and the internal editor is used.
using TExternalEditorRunner = std::function<void(const Estring& command, const Westring& file)>;
void SetExternalEditorRunner(TExternalEditorRunner runner);

enum class EditorChoice { Configured, Alternate };
// F4 (the configured Editor, empty meaning the internal one) and Alt+F4
// (the alternate editor, Editor2).
void EditWith(EditorChoice choice, const Westring& path);

// The internal editor on a file, for "$edit" and anyone else who has a
// name: the same as Edit(path) with the encoding detected.
void EditFile(const Westring& path);

// The "Edit the file:" prompt; false on Esc or an empty name.
bool AskFileToEdit(Westring& name);
