// The Unicode case table: simple lower/upper-case mappings of U+0000 to
// U+104FF, built once on first use (thread-safe) and kept for the process.
// Anything outside that range, negative values included, maps to itself.
// A look-up is two array indexings.
#pragma once

wchar_t CaseUpper(wchar_t c) noexcept;
wchar_t CaseLower(wchar_t c) noexcept;
