#include "editor/editor_line.h"

#include "text/raw_bytes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr size_t kHeader = offsetof(OXEditorLine, text);

// Every block is a multiple of 8 bytes, so blocks taken one after another
// from a pool block stay aligned for the header.
size_t BlockBytes(int capacity) {
    const size_t bytes = kHeader + (static_cast<size_t>(capacity) + 1) * sizeof(char32_t);
    return (bytes + 7) & ~size_t{7};
}

} // namespace

bool HoldsRawBytes(std::u32string_view text) {
    return std::any_of(text.begin(), text.end(), [](char32_t c) { return IsRawByteChar(c); });
}

OXEditorLineStore::OXEditorLineStore()
    : m_pool(std::make_unique<MemoryPool>()),
      m_lines(std::make_unique<TObjectList<OXEditorLine>>()) {}

OXEditorLineStore::~OXEditorLineStore() = default;

OXEditorLine* OXEditorLineStore::Allocate(std::u32string_view text, int capacity, LineEnd end,
                                          bool raw) {
    auto* line = static_cast<OXEditorLine*>(m_pool->Allocate(BlockBytes(capacity)));
    if (!line) return nullptr;
    line->lineEnd = static_cast<uint32_t>(end);
    line->raw = raw ? 1 : 0;
    line->capacity = capacity;
    line->length = static_cast<int32_t>(text.size());
    if (!text.empty()) std::memcpy(line->text, text.data(), text.size() * sizeof(char32_t));
    line->text[text.size()] = 0;
    return line;
}

bool OXEditorLineStore::Replace(int n, std::u32string_view text) {
    OXEditorLine* line = m_lines->At(n);
    if (!line) return false;
    if (static_cast<int>(text.size()) <= line->capacity) {
        if (!text.empty()) std::memmove(line->text, text.data(), text.size() * sizeof(char32_t));
        line->length = static_cast<int32_t>(text.size());
        line->text[text.size()] = 0;
        return true;
    }
    // A line that grows once is likely to grow again: leave some room.
    const int capacity = static_cast<int>(text.size() + text.size() / 8 + 4);
    OXEditorLine* bigger = Allocate(text, capacity, line->End(), line->raw != 0);
    if (!bigger) return false;
    m_lines->ReplaceAt(n, bigger);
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
    m_lines = std::make_unique<TObjectList<OXEditorLine>>();
    m_pool = std::make_unique<MemoryPool>();
}

size_t OXEditorLineStore::PoolBytes() const {
    size_t bytes = 0;
    for (int i = 0; i < m_pool->BlockCount(); ++i)
        bytes += m_pool->Block(i)->Size();
    return bytes;
}
