/*
 * Rebuilds a wide name from a RAR Unicode name field. Without a NUL, the whole field is decoded as
 * UTF-8. Otherwise the bytes after the NUL start with a high byte, followed by flag bytes. Each
 * flag byte's 2-bit groups, taken from the top down, pick how the next character is built.
 */
#include "archives/rar_unicode_name.h"

#include "archives/archive_names.h"

#include <cstring>

void DecodeRarUnicodeName(const char* field, size_t size, std::wstring& out) {
    const void* nul = std::memchr(field, 0, size);
    if (!nul) {
        CArchiveNameDecoder::DecodeUtf8(field, size, out);
        return;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(field);
    const size_t byteNameSize = size_t(static_cast<const char*>(nul) - field);
    size_t at = byteNameSize + 1;
    out.clear();
    // A field that ends at the NUL gives an empty name.
    if (at >= size) return;
    const unsigned high = bytes[at++];
    unsigned flags = 0;
    int flagBits = 0;
    while (at < size) {
        if (flagBits == 0) {
            flags = bytes[at++];
            flagBits = 8;
            // A flag byte with nothing after it ends the name.
            if (at >= size) break;
        }
        // Kind 0 takes one byte as is; 1 puts high above one byte; 2 reads two bytes, low byte
        // first; 3 copies a run from the byte name.
        const unsigned kind = flags >> 6;
        flags = (flags << 2) & 0xFF;
        flagBits -= 2;
        switch (kind) {
        case 0:
            out.push_back(wchar_t(bytes[at++]));
            break;
        case 1:
            out.push_back(wchar_t(high * 256 + bytes[at++]));
            break;
        case 2:
            if (at + 1 >= size) return;
            out.push_back(wchar_t(bytes[at] | bytes[at + 1] << 8));
            at += 2;
            break;
        case 3: {
            const unsigned length = bytes[at++];
            unsigned correction = 0;
            if (length & 0x80) {
                if (at >= size) return;
                correction = bytes[at++];
            }
            // Characters copied from the byte name at the same position.
            for (unsigned k = 0; k < (length & 0x7F) + 2; ++k) {
                const size_t from = out.size();
                if (from >= byteNameSize) break;
                const unsigned b = bytes[from];
                if (length & 0x80)
                    out.push_back(wchar_t(((b + correction) & 0xFF) + high * 256));
                else
                    out.push_back(wchar_t(b));
            }
            break;
        }
        }
    }
}
