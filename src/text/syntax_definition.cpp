/*
 * Turns the loaded elements into a line highlighter. Finish gives each distinct block name a
 * context, and marks which contexts each element is admitted in. It then builds per-character
 * tables of start candidates and resolves colours. It must run before any colouring. ColourChars
 * walks a line and, at each position, tries in turn: the end of the open block, a block start, a
 * state change, a word, and otherwise a single character. The stack of open blocks is shared
 * between calls and carries state to the next line.
 */
#include "text/syntax_definition.h"

#include "text/raw_bytes.h"

#include <algorithm>

namespace {

std::string& SyntaxPath() {
    static std::string path;
    return path;
}

} // namespace

void SetSyntaxFilePath(std::string path) {
    SyntaxPath() = std::move(path);
}

const std::string& SyntaxFilePath() {
    return SyntaxPath();
}

CSyntaxDefinition::CSyntaxDefinition() = default;
CSyntaxDefinition::~CSyntaxDefinition() = default;

// m_base and m_fallbackWords are left as they are, so the base colour survives a reload.
void CSyntaxDefinition::Clear() {
    m_active = false;
    m_sections.clear();
    m_classes.clear();
    m_wordChars.clear();
    m_wordLists.clear();
    m_symbolLists.clear();
    m_numbers.clear();
    m_blocks.clear();
    m_changes.clear();
    m_escape = 0;
    m_blockStarts.clear();
    m_blockStartsWide.clear();
    m_changeStarts.clear();
    m_changeStartsWide.clear();
    m_blockContext.clear();
    m_stack.clear();
}

namespace {

// Context 0 is the default state, 1 any unnamed block, then the names.
template <class T>
void ComputeAdmits(T& e, const std::map<std::u32string, int>& byName, size_t contexts) {
    // Context 1, inside an unnamed block, is admitted only through Everywhere; a listed name with
    // no block of that name admits nothing.
    const bool everywhere = e.context.Everywhere();
    e.admits.assign(contexts, everywhere);
    e.admits[0] = everywhere || e.context.InDefault();
    for (const std::u32string& name : e.context.Names()) {
        const auto it = byName.find(name);
        if (it != byName.end()) e.admits[static_cast<size_t>(it->second)] = true;
    }
}

// For each first character below 256 the elements that can start with it
// (definition order, no repeats); wide collects those starting above 255.
template <class E>
void StartTable(const std::vector<std::unique_ptr<E>>& elements,
                std::vector<std::vector<uint16_t>>& table, std::vector<uint16_t>& wide) {
    table.assign(256, {});
    wide.clear();
    for (size_t i = 0; i < elements.size(); ++i) {
        const uint16_t id = static_cast<uint16_t>(i);
        for (char32_t c : elements[i]->FirstChars()) {
            std::vector<uint16_t>& list = c < 256 ? table[c] : wide;
            // Ids arrive in increasing order, so checking the last entry drops repeats from one
            // element. For example, a case-ignoring start of a yields a, A, a and is listed under
            // a only once.
            if (list.empty() || list.back() != id) list.push_back(id);
        }
    }
}

} // namespace

void CSyntaxDefinition::Finish() {
    // Elements are admitted by the name of the open block only: one context
    // per distinct name, one for every unnamed block, one for none.
    std::map<std::u32string, int> byName;
    size_t contexts = 2;
    m_blockContext.assign(m_blocks.size(), 1);
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const std::u32string& name = m_blocks[i]->name;
        if (name.empty()) continue;
        // emplace keeps the first number for a repeated name. For example, blocks STR, unnamed,
        // STR, CMT get contexts 2, 1, 2, 3, and contexts ends at 4.
        const auto it = byName.emplace(name, static_cast<int>(contexts)).first;
        if (it->second == static_cast<int>(contexts)) ++contexts;
        m_blockContext[i] = it->second;
    }
    for (auto& e : m_blocks)
        ComputeAdmits(*e, byName, contexts);
    for (auto& e : m_changes)
        ComputeAdmits(*e, byName, contexts);
    for (auto& e : m_wordChars)
        ComputeAdmits(*e, byName, contexts);
    for (auto& e : m_wordLists)
        ComputeAdmits(*e, byName, contexts);
    for (auto& e : m_symbolLists)
        ComputeAdmits(*e, byName, contexts);
    for (auto& e : m_numbers)
        ComputeAdmits(*e, byName, contexts);
    StartTable(m_blocks, m_blockStarts, m_blockStartsWide);
    StartTable(m_changes, m_changeStarts, m_changeStartsWide);
    ResolveColours();
}

