#include "archives/oxtar/compressed_check.h"

#include <bzlib.h>
#include <cstring>
#include <lzma.h>
#include <zlib.h>

class CCompressedCheck::IDecoder {
public:
    virtual ~IDecoder() = default;
    // Empty when all is well, else what is wrong.
    virtual std::string Feed(const unsigned char* data, size_t size) = 0;
    virtual std::string Finish() = 0;

protected:
    unsigned char m_out[65536];
};

namespace {

constexpr unsigned char kGzip[] = {0x1F, 0x8B};
constexpr unsigned char kBzip2[] = {'B', 'Z', 'h'};
constexpr unsigned char kXz[] = {0xFD, '7', 'z', 'X', 'Z', 0x00};

template <size_t N>
bool StartsWith(const unsigned char* data, size_t size, const unsigned char (&magic)[N]) {
    return size >= N && std::memcmp(data, magic, N) == 0;
}

// Members one after the other; after the last one a byte that starts no
// member ends the check (libarchive ignores such a tail too).
class CGzipDecoder : public CCompressedCheck::IDecoder {
public:
    CGzipDecoder() { m_ok = inflateInit2(&m_z, 16 + MAX_WBITS) == Z_OK; }
    ~CGzipDecoder() override {
        if (m_ok) inflateEnd(&m_z);
    }
    std::string Feed(const unsigned char* data, size_t size) override {
        if (!m_ok) return "out of memory";
        while (size > 0 && !m_done) {
            if (m_between) {
                // A following member must start with the magic bytes.
                m_pending.append(reinterpret_cast<const char*>(data), size);
                size = 0;
                if (m_pending.size() < sizeof kGzip) return {};
                if (!StartsWith(reinterpret_cast<const unsigned char*>(m_pending.data()),
                                m_pending.size(), kGzip)) {
                    m_done = true;
                    return {};
                }
                m_between = false;
                inflateReset(&m_z);
                std::string pending;
                pending.swap(m_pending);
                return Feed(reinterpret_cast<const unsigned char*>(pending.data()), pending.size());
            }
            m_z.next_in = const_cast<unsigned char*>(data);
            m_z.avail_in = static_cast<uInt>(size);
            int r;
            do {
                m_z.next_out = m_out;
                m_z.avail_out = sizeof m_out;
                r = inflate(&m_z, Z_NO_FLUSH);
            } while (r == Z_OK && m_z.avail_in > 0);
            if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR)
                return m_z.msg ? m_z.msg : "damaged gzip data";
            const size_t used = size - m_z.avail_in;
            data += used;
            size -= used;
            m_inside = r != Z_STREAM_END;
            if (r == Z_STREAM_END) m_between = true;
        }
        return {};
    }
    std::string Finish() override {
        if (!m_ok) return "out of memory";
        return m_inside ? "truncated gzip data" : "";
    }

private:
    z_stream m_z{};
    bool m_ok = false;
    bool m_inside = true;   // a member begun and not ended
    bool m_between = false; // after a member's end
    bool m_done = false;    // a tail that is not a member
    std::string m_pending;
};

class CBzip2Decoder : public CCompressedCheck::IDecoder {
public:
    CBzip2Decoder() { m_ok = BZ2_bzDecompressInit(&m_bz, 0, 0) == BZ_OK; }
    ~CBzip2Decoder() override {
        if (m_ok) BZ2_bzDecompressEnd(&m_bz);
    }
    std::string Feed(const unsigned char* data, size_t size) override {
        if (!m_ok) return "out of memory";
        while (size > 0 && !m_done) {
            if (m_between) {
                m_pending.append(reinterpret_cast<const char*>(data), size);
                size = 0;
                if (m_pending.size() < sizeof kBzip2) return {};
                if (!StartsWith(reinterpret_cast<const unsigned char*>(m_pending.data()),
                                m_pending.size(), kBzip2)) {
                    m_done = true;
                    return {};
                }
                m_between = false;
                BZ2_bzDecompressEnd(&m_bz);
                m_ok = BZ2_bzDecompressInit(&m_bz, 0, 0) == BZ_OK;
                std::string pending;
                pending.swap(m_pending);
                return Feed(reinterpret_cast<const unsigned char*>(pending.data()), pending.size());
            }
            m_bz.next_in = reinterpret_cast<char*>(const_cast<unsigned char*>(data));
            m_bz.avail_in = static_cast<unsigned>(size);
            int r;
            do {
                m_bz.next_out = reinterpret_cast<char*>(m_out);
                m_bz.avail_out = sizeof m_out;
                r = BZ2_bzDecompress(&m_bz);
            } while (r == BZ_OK && (m_bz.avail_in > 0 || m_bz.avail_out == 0));
            if (r != BZ_OK && r != BZ_STREAM_END) return "damaged bzip2 data";
            const size_t used = size - m_bz.avail_in;
            data += used;
            size -= used;
            m_inside = r != BZ_STREAM_END;
            if (r == BZ_STREAM_END) m_between = true;
        }
        return {};
    }
    std::string Finish() override {
        if (!m_ok) return "out of memory";
        return m_inside ? "truncated bzip2 data" : "";
    }

private:
    bz_stream m_bz{};
    bool m_ok = false;
    bool m_inside = true;
    bool m_between = false;
    bool m_done = false;
    std::string m_pending;
};

// liblzma reads streams one after the other (and their padding) itself.
class CXzDecoder : public CCompressedCheck::IDecoder {
public:
    CXzDecoder() { m_ok = lzma_stream_decoder(&m_xz, UINT64_MAX, LZMA_CONCATENATED) == LZMA_OK; }
    ~CXzDecoder() override { lzma_end(&m_xz); }
    std::string Feed(const unsigned char* data, size_t size) override {
        return m_ok ? Run(data, size, LZMA_RUN) : "out of memory";
    }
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

bool CCompressedCheck::Fail(const std::string& why) {
    m_failed = true;
    m_why = why;
    return false;
}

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
        if (m_magic.size() < sizeof kXz) return true;
        Decide();
        std::string held;
        held.swap(m_magic);
        return Feed(held.data(), held.size());
    }
    if (!m_decoder || size == 0) return true;
    const std::string why = m_decoder->Feed(static_cast<const unsigned char*>(data), size);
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
