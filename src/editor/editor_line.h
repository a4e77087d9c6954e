// The lines of the editor's text. Each OXEditorLine is one block from the
// store's MemoryPool: a small header and the characters, followed by a 0.
// A line whose characters are all below U+0100 keeps them a byte each (most
// text is like that, and it then takes a quarter of the memory); any other
// line keeps 32-bit characters. Lines are never freed one by one: a line
// whose new text does not fit its block gets a new block (with the same
// line end and raw flag) and the old one stays in the pool until the store
// is cleared or destroyed. The store is an ordered list indexed from 0; it
// may be empty (the buffer above it keeps at least one line).
#pragma once

#include "foundation/memory_pool.h"
#include "foundation/object_store.h"
#include "text/text_lines.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct OXEditorLine {
    uint8_t lineEnd; // LineEnd code of the terminator the line had in the file
    uint8_t raw;     // held bytes that did not decode in the file's encoding
    uint8_t wide;    // 1: 32-bit characters; 0: a byte each
    uint8_t spare;
    int32_t capacity; // characters the block can hold
    int32_t length;   // characters in use

    LineEnd End() const { return static_cast<LineEnd>(lineEnd); }
    // The characters, right after the header (a 0 after the last).
    char32_t* Wide() { return reinterpret_cast<char32_t*>(this + 1); }
    const char32_t* Wide() const { return reinterpret_cast<const char32_t*>(this + 1); }
    uint8_t* Narrow() { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* Narrow() const { return reinterpret_cast<const uint8_t*>(this + 1); }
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
    int Length(int n) const { return m_lines->At(n)->length; }
    // The text of line n. A line kept a byte a character is widened into a
    // small set of recently read lines: the view stays valid until the line
    // changes or the next 15 other such lines have been read, so callers
    // copy what they keep longer.
    std::u32string_view Text(int n) const;
    // The bytes of line n when it is kept a byte a character (each byte the
    // character's value), else null.
    const uint8_t* NarrowBytes(int n) const {
        const OXEditorLine* line = m_lines->At(n);
        return line->wide ? nullptr : line->Narrow();
    }

    // The text of line n becomes text: in place when it fits the block,
    // else in a new block with the same end and raw flag. False when no
    // memory could be had (the line is unchanged then).
    [[nodiscard]] bool Replace(int n, std::u32string_view text);
    void SetEnd(int n, LineEnd end) { m_lines->At(n)->lineEnd = static_cast<uint8_t>(end); }
    void SetRaw(int n, bool raw) { m_lines->At(n)->raw = raw ? 1 : 0; }
    // A new line at n (0 .. Count()); false when out of memory.
    [[nodiscard]] bool Insert(int n, std::u32string_view text, LineEnd end, bool raw = false);
    [[nodiscard]] bool Append(std::u32string_view text, LineEnd end, bool raw = false) {
        return Insert(Count(), text, end, raw);
    }
    // A new last line whose characters are the given ASCII bytes, copied
    // straight into its block (loading); false when out of memory.
    [[nodiscard]] bool AppendAscii(std::string_view bytes, LineEnd end);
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
    void Forget(const OXEditorLine* line) const;

    std::unique_ptr<MemoryPool> m_pool;
    std::unique_ptr<TObjectList<OXEditorLine>> m_lines;

    // Byte-a-character lines widened lately, the oldest replaced first.
    struct TWidened {
        const OXEditorLine* line = nullptr;
        std::u32string text;
    };
    static constexpr size_t kWidenedLines = 16;
    mutable std::array<TWidened, kWidenedLines> m_widened;
    mutable size_t m_nextWidened = 0;
};

// Whether a text holds raw byte characters (bytes that did not decode).
bool HoldsRawBytes(std::u32string_view text);
