// Reading a text file into the editor's buffer: the format detected (a byte
// order mark always wins) or chosen, every line with the terminator it had,
// and one empty line more when the file is empty or ends with a line end,
// so the cursor can stand after the last terminator. Lines that held bytes
// which did not decode keep them as raw byte characters and are counted.
#pragma once

#include "editor/editor_buffer.h"
#include "editor/file_stamp.h"
#include "foundation/westring.h"
#include "text/text_format.h"

struct TLoadInfo {
    TTextEncoding encoding;
    LineEnd lineEnd = LineEnd::Unknown;
    int undecodableLines = 0;
    TFileStamp stamp; // of the file as it was read
};

// 0, or the errno value of the failure (ENOMEM: a line could not be
// allocated, the message "out of memory"). On failure the buffer holds one
// empty line.
[[nodiscard]] int LoadTextFile(const Westring& path, const TTextEncoding& wanted,
                               OXEditorBuffer& buffer, TLoadInfo& info);
