// The bytes a panel entry's name stands for. Panels show names decoded from
// UTF-8 and keep stray bytes as Latin-1 characters, so encoding the shown
// name again does not always give the name on disk; the directory is then
// searched for the name that decodes to the one shown.
#pragma once

#include "fileops/file_system.h"
#include "foundation/westring.h"

#include <string>

std::string Utf8Of(const Westring& text);
// The on-disk name in dir of the entry shown as `name`; its UTF-8 form when
// nothing else matches.
std::string OnDiskName(IFileSystem& fs, const std::string& dir, const Westring& name);
