// The dialogs of the delete and make-directory commands: CDeleteDlg (the
// first confirmation, with the "Delete Read Only: " choice), and the
// one-field prompts "Delete the file:" and "Create the directory".
#pragma once

#include "fileops/file_op_types.h"
#include "foundation/westring.h"

// Two lines of text ("Do you wish to delete" and the name, or "You have
// selected 3 files" and "Delete?"), OK and Cancel, and the read-only radio
// group when asked for. True for OK; mode then holds the choice.
bool RunDeleteDialog(const Westring& first, const Westring& second, bool offerReadOnly,
                     ReadOnlyMode& mode);

// A label over a 72-column field (up to 512 characters, with the history
// list `history`), OK and Cancel. True for OK.
bool AskForName(const char* label, Westring& text, int history);
