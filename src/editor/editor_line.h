// The lines of the editor's text. Each OXEditorLine is one block from the
// store's MemoryPool: a small header and the characters (32-bit, followed
// by a 0). Lines are never freed one by one: a line whose new text does not
// fit its block gets a new block (with the same line end and raw flag) and
// the old one stays in the pool until the store is cleared or destroyed.
// The store is an ordered list indexed from 0; it may be empty (the buffer
// above it keeps at least one line).
#pragma once

#include "foundation/memory_pool.h"
#include "foundation/object_store.h"
#include "text/text_lines.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct OXEditorLine {
    uint32_t lineEnd; // LineEnd code of the terminator the line had in the file
    uint8_t raw;      // held bytes that did not decode in the file's encoding
    int32_t capacity; // characters the block can hold
    int32_t length;   // characters in use
    char32_t text[1]; // length characters, then a 0 (the block holds capacity + 1)

    std::u32string_view Text() const { return {text, static_cast<size_t>(length)}; }
    LineEnd End() const { return static_cast<LineEnd>(lineEnd); }
};

// A line given to InsertLines: its text, terminator and raw flag.
struct TNewLine {
    std::u32string_view text;
    LineEnd end = LineEnd::None;
    bool raw = false;
};

class OXEditorLineStore {
public:
    OXEditorLineStore();
    ~OXEditorLineStore();
    OXEditorLineStore(const OXEditorLineStore&) = delete;
    OXEditorLineStore& operator=(const OXEditorLineStore&) = delete;

    int Count() const { return m_lines->Count(); }
    // Line n; n must be in range.
    const OXEditorLine& Line(int n) const { return *m_lines->At(n); }
    std::u32string_view Text(int n) const { return m_lines->At(n)->Text(); }

    // The text of line n becomes text: in place when it fits the block,
    // else in a new block with the same end and raw flag. False when no
    // memory could be had (the line is unchanged then).
    [[nodiscard]] bool Replace(int n, std::u32string_view text);
    void SetEnd(int n, LineEnd end) { m_lines->At(n)->lineEnd = static_cast<uint32_t>(end); }
    void SetRaw(int n, bool raw) { m_lines->At(n)->raw = raw ? 1 : 0; }
    // A new line at n (0 .. Count()); false when out of memory.
    [[nodiscard]] bool Insert(int n, std::u32string_view text, LineEnd end, bool raw = false);
    [[nodiscard]] bool Append(std::u32string_view text, LineEnd end, bool raw = false) {
        return Insert(Count(), text, end, raw);
    }
    // Several lines at n in one step (the list is moved once, not once per
    // line); false when out of memory, with nothing inserted.
    [[nodiscard]] bool InsertLines(int n, const std::vector<TNewLine>& lines);
    void Delete(int n) { DeleteLines(n, 1); }
    void DeleteLines(int n, int count);
    // No lines; the pool is released.
    void Clear();

    // Bytes the pool holds (for the memory figures of the benchmarks).
    size_t PoolBytes() const;

private:
    OXEditorLine* Allocate(std::u32string_view text, int capacity, LineEnd end, bool raw);

    std::unique_ptr<MemoryPool> m_pool;
    std::unique_ptr<TObjectList<OXEditorLine>> m_lines;
};

// Whether a text holds raw byte characters (bytes that did not decode).
bool HoldsRawBytes(std::u32string_view text);
