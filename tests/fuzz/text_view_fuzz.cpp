// libFuzzer target: arbitrary bytes as a file the viewer shows. The first
// byte picks the text format and the piece length; the rest is the file.
// Checks that stepping forward matches a plain model of where lines start,
// that stepping back and asking for the line of any byte agree with it,
// that decoding then encoding gives the bytes back, and that a search for a
// piece of the file finds it.
#include "../viewer/line_reference.h"
#include "text/text_decoder.h"
#include "viewer/line_stepper.h"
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const TTextEncoding kEncodings[] = {
        {TextFormat::Utf8, 0, false},       {TextFormat::Utf16LE, 0, false},
        {TextFormat::Utf16BE, 0, false},    {TextFormat::Utf32LE, 0, false},
        {TextFormat::Utf32BE, 0, false},    {TextFormat::CodePage, 1252, false},
        {TextFormat::CodePage, 866, false}, {TextFormat::CodePage, 20866, false},
    };
    const uint8_t control = data[0];
    const TTextEncoding encoding = kEncodings[control % 8];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // Lossless decoding.
    std::u32string chars;
    CTextDecoder(encoding).Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                  chars);
    Check(EncodeText(chars, encoding) == bytes);

    // Line starts both ways.
    TLineFormat format;
    format.unit = UnitWidth(encoding.format);
    format.bigEndian = IsBigEndian(encoding.format);
    format.textStart = format.unit * ((control >> 3) & 1);
    format.maxLine = 4 * (1 + ((control >> 4) & 7));
    CMemorySource source(bytes);
    CByteCache cache(source);
    CLineStepper stepper(cache, format);
    std::vector<int64_t> starts;
    for (int64_t p = stepper.TextStart(); p < stepper.Size(); p = stepper.NextLineStart(p)) {
        Check(starts.empty() || p > starts.back());
        starts.push_back(p);
    }
    Check(starts == ReferenceLineStarts(bytes, format));
    for (size_t i = 0; i < starts.size(); ++i) {
        const int64_t next = i + 1 < starts.size() ? starts[i + 1] : stepper.Size();
        Check(stepper.PrevLineStart(next) == starts[i]);
        for (int64_t x = starts[i]; x < next; ++x)
            Check(stepper.LineStartOf(x) == starts[i]);
    }

    // A piece of the file, searched for as bytes, is found where it is (or
    // earlier); the same in reverse from the end.
    if (bytes.size() >= 4) {
        const size_t at = (control * 7u) % (bytes.size() - 3);
        std::u32string needle;
        for (size_t i = at; i < at + 3; ++i) {
            static const char digits[] = "0123456789ABCDEF";
            const uint8_t b = static_cast<uint8_t>(bytes[i]);
            needle += static_cast<char32_t>(digits[b >> 4]);
            needle += static_cast<char32_t>(digits[b & 15]);
            needle += U' ';
        }
        TSearchOptions options;
        options.hexBytes = true;
        CTextSearch search;
        Check(search.Prepare(needle, encoding, options));
        const TSearchHit hit = search.Find(source, 0);
        Check(hit.Found() && hit.position <= static_cast<int64_t>(at) && hit.length == 3);
        Check(std::memcmp(bytes.data() + hit.position, bytes.data() + at, 3) == 0);
        options.reverse = true;
        Check(search.Prepare(needle, encoding, options));
        const TSearchHit last = search.Find(source, static_cast<int64_t>(bytes.size()));
        Check(last.Found() && last.position >= static_cast<int64_t>(at));
        // A text search in the file's own encoding never fails or reads
        // outside the file.
        options = TSearchOptions{};
        options.caseSensitive = (control & 1) != 0;
        options.wholeWord = (control & 2) != 0;
        options.reverse = (control & 4) != 0;
        const std::u32string text = chars.substr(chars.size() / 2, 3);
        if (search.Prepare(text, encoding, options, format.textStart))
            (void)search.Find(source, options.reverse ? static_cast<int64_t>(bytes.size()) : 0);
    }
    return 0;
}
