/*
 * Checks a compressed file by decompressing it as it streams past and throwing the output away,
 * keeping only the offset just past the last nonzero decompressed byte. CCompressedCheck holds the
 * first bytes until it has six (the length of the xz magic, the longest), picks a gzip, bzip2 or
 * xz decoder or none, then replays the held bytes into it. Later Feed calls go straight to the
 * decoder, and Finish asks it whether the last stream ended. gzip and bzip2 share CStreamsDecoder,
 * which restarts the library decoder for each stream that follows, while liblzma handles streams
 * back to back itself. The first failure sticks: after it Feed and Finish return false.
 */
#include "archives/oxtar/compressed_check.h"

#include <bzlib.h>
#include <cstdint>
#include <cstring>
#include <lzma.h>
#include <zlib.h>

// Base of the decoders: each decodes into the shared m_out buffer and reports how much through
// Produced; the output is never kept.
class CCompressedCheck::IDecoder {
public:
    virtual ~IDecoder() = default;
    // Empty when all is well, else what is wrong.
    virtual std::string Feed(const unsigned char* data, size_t size) = 0;
    virtual std::string Finish() = 0;

    // One past the last byte that is not zero in what was decoded.
    uint64_t DataEnd() const { return m_dataEnd; }

protected:
    // `count` bytes decoded into m_out.
    void Produced(size_t count) {
        // Scans the new chunk backwards for its last nonzero byte. Example: m_total 100, count 10,
        // last nonzero at index 3 gives m_dataEnd 104; a chunk of only zeros leaves m_dataEnd
        // where it was.
        for (size_t i = count; i-- > 0;)
            if (m_out[i] != 0) {
                m_dataEnd = m_total + i + 1;
                break;
            }
        m_total += count;
    }

    // Reused for every decode round, so only the running counts survive between calls.
    unsigned char m_out[65536];

private:
    uint64_t m_total = 0;
    uint64_t m_dataEnd = 0;
};

namespace {

constexpr unsigned char kGzip[] = {0x1F, 0x8B};
constexpr unsigned char kBzip2[] = {'B', 'Z', 'h'};
constexpr unsigned char kXz[] = {0xFD, '7', 'z', 'X', 'Z', 0x00};

template <size_t N>
bool StartsWith(const unsigned char* data, size_t size, const unsigned char (&magic)[N]) {
    // Input shorter than the magic never matches.
    return size >= N && std::memcmp(data, magic, N) == 0;
}

// Streams (gzip members) one after the other: after the end of one the next
// must begin with the magic bytes; a tail that begins none ends the check
// (libarchive ignores such a tail too).
class CStreamsDecoder : public CCompressedCheck::IDecoder {
public:
    // `magic` must begin every stream after the first; `kind` names the format in messages.
    CStreamsDecoder(std::string magic, const char* kind)
        : m_magic(std::move(magic)), m_kind(kind) {}

