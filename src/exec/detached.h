// Programs started without a terminal: commands ending in '&' and programs
// of the X11 desktop. The start goes through an intermediate child that
// exits at once, so the program is adopted by init and never stays a zombie,
// and no SIGCHLD handler can reap a child someone else waits for.
#pragma once

#include "exec/child_setup.h"

#include <string>

// 0 when started; the errno value of a failed fork otherwise.
[[nodiscard]] int StartDetached(const CChildSpec& spec);

// Whether the program is linked against the X11 client library: "ldd" lists
// its libraries and one line holds "libX11".
bool IsX11Program(const std::string& path, const std::string& ldd = "/usr/bin/ldd");
