// Making one directory (mode 0777 less the umask) with the command's
// messages: "Directory already exists", "File already exists named" and the
// name, other failures through the error box (Retry tries again).
#pragma once

#include "fileops/file_op_context.h"

#include <string>

// 0 made, a positive code when not made, negative when cancelled.
[[nodiscard]] int MakeOneDirectory(TFileOpContext& ctx, const std::string& path);
