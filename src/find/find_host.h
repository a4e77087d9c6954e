// What file find needs from the program around it: the active panel's
// directory, taking a panel to a result, the editor, and drawing the
// screen again after a full-screen viewer or editor covered it. The shell
// implements it (commands_find.cpp).
#pragma once

#include "foundation/westring.h"

class IFindHost {
public:
    virtual ~IFindHost() = default;
    // Where a search not started at the root begins.
    virtual Westring StartDirectory() = 0;
    // The active panel shows the directory holding path, the cursor on it.
    virtual void GoTo(const Westring& path) = 0;
    // Opens path in the editor.
    virtual void Edit(const Westring& path) = 0;
    // Draws the panels again (the screen under the dialog was covered).
    virtual void Redraw() = 0;
    // Files were deleted or rewritten: the panels read their directories again.
    virtual void FilesChanged() = 0;
};
