// Expansion of configured paths and values: a leading "~/" becomes $HOME and
// "/", then every "$NAME" (letters, digits, '_') becomes the variable's value;
// a '$' right after the name is consumed with it, so "$NAME$" works too. A '$'
// not followed by a name character, or naming an unknown variable, stays.
#pragma once

#include "foundation/estring.h"
#include "foundation/westring.h"

#include <functional>

// Looks a variable up; false when it does not exist.
using TVariableLookup = std::function<bool(const char* name, Estring& value)>;

// With the default lookup the "[Environment]" table is asked first, then the
// process environment.
Estring ExpandPath(const Estring& text, const TVariableLookup& lookup = {});
// The same, giving up as soon as the result would grow past `limit` bytes:
// false then, with `out` cleared. Values that refer to each other can grow
// geometrically ("B=$A$A", "C=$B$B", ...); this is how they stay bounded.
[[nodiscard]] bool ExpandPathBounded(const Estring& text, size_t limit, Estring& out,
                                     const TVariableLookup& lookup = {});
// The same on UTF-8 encoded wide text.
Westring ExpandPath(const Westring& text, const TVariableLookup& lookup = {});
