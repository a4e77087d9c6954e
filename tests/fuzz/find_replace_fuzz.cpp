// libFuzzer target: arbitrary bytes as a file that file find searches and
// replaces in. The first byte picks the options (case, the encoding: UTF-8
// or a code page), the second the length of the search text, then come the
// text and the file. Checks that every hit of the one-pass search is one
// the repeated search finds too, that with case the hits are exactly the
// text's places (left to right, not overlapping), and that a replace over a
// real file gives what a plain model of it gives, or leaves the file whole.
#include "find/content_search.h"
#include "find/replace_in_file.h"
#include "fuzz_support.h"
#include "viewer/text_search.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

class CBytes : public IByteSource {
public:
    explicit CBytes(const std::string& bytes) : m_bytes(bytes) {}
    int64_t Size() const override { return static_cast<int64_t>(m_bytes.size()); }
    size_t ReadAt(int64_t position, void* buffer, size_t count) override {
        if (position < 0 || position >= Size()) return 0;
        const size_t n = std::min(count, m_bytes.size() - static_cast<size_t>(position));
        std::memcpy(buffer, m_bytes.data() + position, n);
        return n;
    }

private:
    const std::string& m_bytes;
};

// Every place of needle, left to right, not overlapping.
std::vector<int64_t> Places(const std::string& hay, const std::string& needle) {
    std::vector<int64_t> at;
    for (size_t i = hay.find(needle); i != std::string::npos;
         i = hay.find(needle, i + needle.size()))
        at.push_back(static_cast<int64_t>(i));
    return at;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const bool caseSensitive = data[0] & 1;
    const bool codePage = data[0] & 2;
    const size_t length = 1 + data[1] % 8;
    if (size < 2 + length) return 0;
    // The text as characters: bytes (Latin-1 for the code page, ASCII for
    // UTF-8 so it is what it says).
    std::u32string text;
    std::string needle;
    for (size_t i = 0; i < length; ++i) {
        uint8_t b = data[2 + i];
        if (!codePage || b < 0x80) b &= 0x7F;
        if (b == 0) b = 'a';
        text.push_back(b < 0x80 ? b : U'a');
        needle.push_back(static_cast<char>(b < 0x80 ? b : 'a'));
    }
    const std::string file(reinterpret_cast<const char*>(data + 2 + length), size - 2 - length);

    TSearchOptions options;
    options.caseSensitive = caseSensitive;
    const TTextEncoding encoding = codePage ? TTextEncoding{TextFormat::CodePage, 1252, false}
                                            : TTextEncoding{TextFormat::Utf8, 0, false};
    CTextSearch search;
    if (!search.Prepare(text, encoding, options)) return 0;
    CBytes source(file);
    std::vector<int64_t> hits;
    search.FindEach(source, 0, [&](const TSearchHit& h) {
        Check(h.length > 0 && h.position + h.length <= source.Size());
        Check(hits.empty() || h.position >= hits.back());
        hits.push_back(h.position);
        return true;
    });
    // The repeated search starting at each hit finds that hit.
    for (const int64_t at : hits)
        Check(search.Find(source, at).position == at);
    if (caseSensitive) Check(hits == Places(file, needle));

    // The replace over a real file: with case, the plain model.
    const std::string path = WriteScratchFile("find_replace", data + 2 + length, file.size());
    const CContentSearch content(text, codePage ? 1252 : 0, options);
    const TReplaceResult r = ReplaceInFile(path, content, U"<>");
    const std::string after = ReadScratchFile(path);
    if (r.error || r.replaced == 0) {
        Check(after == file);
    } else if (caseSensitive && !codePage) {
        std::string model;
        size_t from = 0;
        for (const int64_t at : Places(file, needle)) {
            model.append(file, from, static_cast<size_t>(at) - from);
            model += "<>";
            from = static_cast<size_t>(at) + needle.size();
        }
        model.append(file, from, std::string::npos);
        // A file whose format is detected as another (UTF-16 by its mark)
        // is searched in that format; the model holds for UTF-8 files only.
        if (r.replaced == static_cast<int64_t>(Places(file, needle).size())) Check(after == model);
    }
    return 0;
}
