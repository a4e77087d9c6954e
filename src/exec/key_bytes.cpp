// The key table of the pseudo-terminal.
#include "exec/key_bytes.h"

#include "console/text_convert.h"

namespace {

struct TKeySequence {
    TKeyCode code;
    const char* bytes;
};

// Keys whose bytes do not depend on a mode.
constexpr TKeySequence kFixed[] = {
    {Key::PgUp, "\x1b[5~"},       {Key::PgDn, "\x1b[6~"},    {Key::CtrlPgUp, "\x1b[5;5~"},
    {Key::CtrlPgDn, "\x1b[6;5~"}, {Key::Ins, "\x1b[2~"},     {Key::Del, "\x1b[3~"},
    {Key::F1, "\x1bOP"},          {Key::F2, "\x1bOQ"},       {Key::F3, "\x1bOR"},
    {Key::F4, "\x1bOS"},          {Key::F5, "\x1b[15~"},     {Key::F6, "\x1b[17~"},
    {Key::F7, "\x1b[18~"},        {Key::F8, "\x1b[19~"},     {Key::F9, "\x1b[20~"},
    {Key::F10, "\x1b[21~"},       {Key::F11, "\x1b[23~"},    {Key::F12, "\x1b[24~"},
    {Key::Backspace, "\x08"},     {Key::ShiftTab, "\x1b[Z"}, {Key::CtrlI, "\t"},
    {Key::CtrlM, "\r"},
};

// Cursor keys: the final byte after the mode's prefix.
constexpr TKeySequence kCursor[] = {
    {Key::Up, "A"},   {Key::Down, "B"}, {Key::Right, "C"},
    {Key::Left, "D"}, {Key::Home, "H"}, {Key::End, "F"},
};

// Alt+letter is sent as ESC and the letter, as terminals with meta sending
// escape do; the letter comes back from its scan code.
char AltLetterOf(TKeyCode code) {
    for (char c = 'a'; c <= 'z'; ++c)
        if (Key::AltLetter(c) == code) return c;
    return 0;
}

} // namespace

TKeyBytes TerminalKeyBytes(TKeyCode code, bool applicationCursor) {
    if (code == Key::ShiftIns) return {KeySend::Paste, {}};
    if (code == 0) return {};
    // Characters (Enter, Ctrl+letters and typed text): one byte below 0x80,
    // UTF-8 above, so the child reads text in its own encoding.
    if (code < Key::Extended) return {KeySend::Bytes, CharacterBytes(static_cast<char32_t>(code))};
    for (const TKeySequence& k : kCursor)
        if (k.code == code)
            return {KeySend::Bytes, std::string(applicationCursor ? "\x1bO" : "\x1b[") + k.bytes};
    for (const TKeySequence& k : kFixed)
        if (k.code == code) return {KeySend::Bytes, k.bytes};
    // The grey keypad operators type their character.
    if ((code & ~0xFFu) == Key::GreyOperatorBit)
        return {KeySend::Bytes, std::string(1, static_cast<char>(code & 0xFF))};
    if (const char letter = AltLetterOf(code))
        return {KeySend::Bytes, std::string("\x1b") + letter};
    return {};
}

std::string CharacterBytes(char32_t ch) {
    if (ch < 0x80) return std::string(1, static_cast<char>(ch));
    return U32ToUtf8(std::u32string_view(&ch, 1));
}

std::string PasteBytes(std::u32string_view text, bool bracketed) {
    std::u32string typed;
    typed.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t ch = text[i];
        if (ch == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') continue;
        typed += ch == U'\n' ? U'\r' : ch;
    }
    std::string bytes = U32ToUtf8(typed);
    if (!bracketed) return bytes;
    static const std::string kEnd = "\x1b[201~";
    for (size_t at; (at = bytes.find(kEnd)) != std::string::npos;)
        bytes.erase(at, kEnd.size());
    return "\x1b[200~" + bytes + kEnd;
}
