// Naming of numbered code pages for iconv: 878 and 20866 are "KOI8-R", 819
// is "ISO-8859-1", any other n is "CP<n>". The conversions themselves are
// Westring::ToCodePage and Westring::FromCodePage.
#pragma once

#include "foundation/estring.h"

Estring CodePageName(int codePage);
