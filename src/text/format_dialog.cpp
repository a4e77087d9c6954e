/*
 * A dialog that edits a TTextEncoding. It keeps the encoding it opened with, so that it can
 * restore the mark setting of that format when the user picks it again. Moving focus onto a radio
 * button counts as choosing it, and doing so updates the mark check box. On OK, the bound fields
 * are turned into a new encoding.
 */
#include "text/format_dialog.h"

#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/toggles.h"

#include <string>

// A check box the dialog may tick itself.
class CSettableCheckBox : public CheckBox {
public:
    using CheckBox::CheckBox;
    // Writes the state and redraws at once, so a tick set from code shows while the dialog is
    // running.
    void Set(bool on) {
        m_state = on ? 1 : 0;
        Draw();
    }
};

namespace {

// Both byte orders share one radio button, and Detect opens on UTF-8.
int ChoiceOf(TextFormat format) {
    switch (format) {
    case TextFormat::CodePage:
        return CFormatSelectDlg::kCodePage;
    case TextFormat::Utf16LE:
    case TextFormat::Utf16BE:
        return CFormatSelectDlg::kUtf16;
    case TextFormat::Utf32LE:
    case TextFormat::Utf32BE:
        return CFormatSelectDlg::kUtf32;
    case TextFormat::Utf8:
    case TextFormat::Detect:
        return CFormatSelectDlg::kUtf8;
    }
    return CFormatSelectDlg::kUtf8;
}

} // namespace

CFormatSelectDlg::CFormatSelectDlg(std::string_view title, const TTextEncoding& current)
    : Dialog(-1, -2, 60, 10), m_current(current) {
    SetTitle(-1, " " + std::string(title) + " ");
    // Starting m_lastChoice equal to m_choice keeps Chosen from touching the mark when focus first
    // lands on the initial radio button.
    m_choice = m_lastChoice = ChoiceOf(current.format);
    m_codePage = current.codePage > 0 ? current.codePage : DefaultTextCodePage();
    m_bom = current.bom;
    m_big = IsBigEndian(current.format);
    Add<StaticText>(2, 1, std::string_view("File Format:"));
    static constexpr const char* kLabels[] = {"_Code Page", "UTF-_8", "UTF-1_6", "UTF-_32"};
    for (int i = 0; i < 4; ++i) {
        RadioButton* r = Add<RadioButton>(2, 2 + i, i == 0 ? Group::Start : Group::Join, &m_choice,
                                          i, std::string_view(kLabels[i]));
        if (i == 0) m_firstRadio = r->Id();
    }
    Add<StaticText>(30, 1, std::string_view("Code Page:"));
    Add<IntegerField>(42, 1, Group::Start, &m_codePage, 5);
    m_bomBox = Add<CSettableCheckBox>(30, 3, Group::Start, &m_bom, "Byte _Order Mark");
    Add<CheckBox>(30, 4, Group::Join, &m_big, "_Big-Endian");
    Add<PushButton>(18, 7, Group::Start, 13, "_OK");
    Add<PushButton>(28, 7, Group::Join, 27, "Cancel");
}

void CFormatSelectDlg::FocusChanged(int /*from*/, int to) {
    // Relies on the four radio buttons having consecutive ids starting at m_firstRadio.
    if (to >= m_firstRadio && to < m_firstRadio + 4) Chosen(to - m_firstRadio);
}

void CFormatSelectDlg::Chosen(int choice) {
    if (choice == m_lastChoice) return;
    m_lastChoice = choice;
    bool bom = false;
    // For example, if the dialog opened on UTF-8 with a mark: moving to UTF-16 ticks the box,
    // going back to UTF-8 ticks it again, and moving to Code Page clears it.
    if (choice == ChoiceOf(m_current.format))
        bom = m_current.bom;
    else if (choice == kUtf16 || choice == kUtf32)
        bom = true;
    m_bomBox->Set(bom);
}

bool CFormatSelectDlg::Execute(TTextEncoding& result) {
    // 13 is the value given to the OK button; any other result leaves the encoding untouched.
    if (Run() != 13) return false;
    StoreAll();
    TTextEncoding chosen;
    chosen.bom = m_bom;
    // Other formats keep the code page they opened with; only Code Page takes the field's number,
    // and it never has a mark.
    chosen.codePage = m_current.codePage;
    switch (m_choice) {
    case kCodePage:
        chosen.format = TextFormat::CodePage;
        chosen.codePage = m_codePage;
        chosen.bom = false;
        break;
    case kUtf16:
        chosen.format = m_big ? TextFormat::Utf16BE : TextFormat::Utf16LE;
        break;
    case kUtf32:
        chosen.format = m_big ? TextFormat::Utf32BE : TextFormat::Utf32LE;
        break;
    default:
        chosen.format = TextFormat::Utf8;
        break;
    }
    result = chosen;
    return true;
}

bool SelectFormat(std::string_view title, TTextEncoding& encoding) {
    CFormatSelectDlg dialog(title, encoding);
    return dialog.Execute(encoding);
}
