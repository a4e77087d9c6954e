// The name case rules: a mode per part of a name ('l' lower, 'u' upper,
// 'm' mixed, 'n' none), the name split at its last "." (the extension keeps
// its dot; a name without one is all name), and mixed case, which capitalises
// each word: letters after a letter or digit are lower-cased, a word starts
// after any other character but an apostrophe, and after "O'" a new word
// starts ("O'Brien") unless one letter or "ll"/"ve" follows ("I'm", "We'll").
// Pure functions over wide text.
#pragma once

#include <string>

enum class CaseMode : char { Lower = 'l', Upper = 'u', Mixed = 'm', None = 'n' };

// 'l', 'u', 'm' or 'n' (either case); anything else is None.
CaseMode CaseModeFromChar(char c);

// One part of a name in the given mode.
std::wstring ApplyCaseMode(const std::wstring& part, CaseMode mode);

// The whole name: the part before the last "." in nameMode, the rest in
// extensionMode.
std::wstring ChangeNameCase(const std::wstring& name, CaseMode nameMode, CaseMode extensionMode);
