// Quoting a name for the shell so that it reaches the command as one word,
// unchanged, whatever it holds. A backslash goes before each character that
// means something to a POSIX shell or to zsh (blank, tab, ! $ ~ ` [ ] { } ( )
// \ ' " < > & | ; # * ? = ^); a name holding a line break is put in single
// quotes instead, because a backslash before a line break joins lines.
#pragma once

#include <string>
#include <string_view>

std::wstring QuoteForShell(std::wstring_view name);
// Every macro character doubled, so a text can stand in a template literally.
std::wstring EscapeMacroChar(std::wstring_view text, wchar_t macroChar);
