#include "console/headless_frontend.h"

#include <utility>

TFontMetrics CHeadlessFrontend::Resize(int columns, int lines, const std::string&, int) {
    std::lock_guard lock(m_mutex);
    m_columns = columns;
    m_lines = lines;
    ++m_resizes;
    return {kCellWidth, kCellHeight};
}

void CHeadlessFrontend::Invalidate(const TCellRect& rect) {
    std::lock_guard lock(m_mutex);
    m_invalidations.push_back(rect);
}

void CHeadlessFrontend::Scroll(const TCellRect& rect, int count) {
    std::lock_guard lock(m_mutex);
    m_scrolls.push_back({rect, count});
}

void CHeadlessFrontend::SetTitle(const std::string& utf8Title) {
    std::lock_guard lock(m_mutex);
    m_title = utf8Title;
}

void CHeadlessFrontend::SetIcon(const std::string& fileName) {
    std::lock_guard lock(m_mutex);
    m_icons = {fileName};
}

void CHeadlessFrontend::SetIconList(const std::vector<std::string>& fileNames) {
    std::lock_guard lock(m_mutex);
    m_icons = fileNames;
}

void CHeadlessFrontend::Beep() {
    std::lock_guard lock(m_mutex);
    ++m_beeps;
}

void CHeadlessFrontend::SetClipboard(const std::string& utf8) {
    std::lock_guard lock(m_mutex);
    m_clipboard = utf8;
}

std::string CHeadlessFrontend::GetClipboard() {
    return Clipboard();
}

std::vector<TCellRect> CHeadlessFrontend::TakeInvalidations() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_invalidations, {});
}

std::vector<CHeadlessFrontend::TScrollRequest> CHeadlessFrontend::TakeScrolls() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_scrolls, {});
}

std::string CHeadlessFrontend::Title() const {
    std::lock_guard lock(m_mutex);
    return m_title;
}

std::vector<std::string> CHeadlessFrontend::Icons() const {
    std::lock_guard lock(m_mutex);
    return m_icons;
}

int CHeadlessFrontend::Beeps() const {
    std::lock_guard lock(m_mutex);
    return m_beeps;
}

std::string CHeadlessFrontend::Clipboard() const {
    std::lock_guard lock(m_mutex);
    return m_clipboard;
}

void CHeadlessFrontend::SetClipboardText(const std::string& utf8) {
    SetClipboard(utf8);
}

int CHeadlessFrontend::Columns() const {
    std::lock_guard lock(m_mutex);
    return m_columns;
}

int CHeadlessFrontend::Lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

int CHeadlessFrontend::Resizes() const {
    std::lock_guard lock(m_mutex);
    return m_resizes;
}
