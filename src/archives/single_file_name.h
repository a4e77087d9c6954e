// The member name of a single compressed file derived from the archive's
// own name: without its directory, the type's extension taken off, or the
// short TAR extension turned into ".tar" (backup.tgz holds backup.tar).
#pragma once

#include <string>

std::wstring SingleFileMemberName(const std::wstring& archivePath, const wchar_t* extension,
                                  const wchar_t* tarExtension);
