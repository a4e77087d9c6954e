#include "editor/text_save.h"

#include "text/code_page.h"
#include "text/raw_bytes.h"
#include "text/text_decoder.h"

namespace {

bool IsTerminator(LineEnd end) {
    return end == LineEnd::CrLf || end == LineEnd::Lf || end == LineEnd::Cr || end == LineEnd::Nul;
}

// Encodes text with the common cases done in place: ASCII in UTF-8 and
// code pages, and code page bytes through the table looked up once.
class CLineEncoder {
public:
    explicit CLineEncoder(const TTextEncoding& encoding)
        : m_encoding(encoding),
          m_table(encoding.format == TextFormat::CodePage ? CCodePageTable::Get(encoding.codePage)
                                                          : nullptr) {}

    void Append(std::u32string_view text, std::string& out) const {
        const bool bytes = m_encoding.format == TextFormat::Utf8 ||
                           m_encoding.format == TextFormat::Detect ||
                           m_encoding.format == TextFormat::CodePage;
        for (char32_t c : text) {
            if (bytes && c < 0x80 && (!m_table || m_table->FromWide(c) == static_cast<int>(c))) {
                out.push_back(static_cast<char>(c));
                continue;
            }
            if (m_table && !IsRawByteChar(c)) {
                const int b = m_table->FromWide(c);
                if (b >= 0) {
                    out.push_back(static_cast<char>(b));
                    continue;
                }
            }
            EncodeChar(c, m_encoding, out);
        }
    }

private:
    TTextEncoding m_encoding;
    const CCodePageTable* m_table;
};

} // namespace

LineEnd SavedTerminator(const OXEditorBuffer& buffer, int n) {
    if (n >= buffer.LineCount() - 1) return LineEnd::None;
    const LineEnd mode = buffer.FileLineEnd();
    if (IsTerminator(mode)) return mode;
    const LineEnd own = buffer.LineEndOf(n);
    if (IsTerminator(own)) return own;
    return buffer.NewLineEnd(n);
}

std::string EncodeBufferText(const OXEditorBuffer& buffer) {
    const TTextEncoding& encoding = buffer.Encoding();
    std::string out;
    if (encoding.bom) out = ByteOrderMark(encoding.format);
    const CLineEncoder encoder(encoding);
    std::string terminators[4];
    for (LineEnd end : {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr, LineEnd::Nul})
        terminators[static_cast<int>(end)] = EncodeTerminator(TerminatorBytes(end), encoding);
    for (int n = 0; n < buffer.LineCount(); ++n) {
        encoder.Append(buffer.LineText(n), out);
        const LineEnd end = SavedTerminator(buffer, n);
        if (IsTerminator(end)) out += terminators[static_cast<int>(end)];
    }
    return out;
}
