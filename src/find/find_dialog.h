// Alt+F7: the " File Find " dialog. The user types a filter expression
// ("File(s) to find:"), optionally a text ("Containing:") with a code page
// to translate it into, ticks where and how to search, and presses Find:
// the walk runs on its own thread and results appear in the list while it
// runs (Esc stops it; Esc again leaves). From the list: GoTo (Enter, g)
// takes the active panel to the result, View (F3, Alt+Up/Down step through
// the results) and Edit (F4) open it, Del/F8 delete it, Shift+F8 deletes
// all results, Ctrl+R (or F6) replaces the searched text in all of them.
// The results stay for the rest of the run and show again next time.
#pragma once

#include "find/find_host.h"

void RunFileFind(IFindHost& host);
