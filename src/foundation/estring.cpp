// Estring extras: raw-byte fields, formatting, error texts, tab expansion,
// comparison and key/value lines. Splitting lives in string_split.cpp.
#include "foundation/estring.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

Estring Estring::FromRawBytes(const void* bytes, int count) {
    const char* chars = static_cast<const char*>(bytes);
    // A null pointer or a negative count gives an empty string.
    if (!chars || count < 0) count = 0;
    // Only trailing white space goes; NUL padding is not white space to isspace and stays.
    while (count > 0 && std::isspace(static_cast<unsigned char>(chars[count - 1])))
        --count;
    return Estring(chars, count);
}

Estring Estring::Format(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the full length it needed. At 1024 or more the text was cut, and only 1023
    // bytes, the buffer minus its terminator, are kept: 1500 gives 1023.
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return Estring();
    return Estring(buffer,
                   n < static_cast<int>(sizeof buffer) ? n : static_cast<int>(sizeof buffer) - 1);
}

Estring Estring::ErrorText(int error) {
    return Estring(std::strerror(error), Trim::Right);
}

Estring Estring::ExpandTabs(int width) const {
    // With width 1 each tab becomes 1 - 0 - 1 = 0 spaces and simply disappears.
    if (width < 1) width = 1;
    Estring out(SizeHint{m_length});
    for (int i = 0; i < m_length; ++i) {
        if (m_text[i] != '\t') {
            out.Append(m_text[i]);
            continue;
        }
        // One fewer than the distance to the next tab stop, as the viewer expects.
        for (int pad = width - out.Length() % width - 1; pad > 0; --pad)
            out.Append(' ');
    }
    return out;
}

int Estring::CompareIgnoreCase(const char* a, const char* b) noexcept {
    return strcasecmp(a ? a : "", b ? b : "");
}

bool Estring::SplitKeyValue(char separator, Estring& key, Estring& value) const {
    const int sep = Find(separator);
    const int comment = Find(';');
    // A ';' before the separator marks a comment, so the line holds no key/value pair.
    if (sep < 0 || (comment >= 0 && comment < sep)) {
        key = *this;
        value.Clear();
        return false;
    }
    // " name = val ; note" gives key "name" and value "val".
    key = Estring(Left(sep), Trim::Both);
    Estring rest = Mid(sep + 1);
    const int cut = rest.Find(';');
    value = Estring(cut >= 0 ? rest.Left(cut) : rest, Trim::Both);
    return true;
}

namespace {

// Copies at most size - 1 bytes and always terminates; a null target or a size of zero or less is
// left untouched.
void CopyTruncated(const Estring& from, char* to, int size) {
    if (!to || size <= 0) return;
    const int n = from.Length() < size - 1 ? from.Length() : size - 1;
    std::memcpy(to, from.Text(), n);
    to[n] = 0;
}

} // namespace

bool Estring::SplitKeyValue(char separator, char* key, int keySize, char* value,
                            int valueSize) const {
    Estring k;
    Estring v;
    const bool found = SplitKeyValue(separator, k, v);
    CopyTruncated(k, key, keySize);
    CopyTruncated(v, value, valueSize);
    return found;
}