    std::string Feed(const unsigned char* data, size_t size) override {
        if (!Ready()) return "out of memory";
        while (size > 0 && !m_done) {
            // After a stream's end the whole chunk is held in m_pending until there are enough
            // bytes to compare with the magic. Example: a gzip member ends one byte before the
            // chunk's end, that byte 0x1F is held, and the next chunk's 0x8B completes the match.
            if (m_between) {
                m_pending.append(reinterpret_cast<const char*>(data), size);
                if (m_pending.size() < m_magic.size()) return {};
                if (m_pending.compare(0, m_magic.size(), m_magic) != 0) {
                    // A tail without the magic ends the check: everything after it is ignored, and
                    // since m_inside is false Finish passes.
                    m_done = true;
                    return {};
                }
                m_between = false;
                // On a match the decoder is restarted and the held bytes, magic included, are fed
                // again from the start of the new stream.
                if (!Restart()) return "out of memory";
                std::string pending;
                pending.swap(m_pending);
                return Feed(reinterpret_cast<const unsigned char*>(pending.data()), pending.size());
            }
            size_t used = 0;
            const Step step = Decode(data, size, used);
            if (step == Step::Damaged) return Damage();
            data += used;
            size -= used;
            // Decode stops at a stream's end, so the loop goes round again on the bytes left after
            // it, now in the between state.
            m_inside = step != Step::End;
            m_between = step == Step::End;
        }
        return {};
    }
    std::string Finish() override {
        if (!Ready()) return "out of memory";
        // Truncated only when the input ended inside a stream; after a stream's end or a tail
        // without the magic it passes.
        return m_inside ? "truncated " + std::string(m_kind) + " data" : "";
    }

protected:
    enum class Step { More, End, Damaged };
    // Decodes from `data` (all of it unless the stream ends), `used` bytes.
    virtual Step Decode(const unsigned char* data, size_t size, size_t& used) = 0;
    virtual bool Restart() = 0;
    virtual bool Ready() const = 0;
    virtual std::string Damage() const { return "damaged " + std::string(m_kind) + " data"; }

private:
    const std::string m_magic;
    const char* m_kind;
    bool m_inside = true;   // a stream begun and not ended
    bool m_between = false; // after a stream's end
    bool m_done = false;    // a tail that is not a stream
    std::string m_pending;
};

class CGzipDecoder : public CStreamsDecoder {
public:
    CGzipDecoder() : CStreamsDecoder("\x1F\x8B", "gzip") {
        // 16 + MAX_WBITS makes zlib expect a gzip header and trailer, so it checks each member's
        // CRC-32 and length at its end.
        m_ok = inflateInit2(&m_z, 16 + MAX_WBITS) == Z_OK;
    }
    ~CGzipDecoder() override {
        if (m_ok) inflateEnd(&m_z);
    }

private:
    Step Decode(const unsigned char* data, size_t size, size_t& used) override {
        m_z.next_in = const_cast<unsigned char*>(data);
        m_z.avail_in = static_cast<uInt>(size);
        int r;
        // Refills the output buffer until the input is used up or inflate returns anything but
        // Z_OK.
        do {
            m_z.next_out = m_out;
            m_z.avail_out = sizeof m_out;
            r = inflate(&m_z, Z_NO_FLUSH);
            Produced(sizeof m_out - m_z.avail_out);
        } while (r == Z_OK && m_z.avail_in > 0);
        // At Z_STREAM_END inflate stops at the end of the member, so `used` can be less than
        // `size` and the rest belongs to the next member.
        used = size - m_z.avail_in;
        if (r == Z_STREAM_END) return Step::End;
        // Z_BUF_ERROR means no progress with what was given, which is taken as needing more input.
        return r == Z_OK || r == Z_BUF_ERROR ? Step::More : Step::Damaged;
    }
    // inflateReset keeps the gzip window setting for the next member.
    bool Restart() override { return inflateReset(&m_z) == Z_OK; }
    bool Ready() const override { return m_ok; }
    std::string Damage() const override { return m_z.msg ? m_z.msg : "damaged gzip data"; }

    z_stream m_z{};
    bool m_ok = false;
};

class CBzip2Decoder : public CStreamsDecoder {
public:
    CBzip2Decoder() : CStreamsDecoder("BZh", "bzip2") {
        // Verbosity 0, and small 0 for the normal, faster decoding mode.
        m_ok = BZ2_bzDecompressInit(&m_bz, 0, 0) == BZ_OK;
    }
    ~CBzip2Decoder() override {
        if (m_ok) BZ2_bzDecompressEnd(&m_bz);
    }

private:
    Step Decode(const unsigned char* data, size_t size, size_t& used) override {
        m_bz.next_in = reinterpret_cast<char*>(const_cast<unsigned char*>(data));
        m_bz.avail_in = static_cast<unsigned>(size);
        int r;
        do {
            m_bz.next_out = reinterpret_cast<char*>(m_out);
            m_bz.avail_out = sizeof m_out;
            r = BZ2_bzDecompress(&m_bz);
            // Output is counted only when the call succeeded.
            if (r == BZ_OK || r == BZ_STREAM_END) Produced(sizeof m_out - m_bz.avail_out);
        } while (r == BZ_OK && (m_bz.avail_in > 0 || m_bz.avail_out == 0));
        used = size - m_bz.avail_in;
        if (r == BZ_STREAM_END) return Step::End;
        return r == BZ_OK ? Step::More : Step::Damaged;
    }
    // libbzip2 has no reset, so the stream is ended and set up again; a failed setup makes Ready
    // false, and Feed and Finish then report it.
    bool Restart() override {
        BZ2_bzDecompressEnd(&m_bz);
        m_ok = BZ2_bzDecompressInit(&m_bz, 0, 0) == BZ_OK;
        return m_ok;
    }
    bool Ready() const override { return m_ok; }

