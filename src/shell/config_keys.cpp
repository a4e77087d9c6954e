// The "[General Options]" key table and its value conversions.
#include "shell/config_keys.h"

#include "console/colours.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace {

// Each macro fills TConfigKey in member order: name, type, flag, text8, wide, number, character.
// The nullptr padding puts the member pointer in the slot its type reads.
#define OX_FLAG(k)                                                                                 \
    { #k, KeyType::OnOff, &TOptions::k }
#define OX_TEXT8(k)                                                                                \
    { #k, KeyType::Text8, nullptr, &TOptions::k }
#define OX_WIDE(k)                                                                                 \
    { #k, KeyType::TextWide, nullptr, nullptr, &TOptions::k }
// Used for the named types too (sort, style, type, width, time), which all store an int.
#define OX_NUMBER(k, type)                                                                         \
    { #k, type, nullptr, nullptr, nullptr, &TOptions::k }
#define OX_INT(k) OX_NUMBER(k, KeyType::Integer)
#define OX_CHAR(k)                                                                                 \
    { #k, KeyType::Character, nullptr, nullptr, nullptr, nullptr, &TOptions::k }

// Entries without a pointer either act on console state (Shadows, Colours) or are Ignored. An
// Ignored name is accepted on reading and its value dropped.
const TConfigKey kKeys[] = {
    OX_FLAG(AutoIndent),
    OX_FLAG(AutoSave),
    OX_TEXT8(Background),
    OX_FLAG(BriefWordRight),
    OX_TEXT8(CaseFilter),
    OX_TEXT8(CaseMod),
    OX_FLAG(CaseModRecurse),
    OX_FLAG(CaseModDirs),
    OX_FLAG(CaseModFiles),
    OX_FLAG(Clock),
    OX_CHAR(CmdChar),
    OX_FLAG(CMPContents),
    OX_WIDE(CMPMask),
    OX_INT(CMPSize),
    OX_INT(CMPTime),
    OX_FLAG(CMPUnmatched),
    OX_INT(CodePage),
    OX_INT(Confirmations),
    OX_TEXT8(ConnectRemote),
    OX_FLAG(ConsoleScrollback),
    OX_FLAG(CtrlRDriveChng),
    OX_FLAG(DisableInvert),
    OX_TEXT8(Editor),
    OX_TEXT8(Editor2),
    OX_FLAG(EscPanelSwitch),
    OX_FLAG(ExpandedTrees),
    OX_FLAG(FFRootSearch),
    OX_FLAG(FFRecurse),
    OX_FLAG(FFCase),
    OX_FLAG(FFWholeWord),
    OX_FLAG(FFMultiDrive),
    OX_WIDE(FFDriveList),
    OX_FLAG(FFFollowLinks),
    OX_TEXT8(FontFamily),
    OX_INT(FontSize),
    OX_FLAG(FullScreen),
    {"Manual", KeyType::Ignored},
    OX_FLAG(Hidden),
    OX_INT(IndentWidth),
    OX_FLAG(KeepExtVisible),
    OX_WIDE(Left),
    OX_WIDE(Right),
    OX_WIDE(LeftFilter),
    OX_WIDE(RightFilter),
    OX_NUMBER(LeftSort, KeyType::SortName),
    OX_NUMBER(RightSort, KeyType::SortName),
    OX_NUMBER(LeftStyle, KeyType::StyleName),
    OX_NUMBER(RightStyle, KeyType::StyleName),
    OX_FLAG(LeftShowing),
    OX_FLAG(RightShowing),
    OX_NUMBER(LeftType, KeyType::TypeName),
    OX_NUMBER(RightType, KeyType::TypeName),
    OX_NUMBER(LeftWidth, KeyType::WidthName),
    OX_NUMBER(RightWidth, KeyType::WidthName),
    OX_INT(Lines),
    OX_INT(Columns),
    OX_INT(MaxHist),
    OX_INT(MaxFieldHist),
    OX_INT(MouSpeed),
    OX_FLAG(NaturalSort),
    OX_FLAG(NumLock),
    OX_FLAG(OverStrike),
    OX_TEXT8(PathAppend),
    OX_FLAG(PathPrompt),
    OX_FLAG(PMClip),
    OX_FLAG(RelativeLinks),
    OX_FLAG(RetainCount),
    OX_INT(Saver),
    OX_INT(ScrollDelay),
    {"Shadows", KeyType::Shadows},
    OX_FLAG(SizeCountPause),
    OX_CHAR(StartupSide),
    OX_FLAG(StickyAlt),
    OX_FLAG(SyncCopyMissing),
    OX_FLAG(SyncDeleteExtra),
    OX_WIDE(SyncDirFilter),
    OX_WIDE(SyncFilter),
    OX_FLAG(SyncUpdateLarger),
    OX_FLAG(SyncRevertNewer),
    OX_FLAG(SyncUpdateOlder),
    OX_FLAG(SyncUpdateSmaller),
    OX_INT(TabWidth),
    OX_FLAG(TagDirs),
    OX_INT(TextCodePage),
    OX_NUMBER(TimeMode, KeyType::TimeMode),
    OX_FLAG(ThousandSep),
    OX_TEXT8(TranslateCP),
    OX_WIDE(TreeDir),
    {"Use132", KeyType::Ignored},
    OX_TEXT8(Viewer),
    OX_TEXT8(Viewer2),
    OX_FLAG(ViewerWrap),
    OX_FLAG(WaitDOS),
    {"Colours", KeyType::ColourList},
};

#undef OX_FLAG
#undef OX_TEXT8
#undef OX_WIDE
#undef OX_NUMBER
#undef OX_INT
#undef OX_CHAR

// Ten names, 5 to 8 the reversed keys. The reader searches only the first nine, so "unsorted"
// always reads back as 4, and code 9 still writes as "unsorted".
const char* const kSortNames[] = {"name",  "extension",  "time",  "size",  "unsorted",
                                  "rname", "rextension", "rtime", "rsize", "unsorted"};
const char* const kStyleNames[] = {"brief", "full", "wide", "briefwide", "unix", "tree"};
const char* const kTypeNames[] = {"files", "info"};
const char* const kWidthNames[] = {"half", "forcedhalf", "full"};

// Index of the name in the list (case ignored), or fallback.
template <size_t N>
int NameCode(const char* value, const char* const (&names)[N], int count, int fallback) {
    // The search stops at count or the array's size, whichever is smaller. A name past count never
    // matches.
    for (int i = 0; i < count && i < int(N); ++i)
        if (Estring::CompareIgnoreCase(value, names[i]) == 0) return i;
    return fallback;
}

template <size_t N> const char* CodeName(int code, const char* const (&names)[N], int fallback) {
    // An out-of-range code is written as the fallback's name. For example, style 7 writes as the
    // name at kStyleFull.
    return code >= 0 && code < int(N) ? names[code] : names[fallback];
}

void SetColours(const Estring& value) {
    auto& colours = Colours();
    const char* p = value.Text();
    // Whitespace-separated tokens fill the colour classes in order. Fewer tokens leave the later
    // classes alone, and extra tokens are ignored. "7 x 300" sets class 0 to 7 and keeps classes 1
    // and 2.
    for (int i = 0; i < kColourClassCount; ++i) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p) break;
        const int v = ParseConfigInteger(p);
        // A number that is no attribute byte, or no number at all, leaves
        // that class alone.
        if (IsConfigInteger(p) && v >= 0 && v <= 255) colours[i] = static_cast<uint8_t>(v);
        // The whole token is skipped, so "12abc" counts as 12 and uses one class.
        while (*p && *p != ' ' && *p != '\t')
            ++p;
    }
}

} // namespace

std::span<const TConfigKey> ConfigKeys() {
    return kKeys;
}

const TConfigKey* FindConfigKey(const char* name) {
    // Linear, case-insensitive, first match. An unknown name gives null.
    for (const TConfigKey& k : kKeys)
        if (Estring::CompareIgnoreCase(k.name, name) == 0) return &k;
    return nullptr;
}

int ParseConfigInteger(const char* text) {
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        // Digits stop adding once the value exceeds INT_MAX, so the long long never overflows.
        if (v <= INT_MAX) v = v * 10 + (*p - '0');
        ++p;
    }
    // "-2147483648" builds 2147483648, then negates to exactly INT_MIN. "99999999999" clamps to
    // INT_MAX.
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

bool IsConfigInteger(const char* text) {
    if (*text == '+' || *text == '-') ++text;
    // Only the first character after an optional sign is checked: "-5x" passes, "+" and "x5" fail.
    return *text >= '0' && *text <= '9';
}

bool SetConfigValue(const TConfigKey& key, const Estring& value, TOptions& options) {
    const char* v = value.Text();
    switch (key.type) {
    case KeyType::OnOff:
        // Only "on" in any case gives true. "yes" or "1" give false.
        options.*key.flag = Estring::CompareIgnoreCase(v, "on") == 0;
        return true;
    case KeyType::Text8:
        options.*key.text8 = value;
        return true;
    case KeyType::TextWide:
        (options.*key.wide).FromUtf8(value);
        return true;
    case KeyType::Integer:
        if (!IsConfigInteger(v)) return false;
        options.*key.number = ParseConfigInteger(v);
        return true;
    case KeyType::Character:
        // Only the first byte is kept: "LR" stores 'L'.
        options.*key.character = v[0];
        return true;
    case KeyType::TimeMode:
        // Only the exact text "24" gives 24. "24h" or "0" give 12.
        options.*key.number = std::strcmp(v, "24") == 0 ? 24 : 12;
        return true;
    case KeyType::SortName:
        // Nine names are searched, so an unknown name reads as kSortName.
        options.*key.number = NameCode(v, kSortNames, 9, kSortName);
        return true;
    case KeyType::StyleName:
        // "tree" is written but reads back as full, like any unknown name.
        options.*key.number = NameCode(v, kStyleNames, 5, kStyleFull);
        return true;
    case KeyType::TypeName:
        options.*key.number = NameCode(v, kTypeNames, 2, kTypeFiles);
        return true;
    case KeyType::WidthName:
        options.*key.number = NameCode(v, kWidthNames, 3, kWidthHalf);
        return true;
    case KeyType::ColourList:
        SetColours(value);
        return true;
    case KeyType::Shadows:
        // Shadows sets the console switch, not TOptions.
        ShadowsEnabled() = Estring::CompareIgnoreCase(v, "on") == 0;
        return true;
    case KeyType::Ignored:
        return true;
    }
    // Reached only by a type value outside the enumerators. It is treated as accepted.
    return true;
}

Estring ConfigValueText(const TConfigKey& key, const TOptions& options) {
    switch (key.type) {
    case KeyType::OnOff:
        return options.*key.flag ? "on" : "off";
    case KeyType::Text8:
        return options.*key.text8;
    case KeyType::TextWide:
        return (options.*key.wide).ToUtf8();
    case KeyType::Integer:
        return Estring::FromInteger(options.*key.number);
    case KeyType::Character: {
        const char c = options.*key.character;
        // A NUL character is written as an empty value.
        return c ? Estring::Filled(1, c) : Estring();
    }
    case KeyType::TimeMode:
        return options.*key.number == 24 ? "24" : "12";
    case KeyType::SortName:
        return CodeName(options.*key.number, kSortNames, kSortName);
    case KeyType::StyleName:
        return CodeName(options.*key.number, kStyleNames, kStyleFull);
    case KeyType::TypeName:
        return CodeName(options.*key.number, kTypeNames, kTypeFiles);
    case KeyType::WidthName:
        return CodeName(options.*key.number, kWidthNames, kWidthHalf);
    case KeyType::ColourList: {
        Estring text;
        for (const uint8_t c : Colours()) {
            text.Append(Estring::FromInteger(c));
            // Every value, the last included, is followed by a space. The reader's line trim
            // removes the trailing one.
            text.Append(' ');
        }
        return text;
    }
    case KeyType::Shadows:
        return ShadowsEnabled() ? "on" : "off";
    case KeyType::Ignored:
        // Ignored keys write as empty text.
        return Estring();
    }
    return Estring();
}
