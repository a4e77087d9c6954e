// Word characters of searches and word-wise moves: letters of any script,
// digits and the underscore. Raw byte characters are never part of a word.
#pragma once

bool IsTextWordChar(char32_t c);
