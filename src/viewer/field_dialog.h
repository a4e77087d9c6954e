// The small one-field dialogs of the viewer and the editor (" Goto Line ",
// " Goto Offset ", " Code Page Translation "): a prompt, a field with a
// history, an optional note under the field, OK and Cancel.
#pragma once

#include "foundation/westring.h"

#include <string>

// False on Esc; a text that is not empty joins the field history (none
// when history < 0).
bool AskField(const char* title, const char* prompt, int fieldWidth, int maxLength, int history,
              Westring& value, const std::string& note = {});

// The prompt for a file name ("View the file:", "Edit the file:"); false
// on Esc or an empty name.
bool AskFileName(const char* prompt, int history, Westring& name);
