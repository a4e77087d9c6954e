// MessageBox: the question and error box used everywhere. The low nibble of
// the flags picks the button set, bit 0x10 the "Messages" colour class
// instead of "Errors". The result is a character code: 'y' for OK or Enter,
// 's', 'a', 'e', 'd', 'r' for the other buttons and 27 for Cancel or Esc.
#pragma once

#include "foundation/westring.h"

#include <cstdint>
#include <string>
#include <vector>

enum MessageBoxFlags : uint8_t {
    kMbOk = 0,
    kMbOkCancel = 1,
    kMbOkCancelSkipAllNone = 2,
    kMbRetrySkipCancel = 3,
    kMbOkCancelSkipAllNoneOlder = 4,
    kMbMessageColours = 0x10,
};

int MessageBox(const Westring& text, const Westring& detail = Westring(), uint8_t flags = kMbOk);

// The message cut into lines of at most limit characters, at the last blank
// before the limit (hard at the limit when a line has none). A line feed
// always ends a line.
std::vector<std::u32string> BreakMessageLines(std::u32string_view text, int limit);
