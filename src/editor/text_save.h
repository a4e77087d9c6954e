// The bytes the editor's buffer is saved as: the byte order mark when the
// encoding has one, every line encoded with its terminator (the file's
// line-end mode, or the line's own in a file with mixed line ends), the
// last line without one. Raw byte characters (bytes that did not decode
// when the file was read) are written back as those bytes, so a buffer
// saved without an edit gives back exactly the file it was read from.
#pragma once

#include "editor/editor_buffer.h"

#include <functional>
#include <string>
#include <string_view>

// The terminator line n is written with (None for the last line).
LineEnd SavedTerminator(const OXEditorBuffer& buffer, int n);

std::string EncodeBufferText(const OXEditorBuffer& buffer);

// The same bytes handed to write a piece at a time (about 1 MiB each), so
// a large text is never held twice; 0, or the first error write gave.
int EncodeBufferPieces(const OXEditorBuffer& buffer,
                       const std::function<int(std::string_view)>& write);
