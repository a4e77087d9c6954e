/*
 * Turns the editor buffer into the bytes it is saved as. EncodeBufferPieces walks the lines in
 * order and encodes each one through a single CLineEncoder built for the buffer's encoding. After
 * each line it appends the terminator SavedTerminator picks, taken from strings encoded once up
 * front. It hands the output to write whenever it reaches about 1 MiB. EncodeBufferText gathers
 * those pieces into one string.
 */
#include "editor/text_save.h"

#include "text/code_page.h"
#include "text/raw_bytes.h"
#include "text/text_decoder.h"

#include <algorithm>

namespace {

// Only the four real line ends count; any other value, such as None, means no terminator bytes are
// written.
bool IsTerminator(LineEnd end) {
    return end == LineEnd::CrLf || end == LineEnd::Lf || end == LineEnd::Cr || end == LineEnd::Nul;
}

// Encodes text with the common cases done in place: ASCII in UTF-8 and
// code pages, and code page bytes through the table looked up once.
class CLineEncoder {
public:
    // The code page table is fetched once here, and only for CodePage; for every other format
    // m_table stays null, so Append skips both table steps.
    explicit CLineEncoder(const TTextEncoding& encoding)
        : m_encoding(encoding),
          m_table(encoding.format == TextFormat::CodePage ? CCodePageTable::Get(encoding.codePage)
                                                          : nullptr) {}

    void Append(std::u32string_view text, std::string& out) const {
        // Formats that write ASCII as single bytes.
        const bool bytes = m_encoding.format == TextFormat::Utf8 ||
                           m_encoding.format == TextFormat::Detect ||
                           m_encoding.format == TextFormat::CodePage;
        for (char32_t c : text) {
            // Under a code page, ASCII is copied only when the table maps it to itself; for
            // example 'A' (0x41) is copied only when FromWide gives 0x41.
            if (bytes && c < 0x80 && (!m_table || m_table->FromWide(c) == static_cast<int>(c))) {
                out.push_back(static_cast<char>(c));
                continue;
            }
            // Raw byte characters skip the table lookup and are left to EncodeChar.
            if (m_table && !IsRawByteChar(c)) {
                const int b = m_table->FromWide(c);
                // A negative result is never written as a byte; the character falls through to
                // EncodeChar.
                if (b >= 0) {
                    out.push_back(static_cast<char>(b));
                    continue;
                }
            }
            EncodeChar(c, m_encoding, out);
        }
    }

    // A line kept a byte a character (each byte the character's value):
    // ASCII runs are copied as they stand where the encoding allows.
    void AppendNarrow(std::string_view bytes, std::string& out, std::u32string& wide) const {
        // Each byte is taken as the code point of its value, so ASCII runs are copied as they are.
        // A byte of 0x80 or above becomes two UTF-8 bytes; for example 0xE9 gives 0xC0|3 = 0xC3
        // and then 0x80|0x29 = 0xA9.
        if (m_encoding.format == TextFormat::Utf8 || m_encoding.format == TextFormat::Detect) {
            size_t i = 0;
            while (i < bytes.size()) {
                size_t run = i;
                while (run < bytes.size() && static_cast<uint8_t>(bytes[run]) < 0x80)
                    ++run;
                out.append(bytes.data() + i, run - i);
                // A run that reaches the end of the line leaves no high byte to encode.
                if (run == bytes.size()) break;
                const auto c = static_cast<uint8_t>(bytes[run]);
                out.push_back(static_cast<char>(0xC0 | (c >> 6)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
                i = run + 1;
            }
            return;
        }
        // For other formats the bytes are widened into the caller's scratch string, which is
        // reused from line to line, and then sent through Append.
        wide.resize(bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i)
            wide[i] = static_cast<uint8_t>(bytes[i]);
        Append(wide, out);
    }

private:
    TTextEncoding m_encoding;
    const CCodePageTable* m_table;
};

} // namespace

// Rules in order: the last line gets none; then the file's line-end mode, if it is a real
// terminator; then the line's own ending; then NewLineEnd(n).
LineEnd SavedTerminator(const OXEditorBuffer& buffer, int n) {
    // This also returns None for every n when the buffer has no lines.
    if (n >= buffer.LineCount() - 1) return LineEnd::None;
    const LineEnd mode = buffer.FileLineEnd();
    if (IsTerminator(mode)) return mode;
    const LineEnd own = buffer.LineEndOf(n);
    if (IsTerminator(own)) return own;
    return buffer.NewLineEnd(n);
}

int EncodeBufferPieces(const OXEditorBuffer& buffer,
                       const std::function<int(std::string_view)>& write) {
    constexpr size_t kPiece = size_t{1} << 20;
    const TTextEncoding& encoding = buffer.Encoding();
    std::string out;
    // The byte order mark goes first, so it leads the first piece written.
    if (encoding.bom) out = ByteOrderMark(encoding.format);
    // Room for a piece, or for the whole of a small text (a byte a
    // character and two-byte line ends), whichever is less.
    size_t room = out.size();
    // The sum stops once it reaches kPiece, so a large buffer is not walked in full twice. For
    // example, three lines of 10 characters give 36 bytes.
    for (int n = 0; n < buffer.LineCount() && room < kPiece; ++n)
        room += static_cast<size_t>(buffer.LineLength(n)) + 2;
    // A piece is flushed only after the line that crosses kPiece, so the buffer can grow past it;
    // the extra 4096 bytes leave room for that.
    out.reserve(std::min(room, kPiece) + 4096);
    const CLineEncoder encoder(encoding);
    // Indexed by the LineEnd value, so the four terminators must have values from 0 to 3.
    std::string terminators[4];
    for (LineEnd end : {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr, LineEnd::Nul})
        terminators[static_cast<int>(end)] = EncodeTerminator(TerminatorBytes(end), encoding);
    std::u32string wide;
    std::string_view narrow;
    for (int n = 0; n < buffer.LineCount(); ++n) {
        if (buffer.NarrowText(n, narrow))
            encoder.AppendNarrow(narrow, out, wide);
        else
            encoder.Append(buffer.LineText(n), out);
        const LineEnd end = SavedTerminator(buffer, n);
        if (IsTerminator(end)) out += terminators[static_cast<int>(end)];
        // Pieces always end after a whole line and its terminator.
        if (out.size() >= kPiece) {
            // The first nonzero error from write stops encoding, and the remaining lines are never
            // written.
            if (const int err = write(out)) return err;
            out.clear();
        }
    }
    // When nothing is left, write is not called; an empty buffer without a byte order mark never
    // calls it at all.
    return out.empty() ? 0 : write(out);
}

std::string EncodeBufferText(const OXEditorBuffer& buffer) {
    std::string text;
    (void)EncodeBufferPieces(buffer, [&text](std::string_view piece) {
        text.append(piece);
        return 0;
    });
    return text;
}
