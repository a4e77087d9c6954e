/*
 * Turns key-script text into TScriptKey records. ParseKeyScript walks the script: each <...> span
 * goes to ParseNamed, and every other byte run is taken as one UTF-8 character typed as itself.
 * ParseNamed strips modifier prefixes, finds a base value from the name table, an F-number or a
 * single character, then passes it through TranslateKeyEvent so the result matches what the key
 * table gives the program. Parsing stops at the first bad span. Keys appended before it stay in
 * the output vector.
 */
#include "key_script.h"

#include "console/key_table.h"
#include "console/text_convert.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace {
const std::map<std::string, uint32_t>& NamedKeyvals() {
    // Lookups use the lower-cased name, so key names in scripts ignore case.
    static const std::map<std::string, uint32_t> names = {
        {"enter", 0xFF0D},  {"return", 0xFF0D},    {"esc", 0xFF1B},    {"escape", 0xFF1B},
        {"tab", 0xFF09},    {"backspace", 0xFF08}, {"bs", 0xFF08},     {"space", ' '},
        {"up", 0xFF52},     {"down", 0xFF54},      {"left", 0xFF51},   {"right", 0xFF53},
        {"home", 0xFF50},   {"end", 0xFF57},       {"pgup", 0xFF55},   {"pgdn", 0xFF56},
        {"ins", 0xFF63},    {"insert", 0xFF63},    {"del", 0xFFFF},    {"delete", 0xFFFF},
        {"kpplus", 0xFFAB}, {"kpminus", 0xFFAD},   {"kpstar", 0xFFAA}, {"kpenter", 0xFF8D},
    };
    return names;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The X key code of a digit on the main row (1 = 10 ... 0 = 19).
uint32_t DigitRowKeycode(uint32_t keyval) {
    if (keyval < '0' || keyval > '9') return 0;
    // For example, '5' gives 10 + 4 = 14, and '0' comes after '9' as 19.
    return keyval == '0' ? 19 : 10 + (keyval - '1');
}

bool ParseNamed(std::string_view body, TScriptKey& key, std::string* error) {
    if (Lower(body) == "lt") {
        key = {'<', 0, 0};
        return true;
    }
    // A hex body must have at least one digit after "0x". A value of zero returns false without
    // setting *error.
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        key.code = static_cast<TKeyCode>(std::strtoul(std::string(body).c_str(), nullptr, 16));
        return key.code != 0;
    }
    uint32_t state = 0;
    // The loop strips prefixes one at a time, so they are accepted in any order. The name is
    // lower-cased again each pass because body shrinks.
    for (;;) {
        const std::string lower = Lower(body);
        if (lower.rfind("shift-", 0) == 0) {
            state |= GdkState::Shift;
            body.remove_prefix(6);
        } else if (lower.rfind("ctrl-", 0) == 0) {
            state |= GdkState::Control;
            body.remove_prefix(5);
        } else if (lower.rfind("alt-", 0) == 0) {
            state |= GdkState::Mod1;
            body.remove_prefix(4);
        } else {
            break;
        }
    }
    uint32_t keyval = 0;
    const std::string name = Lower(body);
    if (auto it = NamedKeyvals().find(name); it != NamedKeyvals().end()) {
        keyval = it->second;
    } else if (name.size() >= 2 && name[0] == 'f' && std::isdigit((unsigned char)name[1])) {
        const int n = std::atoi(name.c_str() + 1);
        // Only F1 to F12 map to a value. F0 or F13 leaves keyval at 0 and reports an unknown name.
        if (n >= 1 && n <= 12) keyval = 0xFFBE + static_cast<uint32_t>(n - 1);
    } else if (body.size() == 1) {
        // The single character keeps its case from body, so <Alt-X> and <Alt-x> differ.
        keyval = static_cast<unsigned char>(body[0]);
    }
    if (keyval == 0) {
        if (error) *error = "unknown key name <" + std::string(body) + ">";
        return false;
    }
    if (keyval == 0xFF09 && (state & GdkState::Shift)) keyval = 0xFE20; // Shift+Tab
    TKeyInput in;
    in.keyval = keyval;
    in.gdkState = state;
    // Digits get a main-row hardware code so that combinations such as Ctrl-1 can resolve in the
    // key table.
    in.hardwareKeycode = DigitRowKeycode(keyval);
    const TKeyOutcome out = TranslateKeyEvent(in);
    if (out.action != KeyAction::Queue) {
        // Unmodified printable keys go through the input method as themselves.
        if (state == 0 && keyval < 0x100) {
            key = {keyval, 0, 0};
            return true;
        }
        if (error) *error = "no key code for <" + std::string(body) + "> with these modifiers";
        return false;
    }
    key = {out.code, out.modifiers, out.character};
    return true;
}
} // namespace

bool ParseKeyScript(std::string_view script, std::vector<TScriptKey>& keys, std::string* error) {
    size_t i = 0;
    while (i < script.size()) {
        if (script[i] == '<') {
            // The search for '>' starts after the first body character, so the body is never
            // empty.
            const size_t close = script.find('>', i + 2);
            if (close == std::string_view::npos) {
                if (error) *error = "unterminated <...> in key script";
                return false;
            }
            TScriptKey key;
            if (!ParseNamed(script.substr(i + 1, close - i - 1), key, error)) return false;
            keys.push_back(key);
            i = close + 1;
            continue;
        }
        // One UTF-8 character typed as itself, as the input method commits it.
        size_t len = 1;
        const unsigned char lead = static_cast<unsigned char>(script[i]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        for (char32_t ch : Utf8ToU32(script.substr(i, len)))
            keys.push_back({ch, 0, ch});
        i += len;
    }
    return true;
}
