// Names of RAR file headers flagged Unicode: a byte name, a NUL and an
// encoded part that rebuilds the wide name from the byte name and a high
// byte; without a NUL the whole field is UTF-8.
#pragma once

#include <cstddef>
#include <string>

void DecodeRarUnicodeName(const char* field, size_t size, std::wstring& out);
