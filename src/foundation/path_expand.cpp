// "~/" and "$NAME" expansion.
#include "foundation/path_expand.h"

#include "foundation/options.h"

#include <cstdint>

namespace {

// Clears the result so a refused expansion never hands back a partial string.
bool Fail(Estring& out) {
    out.Clear();
    return false;
}

// Only ASCII letters, digits and '_' count; any other byte ends a name.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

Estring ExpandPath(const Estring& text, const TVariableLookup& lookup) {
    Estring out;
    (void)ExpandPathBounded(text, SIZE_MAX, out, lookup);
    return out;
}

bool ExpandPathBounded(const Estring& text, size_t limit, Estring& out,
                       const TVariableLookup& lookup) {
    const TVariableLookup& find =
        lookup ? lookup
               : TVariableLookup([](const char* n, Estring& v) { return LookupEnvironment(n, v); });
    out.Clear();
    // Checked before every piece is added, so the string never grows far
    // past the limit however large a value is.
    auto fits = [&](int more) {
        return static_cast<size_t>(out.Length()) + static_cast<size_t>(more) <= limit;
    };
    int i = 0;
    const int n = text.Length();
    Estring value;
    // Only a leading "~/" is replaced, and only when HOME is found; otherwise the "~" is copied
    // like any other byte.
    if (n >= 2 && text.At(0) == '~' && text.At(1) == '/') {
        if (find("HOME", value)) {
            if (!fits(value.Length() + 1)) return Fail(out);
            out.Append(value);
            out.Append('/');
            i = 2;
        }
    }
    while (i < n) {
        const char c = text.At(i);
        if (c != '$' || !IsNameChar(text.At(i + 1))) {
            if (!fits(1)) return Fail(out);
            out.Append(c);
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < n && IsNameChar(text.At(end)))
            ++end;
        const Estring name = text.Mid(i + 1, end - i - 1);
        // An unknown name is copied back with its '$', so "$NOPE/x" stays exactly as written.
        if (!find(name.Text(), value)) {
            if (!fits(end - i)) return Fail(out);
            out.Append(text.Text() + i, end - i);
            i = end;
            continue;
        }
        if (!fits(value.Length())) return Fail(out);
        out.Append(value);
        i = end;
        // Only after a known name: with A=x, "$A$B" becomes "xB", because the second '$' is taken
        // as the first name's terminator.
        if (text.At(i) == '$') ++i;
    }
    return true;
}

Westring ExpandPath(const Westring& text, const TVariableLookup& lookup) {
    Westring out;
    // Converted to UTF-8, expanded as bytes, then converted back to wide text.
    out.FromUtf8(ExpandPath(text.ToUtf8(), lookup));
    return out;
}
