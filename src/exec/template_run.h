// Running a command template: the panel's directory becomes the working
// directory, input prompts are asked once (the pre-pass), and a template
// with the per-file macro runs once per tagged entry; otherwise it runs once
// for the entry under the cursor. Every command goes to the executor.
#pragma once

#include "exec/command_executor.h"
#include "exec/template_expand.h"

// The context of the host's panels with the configured macro character and
// the console's prompt dialog.
TTemplateContext PanelTemplateContext(ICommandHost& host, CConsole& console, int side);

// Returns the result of the last command run (the first non-zero stops a
// per-file run), or -1 when an expansion was cancelled.
int RunTemplate(ICommandHost& host, CConsole& console, const std::wstring& templ, int side,
                const std::wstring& echo, bool preExpanded, ExpandMode mode = ExpandMode::Full);

// The prompt dialog of the input macro: false on Esc.
bool AskTemplateInput(CConsole& console, const std::wstring& prompt, std::wstring& answer);
