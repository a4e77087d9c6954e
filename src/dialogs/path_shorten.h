// Fitting a path into a given number of columns: the path is kept whole when
// it fits; otherwise its first component stays, "..." stands for the middle
// and the end of the path (the name) is kept. The result never exceeds width.
#pragma once

#include <string>
#include <string_view>

std::u32string ShortenPath(std::u32string_view path, int width);
