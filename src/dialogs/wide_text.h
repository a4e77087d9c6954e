// The Westring <-> char32_t conversions live in the foundation now; this
// header stays so that existing includes keep working.
#pragma once

#include "foundation/text_convert.h"
