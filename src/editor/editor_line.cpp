#include "editor/editor_line.h"

#include "text/raw_bytes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Every block is a multiple of 4 bytes, so blocks taken one after another
// from a pool block stay aligned for the header and 32-bit characters.
size_t BlockBytes(int capacity, bool wide) {
    const size_t unit = wide ? sizeof(char32_t) : 1;
    const size_t bytes = sizeof(OXEditorLine) + (static_cast<size_t>(capacity) + 1) * unit;
    return (bytes + 3) & ~size_t{3};
}

bool FitsBytes(std::u32string_view text) {
    return std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x100; });
}

void StoreText(OXEditorLine& line, std::u32string_view text) {
    const size_t n = text.size();
    if (line.wide) {
        if (n != 0) std::memmove(line.Wide(), text.data(), n * sizeof(char32_t));
        line.Wide()[n] = 0;
    } else {
        uint8_t* to = line.Narrow();
        for (size_t i = 0; i < n; ++i)
            to[i] = static_cast<uint8_t>(text[i]);
        to[n] = 0;
    }
    line.length = static_cast<int32_t>(n);
}

} // namespace

bool HoldsRawBytes(std::u32string_view text) {
    return std::any_of(text.begin(), text.end(), [](char32_t c) { return IsRawByteChar(c); });
}

OXEditorLineStore::OXEditorLineStore()
    : m_pool(std::make_unique<MemoryPool>()),
      m_lines(std::make_unique<TObjectList<OXEditorLine>>()) {}

OXEditorLineStore::~OXEditorLineStore() = default;

std::u32string_view OXEditorLineStore::Text(int n) const {
    const OXEditorLine* line = m_lines->At(n);
    const size_t length = static_cast<size_t>(line->length);
    if (line->wide) return {line->Wide(), length};
    for (const TWidened& w : m_widened)
        if (w.line == line) return w.text;
    TWidened& slot = m_widened[m_nextWidened];
    m_nextWidened = (m_nextWidened + 1) % kWidenedLines;
    slot.line = line;
#if defined(__SANITIZE_ADDRESS__)
    // A fresh string each time, so a caller that kept a view too long reads
    // freed memory, which the sanitizer reports.
    std::u32string fresh(length, U'\0');
    slot.text.swap(fresh);
#else
    slot.text.resize(length);
#endif
    WidenBytes(line->Narrow(), length, slot.text.data());
    return slot.text;
}

void OXEditorLineStore::Forget(const OXEditorLine* line) const {
    for (TWidened& w : m_widened)
        if (w.line == line) w.line = nullptr;
}

OXEditorLine* OXEditorLineStore::Allocate(std::u32string_view text, int capacity, LineEnd end,
                                          bool raw) {
    const bool wide = !FitsBytes(text);
    auto* line = static_cast<OXEditorLine*>(m_pool->Allocate(BlockBytes(capacity, wide)));
    if (!line) return nullptr;
    line->lineEnd = static_cast<uint8_t>(end);
    line->raw = raw ? 1 : 0;
    line->wide = wide ? 1 : 0;
    line->spare = 0;
    line->capacity = capacity;
    StoreText(*line, text);
    return line;
}

bool OXEditorLineStore::Replace(int n, std::u32string_view text) {
    OXEditorLine* line = m_lines->At(n);
    if (!line) return false;
    Forget(line);
    // In place when the text fits the block in the kind it needs; a byte
    // block that now needs 32-bit characters holds a quarter as many.
    const bool wide = !FitsBytes(text);
    const size_t blockChars = static_cast<size_t>(line->capacity) + 1;
    const size_t bytes = line->wide ? blockChars * sizeof(char32_t) : blockChars;
    const size_t fits = (wide ? bytes / sizeof(char32_t) : bytes) - 1;
    if (text.size() <= fits) {
        line->wide = wide ? 1 : 0;
        line->capacity = static_cast<int32_t>(fits);
        StoreText(*line, text);
        return true;
    }
    // A line that grows once is likely to grow again: leave some room.
    const int capacity = static_cast<int>(text.size() + text.size() / 8 + 4);
    OXEditorLine* bigger = Allocate(text, capacity, line->End(), line->raw != 0);
    if (!bigger) return false;
    m_lines->ReplaceAt(n, bigger);
    return true;
}

bool OXEditorLineStore::AppendAscii(std::string_view bytes, LineEnd end) {
    const int length = static_cast<int>(bytes.size());
    OXEditorLine* line = Allocate({}, length, end, false); // a byte line
    if (!line) return false;
    if (length != 0) std::memcpy(line->Narrow(), bytes.data(), bytes.size());
    line->Narrow()[length] = 0;
    line->length = length;
    m_lines->Append(line);
    return true;
}

bool OXEditorLineStore::Insert(int n, std::u32string_view text, LineEnd end, bool raw) {
    OXEditorLine* line = Allocate(text, static_cast<int>(text.size()), end, raw);
    if (!line) return false;
    if (n >= Count())
        m_lines->Append(line);
    else
        m_lines->InsertAt(line, std::max(0, n));
    return true;
}

bool OXEditorLineStore::InsertLines(int n, const std::vector<TNewLine>& lines) {
    n = std::clamp(n, 0, Count());
    std::vector<OXEditorLine*> made;
    made.reserve(lines.size());
    for (const TNewLine& l : lines) {
        OXEditorLine* line = Allocate(l.text, static_cast<int>(l.text.size()), l.end, l.raw);
        if (!line) return false; // what was taken stays in the pool, unused
        made.push_back(line);
    }
    const size_t after = static_cast<size_t>(Count() - n);
    // Inserting one at a time moves the lines after n once per new line;
    // rebuilding the list moves every line once. Take the cheaper.
    if (made.size() <= 1 || made.size() * after <= static_cast<size_t>(Count()) + made.size()) {
        for (size_t i = 0; i < made.size(); ++i) {
            if (n + static_cast<int>(i) >= Count())
                m_lines->Append(made[i]);
            else
                m_lines->InsertAt(made[i], n + static_cast<int>(i));
        }
        return true;
    }
    auto rebuilt = std::make_unique<TObjectList<OXEditorLine>>();
    for (int i = 0; i < n; ++i)
        rebuilt->Append(m_lines->At(i));
    for (OXEditorLine* line : made)
        rebuilt->Append(line);
    for (int i = n; i < Count(); ++i)
        rebuilt->Append(m_lines->At(i));
    m_lines = std::move(rebuilt);
    return true;
}

void OXEditorLineStore::DeleteLines(int n, int count) {
    if (n < 0 || count <= 0 || n >= Count()) return;
    m_lines->RemoveRange(n, std::min(count, Count() - n));
}

void OXEditorLineStore::Clear() {
    for (TWidened& w : m_widened)
        w.line = nullptr;
    m_lines = std::make_unique<TObjectList<OXEditorLine>>();
    m_pool = std::make_unique<MemoryPool>();
}

size_t OXEditorLineStore::PoolBytes() const {
    size_t bytes = 0;
    for (int i = 0; i < m_pool->BlockCount(); ++i)
        bytes += m_pool->Block(i)->Size();
    return bytes;
}
