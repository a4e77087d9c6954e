// The byte-level state machine of the terminal stream.
#include "exec/term_parser.h"

namespace {
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kCan = 0x18;
constexpr uint8_t kSub = 0x1A;
constexpr uint8_t kBel = 0x07;
constexpr char32_t kReplacement = 0xFFFD;
// Parameter values saturate here instead of overflowing int.
constexpr int kMaxParamValue = 65535;
// OSC text beyond this length is dropped, but the string is still consumed up to its terminator.
constexpr size_t kMaxOscText = 4096;
} // namespace

// Printable ASCII in the ground state goes straight into the print buffer. Every other byte goes
// through Byte. The buffer is handed over at the end of each call, while a partial UTF-8 character
// or sequence stays in the member state for the next chunk.
void CTermParser::Feed(const char* bytes, size_t count) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes);
    const uint8_t* end = p + count;
    while (p < end) {
        // Fast path: plain ASCII text in the ground state.
        if (m_state == State::Ground && m_utf8Need == 0) {
            while (p < end && *p >= 0x20 && *p < 0x7F) {
                if (m_printCount == static_cast<int>(sizeof m_print / sizeof m_print[0]))
                    FlushPrint();
                m_print[m_printCount++] = *p++;
            }
            // The byte that stopped the run is left for Byte.
            if (p == end) break;
        }
        Byte(*p++);
    }
    FlushPrint();
}

// The count is cleared before the sink call, so the buffer reads as empty from that point on.
void CTermParser::FlushPrint() {
    if (m_printCount == 0) return;
    const int n = m_printCount;
    m_printCount = 0;
    m_sink.Print(m_print, n);
}

void CTermParser::PutChar(char32_t ch) {
    if (m_printCount == static_cast<int>(sizeof m_print / sizeof m_print[0])) FlushPrint();
    m_print[m_printCount++] = ch;
}

void CTermParser::Byte(uint8_t b) {
    switch (m_state) {
    case State::Ground:
        GroundByte(b);
        return;
    case State::Escape:
    case State::EscapeIntermediate:
        EscapeByte(b);
        return;
    case State::CsiEntry:
    case State::CsiParam:
    case State::CsiIntermediate:
    case State::CsiIgnore:
        CsiByte(b);
        return;
    case State::String:
    case State::StringEscape:
        StringByte(b);
        return;
    }
}

// A pending UTF-8 character is checked before anything else, so a control byte in the middle of
// one first yields U+FFFD. Printable text is flushed before a control or escape, so the sink sees
// events in stream order. DEL goes to Control.
void CTermParser::GroundByte(uint8_t b) {
    if (m_utf8Need != 0 || b >= 0x80) {
        Utf8Byte(b);
        return;
    }
    if (b == kEsc) {
        FlushPrint();
        EnterEscape();
    } else if (b < 0x20 || b == 0x7F) {
        FlushPrint();
        m_sink.Control(b);
    } else {
        PutChar(b);
    }
}

// Each continuation byte adds 6 bits. For E2 82 AC, the lead gives value 2, need 2 and minimum
// 0x800. Then 82 gives 0x82 and AC gives 0x20AC, which is printed. An overlong E0 80 80 ends at 0,
// which is below 0x800, so it becomes U+FFFD. Surrogates and values above U+10FFFF become U+FFFD
// too.
void CTermParser::Utf8Byte(uint8_t b) {
    if (m_utf8Need != 0) {
        if ((b & 0xC0) == 0x80) {
            m_utf8Value = (m_utf8Value << 6) | (b & 0x3F);
            if (--m_utf8Need == 0) {
                const char32_t v = m_utf8Value;
                const bool bad = v < m_utf8Min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF);
                PutChar(bad ? kReplacement : v);
            }
            return;
        }
        // The sequence broke off: what came so far is one bad character,
        // and this byte starts afresh.
        m_utf8Need = 0;
        PutChar(kReplacement);
        GroundByte(b);
        return;
    }
    // C0 and C1 could only start overlong forms, and F5 to FF would exceed U+10FFFF. These, like a
    // stray continuation byte, fall to the else branch.
    if (b >= 0xC2 && b <= 0xDF) {
        m_utf8Need = 1;
        m_utf8Value = b & 0x1F;
        m_utf8Min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        m_utf8Need = 2;
        m_utf8Value = b & 0x0F;
        m_utf8Min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        m_utf8Need = 3;
        m_utf8Value = b & 0x07;
        m_utf8Min = 0x10000;
    } else {
        PutChar(kReplacement);
    }
}

// A UTF-8 character cut short by ESC is emitted as U+FFFD and flushed before the sequence takes
// effect.
void CTermParser::EnterEscape() {
    if (m_utf8Need != 0) {
        m_utf8Need = 0;
        PutChar(kReplacement);
        FlushPrint();
    }
    m_state = State::Escape;
    m_escIntermediate = 0;
}

// Inside escape and control sequences: ESC starts afresh, CAN and SUB
// abandon the sequence, other C0 controls act at once. True when taken.
bool CTermParser::SequenceControl(uint8_t b) {
    if (b == kEsc) {
        EnterEscape();
        return true;
    }
    if (b == kCan || b == kSub) {
        m_state = State::Ground;
        return true;
    }
    if (b < 0x20) {
        m_sink.Control(b);
        return true;
    }
    return false;
}