void CSyntaxDefinition::ResolveColours() {
    auto resolve = [this](const std::u32string& colourClass) -> uint8_t {
        // An empty class means the base colour. A name that is not among the classes is parsed as
        // a colour spec itself, and a spec that fails to parse also falls back to the base.
        if (colourClass.empty()) return m_base;
        const auto it = m_classes.find(SyntaxUpper(colourClass));
        const std::u32string& spec = it != m_classes.end() ? it->second : colourClass;
        TColourSpec colour;
        if (!ParseColourSpec(spec, colour)) return m_base;
        return colour.On(m_base);
    };
    for (auto& e : m_blocks)
        e->attr = resolve(e->colourClass);
    for (auto& e : m_changes)
        e->attr = resolve(e->colourClass);
    for (auto& e : m_wordLists)
        e->attr = resolve(e->colourClass);
    for (auto& e : m_symbolLists)
        e->attr = resolve(e->colourClass);
    for (auto& e : m_numbers)
        e->attr = resolve(e->colourClass);
}

void CSyntaxDefinition::SetBaseColour(uint8_t attr) {
    m_base = attr;
    // Element colours are built on the base, so each change of it recolours every element.
    ResolveColours();
}

void CSyntaxDefinition::SetState(const TSyntaxState& state) {
    m_stack.clear();
    // Indexes outside the blocks and entries past kSyntaxMaxDepth are dropped, so a stale state
    // cannot index beyond m_blocks.
    for (uint16_t b : state)
        if (b < m_blocks.size() && m_stack.size() < kSyntaxMaxDepth) m_stack.push_back(b);
}

void CSyntaxDefinition::Push(size_t block) {
    if (m_stack.size() < kSyntaxMaxDepth) m_stack.push_back(static_cast<uint16_t>(block));
}

int CSyntaxDefinition::FindState(const std::u32string& upperName) const {
    for (size_t i = 0; i < m_blocks.size(); ++i)
        if (m_blocks[i]->Kind() == SyntaxElementKind::Block && !m_blocks[i]->name.empty() &&
            m_blocks[i]->name == upperName)
            return static_cast<int>(i);
    return -1;
}

const CWordChars* CSyntaxDefinition::WordSet(int context) const {
    // The first word set admitted in the context wins; when none is admitted, the default letters
    // and digits apply.
    for (const auto& s : m_wordChars)
        if (s->admits[static_cast<size_t>(context)]) return s.get();
    return &m_fallbackWords;
}

void CSyntaxDefinition::ColourWord(const char32_t* text, size_t from, size_t to, int context,
                                   uint8_t* attrs) {
    const size_t ctx = static_cast<size_t>(context);
    uint8_t attr = m_stack.empty() ? m_base : m_blocks[m_stack.back()]->attr;
    bool found = false;
    // A word starting with a digit takes the last admitted number element, and word lists are then
    // skipped.
    if (text[from] >= U'0' && text[from] <= U'9') {
        for (auto it = m_numbers.rbegin(); it != m_numbers.rend(); ++it)
            if ((*it)->admits[ctx]) {
                attr = (*it)->attr;
                found = true;
                break;
            }
    }
    if (!found && !m_wordLists.empty()) {
        const std::u32string word(text + from, to - from);
        std::u32string upper;
        for (const auto& list : m_wordLists) {
            if (!list->admits[ctx]) continue;
            // The word is upper-cased at most once, and only when a case-ignoring list is reached;
            // the first admitted list holding the word wins.
            if (list->ignoreCase && upper.empty()) upper = SyntaxUpper(word);
            if (list->words.count(list->ignoreCase ? upper : word)) {
                attr = list->attr;
                break;
            }
        }
    }
    std::fill(attrs + from, attrs + to, attr);
}

void CSyntaxDefinition::EndOfLine() {
    // Blocks that end with the line close from the innermost outward, stopping at the first one
    // that does not.
    while (!m_stack.empty() && m_blocks[m_stack.back()]->EndsWithLine())
        m_stack.pop_back();
    // Whatever opened inside a line comment ends with it.
    for (size_t i = 0; i < m_stack.size(); ++i)
        if (m_blocks[m_stack[i]]->Kind() == SyntaxElementKind::LineComment) {
            // For example, the stack [block, line comment, string] becomes [block]: the outermost
            // line comment and everything above it are removed.
            m_stack.resize(i);
            break;
        }
}

