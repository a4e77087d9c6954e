// Bracket matching: from one of "([{<" forward to its partner among
// ")]}>", from a closing one backward. Each further bracket of the same
// kind adds a level, each partner takes one away; the partner that brings
// the level back to zero is the match. Brackets for which counts() says
// no (in strings and comments, as the syntax colours tell) are skipped.
#pragma once

#include "editor/editor_buffer.h"

#include <functional>
#include <optional>

using TBracketFilter = std::function<bool(int line, int index)>;

std::optional<TTextPos> MatchBracket(const OXEditorBuffer& buffer, TTextPos at,
                                     const TBracketFilter& counts = {});
