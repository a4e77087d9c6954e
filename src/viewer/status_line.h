// The viewer's status line: "View: " and the file name (shortened to the
// screen width less 22 cells), the size at column width - 15 and the
// position as a percentage ("%3d.%02d%%") at column width - 7.
#pragma once

#include <cstdint>
#include <string>

// top * 100 / size with two decimals; "100.00%" for an empty file.
std::u32string PercentText(int64_t top, int64_t size);

std::u32string StatusLineText(const std::u32string& name, int64_t size, int64_t top, int width,
                              bool thousandSeparator);