void CTermParser::EscapeByte(uint8_t b) {
    if (SequenceControl(b)) return;
    // Only the last intermediate byte is kept, because each one overwrites the previous one.
    if (b >= 0x20 && b <= 0x2F) {
        m_escIntermediate = static_cast<char>(b);
        m_state = State::EscapeIntermediate;
        return;
    }
    // Introducers are recognised only directly after ESC. With an intermediate, the same bytes are
    // plain finals.
    if (m_state == State::Escape) {
        switch (b) {
        case '[':
            m_csi = TCsi{};
            m_paramOverflow = false;
            m_state = State::CsiEntry;
            return;
        case ']':
            StartString(true);
            return;
        case 'P':
        case '_':
        case '^':
        case 'X':
            StartString(false);
            return;
        default:
            break;
        }
    }
    // Bytes outside 0x30 to 0x7E end the sequence without an event. For example, ESC ( 0 reaches
    // the sink as Escape('(', '0').
    m_state = State::Ground;
    if (b >= 0x30 && b <= 0x7E) m_sink.Escape(m_escIntermediate, static_cast<char>(b));
}

// The first digit creates parameter 0 if needed and turns an empty -1 into 0. Digits 7 0 0 0 0
// give 70000, which is clamped to 65535. Later digits stay clamped, since 65535 * 10 + 9 still
// fits in an int.
void CTermParser::ParamDigit(uint8_t b) {
    if (m_paramOverflow) return;
    if (m_csi.count == 0) {
        m_csi.count = 1;
        m_csi.params[0] = -1;
    }
    int& v = m_csi.params[m_csi.count - 1];
    if (v < 0) v = 0;
    if (v <= kMaxParamValue) v = v * 10 + (b - '0');
    if (v > kMaxParamValue) v = kMaxParamValue;
}

// A leading separator leaves parameter 0 empty. For example, CSI ;5H gives params -1 and 5 with
// count 2. The ':' bit is set on the index of the new parameter.
void CTermParser::ParamSeparator(bool sub) {
    if (m_csi.count == 0) {
        m_csi.count = 1;
        m_csi.params[0] = -1;
    }
    // Once 32 parameters exist, the overflow flag makes ParamDigit ignore the digits of any
    // further ones as well.
    if (m_csi.count >= kMaxCsiParams) { // further parameters are dropped
        m_paramOverflow = true;
        return;
    }
    m_csi.params[m_csi.count] = -1;
    if (sub) m_csi.subMask |= 1u << m_csi.count;
    ++m_csi.count;
}

// A final byte ends the sequence, but one in the ignore state is swallowed. A byte of 0x7F or
// above, a parameter byte after an intermediate, or a prefix byte anywhere but first makes the
// rest of the sequence ignored.
void CTermParser::CsiByte(uint8_t b) {
    if (SequenceControl(b)) return;
    if (b >= 0x40 && b <= 0x7E) {
        const bool ignore = m_state == State::CsiIgnore;
        m_state = State::Ground;
        if (!ignore) {
            m_csi.final = static_cast<char>(b);
            m_sink.ControlSequence(m_csi);
        }
        return;
    }
    if (m_state == State::CsiIgnore || b >= 0x7F) {
        m_state = State::CsiIgnore;
        return;
    }
    if (b >= 0x20 && b <= 0x2F) {
        m_csi.intermediate = static_cast<char>(b);
        m_state = State::CsiIntermediate;
        return;
    }
    // 0x30..0x3F: parameter bytes.
    if (m_state == State::CsiIntermediate) {
        m_state = State::CsiIgnore;
        return;
    }
    // A prefix is only taken as the very first byte.
    if (b >= '<' && b <= '?') {
        if (m_state == State::CsiEntry) {
            m_csi.prefix = static_cast<char>(b);
            m_state = State::CsiParam;
        } else {
            m_state = State::CsiIgnore;
        }
        return;
    }
    m_state = State::CsiParam;
    if (b >= '0' && b <= '9')
        ParamDigit(b);
    else if (b == ';' || b == ':')
        ParamSeparator(b == ':');
}

// Only OSC text is kept. DCS, APC, PM and SOS bodies are discarded.
void CTermParser::StartString(bool osc) {
    m_state = State::String;
    m_stringIsOsc = osc;
    m_osc.clear();
}

void CTermParser::EndString() {
    m_state = State::Ground;
    if (m_stringIsOsc) m_sink.OperatingSystemCommand(m_osc);
    m_osc.clear();
}

void CTermParser::StringByte(uint8_t b) {
    if (m_state == State::StringEscape) {
        if (b == '\\') {
            EndString();
            return;
        }
        // Any other byte after ESC ends the string and starts a sequence.
        EndString();
        EnterEscape();
        EscapeByte(b);
        return;
    }
    if (b == kEsc) {
        m_state = State::StringEscape;
        return;
    }
    if (b == kCan || b == kSub) {
        m_state = State::Ground;
        m_osc.clear();
        return;
    }
    if (b == kBel && m_stringIsOsc) {
        EndString();
        return;
    }
    // Control bytes are left out of OSC text, while bytes 0x80 and above are kept as raw bytes.
    if (m_stringIsOsc && b >= 0x20 && m_osc.size() < kMaxOscText) m_osc += static_cast<char>(b);
}
