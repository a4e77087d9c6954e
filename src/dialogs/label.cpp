/*
 * Splits a raw label into shown text and a hot letter. The first '_' with a character after it is
 * dropped, and that character's index and lower-cased form are kept; later underscores stay in the
 * text.
 */
#include "dialogs/label.h"

#include "dialogs/wide_text.h"
#include "foundation/case_table.h"

TLabel ParseLabel(std::u32string_view raw) {
    TLabel label;
    label.text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == U'_' && label.hotIndex < 0 && i + 1 < raw.size()) {
            label.hotIndex = static_cast<int>(label.text.size());
            label.hot = static_cast<char32_t>(CaseLower(static_cast<wchar_t>(raw[i + 1])));
            continue;
        }
        label.text.push_back(raw[i]);
    }
    return label;
}

TLabel ParseLabel(std::string_view utf8) {
    return ParseLabel(Utf8ToU32(utf8));
}
