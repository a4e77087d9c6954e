// Dialog: a framed screen window holding up to 100 elements and the modal
// run loop that owns keyboard focus, hot letters, accelerators and mouse
// hit-testing. Elements are owned by the dialog (created with Add) and their
// insertion index is their id. Run returns 0 on time-out, otherwise the exit
// code (13 OK, 27 cancel, or a key code a caller bound). An event is
// processed while holding the dialog's recursive mutex, so a progress thread
// that draws into the dialog takes the same mutex.
#pragma once

#include "console/win.h"
#include "dialogs/dialog_element.h"

#include <array>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class Dialog : public Win {
public:
    static constexpr int kMaxElements = 100;

    // colour < 0 takes the configured dialog window colour.
    Dialog(int x, int y, int rightOrWidth, int bottomOrHeight, int colour = -1);
    ~Dialog() override;

    // Construct an element owned by the dialog; null when the dialog is full.
    template <class T, class... Args> T* Add(Args&&... args) {
        if (static_cast<int>(m_elements.size()) >= kMaxElements) return nullptr;
        auto element = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T* raw = element.get();
        Attach(std::move(element));
        return raw;
    }

    // timeoutMs < 0 waits for input without limit.
    int Run(int timeoutMs = -1);
    void StoreAll();
    // Redraw every element (focused one in its focused state).
    void DrawAll();

    int ElementCount() const { return static_cast<int>(m_elements.size()); }
    DialogElement* Element(int id) const;
    DialogElement* Focused() const { return Element(m_focus); }
    int FocusId() const { return m_focus; }
    // Move the focus (asks CanChangeFocus, updates the group's selection).
    void SetFocusTo(int id);

    int Result() const { return m_result; }
    void SetResult(int code) { m_result = code; }
    // Returned for Enter and a right-button release; 0 means 13.
    int DefaultCode() const { return m_defaultCode ? m_defaultCode : 13; }
    void SetDefaultCode(int code) { m_defaultCode = code; }
    // The first push button sets the default code; later ones do not.
    void OfferDefaultCode(int code);

    uint8_t NormalColour() const { return m_normal; }
    uint8_t HotColour() const { return m_hot; }
    uint8_t FocusColour() const { return m_focusColour; }

    // Hot letter of an element id (0 = none); ids of elements with letter c.
    char32_t HotLetterOf(int id) const;
    int FindHotLetter(char32_t letter) const;
    int HotLetterCount() const { return m_hotLetterCount; }

    // Selected member of the group that element id belongs to.
    int GroupSelected(int id) const;
    void SetGroupSelected(int id);
    // Ids of the members of a group, in order.
    std::vector<int> GroupMembers(int groupId) const;

    std::recursive_mutex& Mutex() { return m_mutex; }

    // Focus steps: within the group, and between groups.
    void FocusNextElement();
    void FocusPreviousElement();
    void FocusNextGroup();
    void FocusPreviousGroup();

protected:
    // Hooks for dialogs that react to focus changes.
    virtual bool CanChangeFocus(int /*from*/, int /*to*/) { return true; }
    virtual void FocusChanged(int /*from*/, int /*to*/) {}

private:
    void Attach(std::unique_ptr<DialogElement> element);
    void CorrectFocus();
    int StepWithinGroup(int from, int direction) const;
    int StepToGroup(int from, int direction) const;
    void DispatchKey(const TDialogEvent& event);
    void DispatchLeftMouse(const TDialogEvent& event);
    bool ActivateAccelerator(TKeyCode key);
    bool Inside(int interiorX, int interiorY) const;

    std::vector<std::unique_ptr<DialogElement>> m_elements;
    int m_focus = 0;
    int m_defaultCode = 0;
    int m_result = 0;
    uint8_t m_normal;
    uint8_t m_hot;
    uint8_t m_focusColour;
    std::array<char32_t, kMaxElements> m_hotLetters{};
    int m_hotLetterCount = 0;
    bool m_leftPressSeen = false;
    std::recursive_mutex m_mutex;
};
