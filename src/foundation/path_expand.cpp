// "~/" and "$NAME" expansion.
#include "foundation/path_expand.h"

#include "foundation/options.h"

namespace {

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

Estring ExpandPath(const Estring& text, const TVariableLookup& lookup) {
    const TVariableLookup& find =
        lookup ? lookup
               : TVariableLookup([](const char* n, Estring& v) { return LookupEnvironment(n, v); });
    Estring out;
    int i = 0;
    const int n = text.Length();
    Estring value;
    if (n >= 2 && text.At(0) == '~' && text.At(1) == '/') {
        if (find("HOME", value)) {
            out.Append(value);
            out.Append('/');
            i = 2;
        }
    }
    while (i < n) {
        const char c = text.At(i);
        if (c != '$' || !IsNameChar(text.At(i + 1))) {
            out.Append(c);
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < n && IsNameChar(text.At(end)))
            ++end;
        const Estring name = text.Mid(i + 1, end - i - 1);
        if (!find(name.Text(), value)) {
            out.Append(text.Text() + i, end - i);
            i = end;
            continue;
        }
        out.Append(value);
        i = end;
        if (text.At(i) == '$') ++i;
    }
    return out;
}

Westring ExpandPath(const Westring& text, const TVariableLookup& lookup) {
    Westring out;
    out.FromUtf8(ExpandPath(text.ToUtf8(), lookup));
    return out;
}