void CSyntaxDefinition::ColourChars(const char32_t* text, size_t n, uint8_t* attrs) {
    if (!m_active) {
        std::fill(attrs, attrs + n, m_base);
        return;
    }
    size_t pos = 0;
    // Every branch below advances pos by at least one, so the loop ends.
    while (pos < n) {
        const char32_t c = text[pos];
        // An open block ends here?
        if (!m_stack.empty()) {
            const CSyntaxElement& top = *m_blocks[m_stack.back()];
            if (top.Kind() == SyntaxElementKind::LiteralString) {
                const char32_t escape = static_cast<const CSyntaxLiteralString&>(top).escape;
                // The escape character and the one after it take the string's colour and are
                // skipped together, so an escaped close does not end the string. At the line end,
                // only the escape itself is taken.
                if (escape != 0 && c == escape) {
                    const size_t m = std::min<size_t>(2, n - pos);
                    std::fill(attrs + pos, attrs + pos + m, top.attr);
                    pos += m;
                    continue;
                }
            }
            if (const size_t m = top.MatchEnd(text, pos, n)) {
                std::fill(attrs + pos, attrs + pos + m, top.attr);
                pos += m;
                m_stack.pop_back();
                continue;
            }
        }
        // Read after the end check, since closing a block changes the context.
        const size_t ctx = static_cast<size_t>(ContextId());
        // A block starts here?
        bool matched = false;
        for (uint16_t b : c < 256 ? m_blockStarts[c] : m_blockStartsWide) {
            const CSyntaxElement& e = *m_blocks[b];
            if (!e.admits[ctx]) continue;
            if (const size_t m = e.MatchStart(text, pos, n)) {
                std::fill(attrs + pos, attrs + pos + m, e.attr);
                pos += m;
                Push(b);
                matched = true;
                break;
            }
        }
        if (matched) continue;
        // A state change?
        for (uint16_t s : c < 256 ? m_changeStarts[c] : m_changeStartsWide) {
            const CSyntaxStateChange& e = *m_changes[s];
            if (!e.admits[ctx]) continue;
            if (const size_t m = e.MatchStart(text, pos, n)) {
                std::fill(attrs + pos, attrs + pos + m, e.attr);
                pos += m;
                // Every action except Push pops, and every action except Pop pushes the named
                // target, so any other action replaces the top. An unknown target only pops.
                if (e.action != StateAction::Push && !m_stack.empty()) m_stack.pop_back();
                if (e.action != StateAction::Pop) {
                    const int target = FindState(e.target);
                    if (target >= 0) Push(static_cast<size_t>(target));
                }
                matched = true;
                break;
            }
        }
        if (matched) continue;
        // A word?
        const CWordChars* words = WordSet(static_cast<int>(ctx));
        if (words->Contains(c)) {
            size_t end = pos + 1;
            while (end < n && words->Contains(text[end]))
                ++end;
            ColourWord(text, pos, end, static_cast<int>(ctx), attrs);
            pos = end;
            continue;
        }
        // Any other character ends a word-delimited block, then takes the
        // colour of a symbol list or of the block it stands in.
        if (!m_stack.empty() && m_blocks[m_stack.back()]->options.wordEnd) m_stack.pop_back();
        // Recomputed because the pop above can change the context.
        const size_t now = static_cast<size_t>(ContextId());
        uint8_t attr = m_stack.empty() ? m_base : m_blocks[m_stack.back()]->attr;
        // Symbol lists cover only characters below 256, and the last admitted list containing the
        // character wins.
        if (c < 256)
            for (auto it = m_symbolLists.rbegin(); it != m_symbolLists.rend(); ++it)
                if ((*it)->admits[now] && (*it)->table.test(c)) {
                    attr = (*it)->attr;
                    break;
                }
        attrs[pos++] = attr;
    }
    EndOfLine();
}

void CSyntaxDefinition::ColourLine(std::u32string_view line, std::vector<TCell>& cells,
                                   int tabWidth) {
    if (tabWidth < 1) tabWidth = 8;
    std::vector<uint8_t> attrs(line.size());
    ColourChars(line.data(), line.size(), attrs.data());
    cells.clear();
    for (size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        if (c == U'\t') {
            // Tab stops are counted in cells, not characters. With a width of 4, a tab at cell 6
            // adds two blanks, and one at cell 8 adds four.
            do
                cells.push_back(TCell{U' ', attrs[i]});
            while (cells.size() % static_cast<size_t>(tabWidth) != 0);
            continue;
        }
        cells.push_back(TCell{c == 7 || c == 8 ? U' ' : DisplayChar(c), attrs[i]});
    }
}
