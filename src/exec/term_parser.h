// CTermParser: the first layer of the terminal emulation. Bytes from a child
// program go in, in chunks cut anywhere; events come out: runs of printable
// characters (decoded from UTF-8), C0 controls, escape sequences and control
// sequences with their parameters. Operating-system commands, device control
// strings, APC, PM and SOS strings are consumed whole and never printed.
// A character or sequence cut at the end of a chunk is completed by the next
// one: all partial state lives in the parser. Invalid UTF-8 becomes U+FFFD.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kMaxCsiParams = 32;

// One control sequence: ESC [ prefix params intermediate final.
struct TCsi {
    char prefix = 0;       // '?', '>', '<', '=' or 0
    char intermediate = 0; // the last byte of 0x20..0x2F, or 0
    char final = 0;
    int count = 0; // parameters written, empty ones included
    int params[kMaxCsiParams] = {};
    uint32_t subMask = 0; // bit i: parameter i came after a ':'

    // Parameter i, -1 when it was left out or empty.
    int Raw(int i) const { return i >= 0 && i < count ? params[i] : -1; }
    // Parameter i, or def when it was left out, empty or 0 (counts).
    int Count(int i, int def = 1) const {
        const int v = Raw(i);
        return v > 0 ? v : def;
    }
    bool IsSub(int i) const { return i > 0 && i < 32 && (subMask >> i) & 1u; }
};

class ITermParserSink {
public:
    virtual ~ITermParserSink() = default;
    virtual void Print(const char32_t* text, int count) = 0;
    virtual void Control(char32_t c) = 0; // 0x00..0x1F except ESC, and 0x7F
    virtual void Escape(char intermediate, char final) = 0;
    virtual void ControlSequence(const TCsi& csi) = 0;
    // An operating-system command's text (cut to a bounded length).
    virtual void OperatingSystemCommand(std::string_view text) { (void)text; }
};

class CTermParser {
public:
    explicit CTermParser(ITermParserSink& sink) : m_sink(sink) {}

    void Feed(const char* bytes, size_t count);
    void Feed(std::string_view bytes) { Feed(bytes.data(), bytes.size()); }
    // True while a character or sequence waits for more bytes.
    bool Pending() const { return m_state != State::Ground || m_utf8Need != 0; }

private:
    enum class State : uint8_t {
        Ground,
        Escape,
        EscapeIntermediate,
        CsiEntry,
        CsiParam,
        CsiIntermediate,
        CsiIgnore,
        String,       // OSC, DCS, APC, PM, SOS: consumed up to the terminator
        StringEscape, // ESC inside a string: '\' ends it
    };

    void Byte(uint8_t b);
    void GroundByte(uint8_t b);
    void Utf8Byte(uint8_t b);
    void PutChar(char32_t ch);
    void FlushPrint();
    void EnterEscape();
    bool SequenceControl(uint8_t b);
    void EscapeByte(uint8_t b);
    void CsiByte(uint8_t b);
    void StringByte(uint8_t b);
    void StartString(bool osc);
    void EndString();
    void ParamDigit(uint8_t b);
    void ParamSeparator(bool sub);

    ITermParserSink& m_sink;
    State m_state = State::Ground;
    // UTF-8 in progress.
    int m_utf8Need = 0;
    char32_t m_utf8Value = 0;
    char32_t m_utf8Min = 0;
    // Printable run not yet handed over.
    char32_t m_print[256];
    int m_printCount = 0;
    // Escape and control sequence in progress.
    char m_escIntermediate = 0;
    TCsi m_csi;
    bool m_paramOverflow = false;
    // String in progress (only OSC text is kept).
    bool m_stringIsOsc = false;
    std::string m_osc;
};
