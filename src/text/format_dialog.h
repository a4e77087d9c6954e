// The file format dialog ("Select File Encoding" and the like): the format
// as radio buttons (Code Page, UTF-8, UTF-16, UTF-32), the code page number,
// and the "Byte Order Mark" and "Big-Endian" check boxes. Choosing UTF-16 or
// UTF-32 ticks the mark; choosing the format the dialog opened with again
// brings back its own mark setting.
#pragma once

#include "dialogs/dialog.h"
#include "text/text_format.h"

#include <string_view>

class CSettableCheckBox;

class CFormatSelectDlg : public Dialog {
public:
    CFormatSelectDlg(std::string_view title, const TTextEncoding& current);
    // Runs the dialog; true with the new encoding on OK.
    [[nodiscard]] bool Execute(TTextEncoding& result);

    enum Choice : int { kCodePage = 0, kUtf8 = 1, kUtf16 = 2, kUtf32 = 3 };

protected:
    void FocusChanged(int from, int to) override;

private:
    void Chosen(int choice);

    TTextEncoding m_current;
    int m_choice = kUtf8;
    int m_lastChoice = kUtf8;
    int m_codePage = 0;
    bool m_bom = false;
    bool m_big = false;
    int m_firstRadio = 0;
    CSettableCheckBox* m_bomBox = nullptr;
};

// The dialog with the given title over encoding; true (and encoding
// changed) on OK.
[[nodiscard]] bool SelectFormat(std::string_view title, TTextEncoding& encoding);
