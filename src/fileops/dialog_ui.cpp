/*
 * Implements IFileOpUi on the dialog toolkit, and also holds the tree question box and the break
 * guard. ShowDeleting records the latest name and draws at most once per 40 ms. When it skips a
 * draw, m_nameShown stays false, so Ask and AskDeleteTree draw the pending name before a question
 * covers the screen. DrawDeleting creates the window lazily and rebuilds it only for a wider name.
 * CloseDeleting drops it.
 */
#include "fileops/dialog_ui.h"

#include "console/colours.h"
#include "console/console.h"
#include "dialogs/dialog.h"
#include "dialogs/path_shorten.h"
#include "dialogs/simple_elements.h"
#include "dialogs/string_field.h"
#include "dialogs/wide_text.h"

#include <algorithm>

namespace {

// Redraws closer together than this only update the stored name.
constexpr auto kDeletingRedraw = std::chrono::milliseconds(40);

} // namespace

CDialogFileOpUi::CDialogFileOpUi() = default;
CDialogFileOpUi::~CDialogFileOpUi() = default;

int CDialogFileOpUi::Ask(const Westring& text, const Westring& detail, uint8_t buttons) {
    // The deleting window under a question shows the file asked about.
    if (m_deleting && !m_nameShown) DrawDeleting();
    return MessageBox(text, detail, buttons);
}

int CDialogFileOpUi::AskDeleteTree(const Westring& name, bool typedYes) {
    if (m_deleting && !m_nameShown) DrawDeleting();
    return AskDeleteTreeBox(name, typedYes);
}

// Checks the break request before Esc waiting in the input.
bool CDialogFileOpUi::CancelPending() {
    if (BreakRequest().load() == BreakState::Requested) return true;
    return Console().IsEscapePending();
}

void CDialogFileOpUi::ShowDeleting(const Westring& name) {
    // Shortened to the console width less 10, but never below 18 columns.
    m_deletingName = ShortenPath(ToU32(name), std::max(18, Console().Columns() - 10));
    m_nameShown = false;
    const auto now = std::chrono::steady_clock::now();
    // The throttle applies only while the window exists, so the first name is always drawn.
    if (m_deleting && now - m_lastDraw < kDeletingRedraw) return;
    m_lastDraw = now;
    DrawDeleting();
}

void CDialogFileOpUi::DrawDeleting() {
    const int length = static_cast<int>(m_deletingName.size());
    // At least 18 wide and rounded up to an even width, so a 19-character name gets 20.
    int width = std::max(18, length);
    width += width % 2;
    // A shorter name reuses the wider window, so the window only grows until CloseDeleting.
    if (!m_deleting || width > m_deletingWidth) {
        m_deleting.reset();
        m_deletingWidth = width;
        const uint8_t colour = ColourOf(ColourClass::Messages);
        m_deleting = std::make_unique<Win>(-1, -3, width + 4, 4, colour, colour);
        m_deleting->SetTitle(0, "Deleting the file");
    }
    const int interior = m_deleting->InteriorWidth();
    std::u32string line(static_cast<size_t>(interior), U' ');
    // Centred, for example a 10-character name in an interior of 22 starts at column 6.
    line.replace(static_cast<size_t>((interior - length) / 2), m_deletingName.size(),
                 m_deletingName);
    m_deleting->WriteWide(0, 1, line, m_deleting->Colour());
    m_nameShown = true;
}

void CDialogFileOpUi::CloseDeleting() {
    m_deleting.reset();
    // Resetting the width makes the next draw build a new window sized to its name.
    m_deletingWidth = 0;
}

int AskDeleteTreeBox(const Westring& name, bool typedYes) {
    const std::u32string shown = ShortenPath(ToU32(name), std::max(27, Console().Columns() - 8));
    // At least 27 wide; an odd width gets one extra column for the box.
    const int width = std::max<int>(27, static_cast<int>(shown.size()));
    const uint8_t colour = ColourOf(ColourClass::Errors);
    Dialog dialog(-1, -3, width + 4 + width % 2, 7, colour);
    const int interior = dialog.InteriorWidth();
    const std::u32string lines[] = {U"Directory", shown, U"is not empty", U"Delete tree?"};
    for (int i = 0; i < 4; ++i) {
        const std::u32string& l = lines[i];
        dialog.WriteWide((interior - static_cast<int>(l.size())) / 2, i, l, colour);
    }
    if (typedYes) {
        Westring typed;
        const int x = (interior - 16) / 2;
        dialog.Add<StaticText>(x, 4, std::string_view("Type \"YES\""));
        StringField* field = dialog.Add<StringField>(x + 11, 4, Group::Start, &typed, 4, 4);
        const int code = dialog.Run();
        // Only Enter with exactly "YES" typed gives 'y'; Esc or any other text gives 27.
        return code == 13 && field->Text() == U"YES" ? 'y' : 27;
    }
    const int x = (interior - 26) / 2;
    dialog.Add<PushButton>(x, 4, Group::Start, 'y', std::string_view("_OK"));
    dialog.Add<PushButton>(x + 7, 4, Group::Join, 27, std::string_view("Cancel"));
    dialog.Add<PushButton>(x + 18, 4, Group::Join, 'a', std::string_view("_All"));
    const int code = dialog.Run();
    // Enter counts as OK.
    if (code == 13 || code == 'y') return 'y';
    return code == 'a' ? 'a' : 27;
}

CBreakGuard::CBreakGuard() {
    BreakState idle = BreakState::Idle;
    // Arms only from Idle; when the state is anything else, this guard stays unarmed and its
    // destructor leaves the state alone.
    m_armed = BreakRequest().compare_exchange_strong(idle, BreakState::Armed);
}

CBreakGuard::~CBreakGuard() {
    // Storing Idle also clears a break that was requested but not yet acted on.
    if (m_armed) BreakRequest().store(BreakState::Idle);
}
