// Viewing files from the rest of the program: the viewer on one file, the
// stepping to the previous and next file of a list (the panel, through an
// interface the shell implements), the configured external viewers (through
// a runner the command execution sets up) and the "View the file:" prompt.
#pragma once

#include "foundation/estring.h"
#include "foundation/westring.h"

#include <functional>

// The files a viewer may step through with Alt+Up and Alt+Down.
class IViewerFileList {
public:
    virtual ~IViewerFileList() = default;
    // The file before (direction -1) or after (+1) the current one, which
    // becomes the current one; false when there is none.
    virtual bool Step(int direction, Westring& path) = 0;
};

// Shows path in the internal viewer; Alt+Up / Alt+Down go through list
// (null: no stepping). A file that cannot be opened is reported with the
// system's error text and the name. False when the first file could not be
// opened.
bool ViewFiles(const Westring& path, IViewerFileList* list);

// Runs an external viewer: the configured command and the file. Until
// command execution sets one, none exists and the internal viewer is used.
using TExternalViewerRunner = std::function<void(const Estring& command, const Westring& file)>;
void SetExternalViewerRunner(TExternalViewerRunner runner);

enum class ViewerChoice { Configured, Alternate };
// F3 (the configured Viewer, empty meaning the internal one) and Alt+F3
// (the alternate viewer, Viewer2).
void ViewWith(ViewerChoice choice, const Westring& path, IViewerFileList* list);

// The "View the file:" prompt; false on Esc or an empty name.
bool AskFileToView(Westring& name);