    bz_stream m_bz{};
    bool m_ok = false;
};

// liblzma reads streams one after the other (and their padding) itself.
class CXzDecoder : public CCompressedCheck::IDecoder {
public:
    // No memory limit, and LZMA_CONCATENATED makes liblzma decode streams one after the other and
    // decide on the end only at LZMA_FINISH.
    CXzDecoder() { m_ok = lzma_stream_decoder(&m_xz, UINT64_MAX, LZMA_CONCATENATED) == LZMA_OK; }
    ~CXzDecoder() override { lzma_end(&m_xz); }
    std::string Feed(const unsigned char* data, size_t size) override {
        return m_ok ? Run(data, size, LZMA_RUN) : "out of memory";
    }
    // Runs with no input and LZMA_FINISH, so liblzma says whether the last stream was complete.
    std::string Finish() override { return m_ok ? Run(nullptr, 0, LZMA_FINISH) : "out of memory"; }

private:
    std::string Run(const unsigned char* data, size_t size, lzma_action action) {
        m_xz.next_in = data;
        m_xz.avail_in = size;
        lzma_ret r;
        do {
            m_xz.next_out = m_out;
            m_xz.avail_out = sizeof m_out;
            r = lzma_code(&m_xz, action);
            Produced(sizeof m_out - m_xz.avail_out);
        } while (r == LZMA_OK &&
                 (m_xz.avail_in > 0 || m_xz.avail_out == 0 || action == LZMA_FINISH));
        if (r == LZMA_STREAM_END)
            return action == LZMA_FINISH || m_xz.avail_in == 0 ? "" : "data after the xz stream";
        if (r == LZMA_OK || r == LZMA_BUF_ERROR)
            return action == LZMA_FINISH ? "truncated xz data" : "";
        return "damaged xz data";
    }

    lzma_stream m_xz = LZMA_STREAM_INIT;
    bool m_ok = false;
};

} // namespace

CCompressedCheck::CCompressedCheck() = default;
CCompressedCheck::~CCompressedCheck() = default;

uint64_t CCompressedCheck::DataEnd() const {
    // 0 when the data matched no known magic.
    return m_decoder ? m_decoder->DataEnd() : 0;
}

bool CCompressedCheck::Fail(const std::string& why) {
    m_failed = true;
    m_why = why;
    return false;
}

// A start that matches no magic leaves m_decoder empty, and the data then passes unchecked.
void CCompressedCheck::Decide() {
    m_decided = true;
    const auto* head = reinterpret_cast<const unsigned char*>(m_magic.data());
    if (StartsWith(head, m_magic.size(), kGzip))
        m_decoder = std::make_unique<CGzipDecoder>();
    else if (StartsWith(head, m_magic.size(), kBzip2))
        m_decoder = std::make_unique<CBzip2Decoder>();
    else if (StartsWith(head, m_magic.size(), kXz))
        m_decoder = std::make_unique<CXzDecoder>();
}

bool CCompressedCheck::Feed(const void* data, size_t size) {
    if (m_failed) return false;
    if (!m_decided) {
        m_magic.append(static_cast<const char*>(data), size);
        // Example: a first chunk of three bytes is only held and reported as fine; the decision
        // waits for six.
        if (m_magic.size() < sizeof kXz) return true;
        Decide();
        std::string held;
        held.swap(m_magic);
        // m_decided is now true, so this call goes to the decoder; the swap leaves m_magic empty.
        return Feed(held.data(), held.size());
    }
    // With no decoder every byte passes.
    if (!m_decoder || size == 0) return true;
    const std::string why = m_decoder->Feed(static_cast<const unsigned char*>(data), size);
    // Fail records the message and returns false, so the result is false exactly when the decoder
    // found a fault.
    return why.empty() || Fail(why);
}

bool CCompressedCheck::Finish() {
    if (m_failed) return false;
    if (!m_decided) {
        // A file shorter than the longest magic: decided on what there is.
        Decide();
        std::string held;
        held.swap(m_magic);
        if (!Feed(held.data(), held.size())) return false;
    }
    if (!m_decoder) return true;
    const std::string why = m_decoder->Finish();
    return why.empty() || Fail(why);
}
