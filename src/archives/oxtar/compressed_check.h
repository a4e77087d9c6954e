// An independent check of the compressed stream of the old archive, fed the
// bytes as they are read from the file and then the rest of the file after
// the TAR end: libarchive neither checks the gzip CRC nor reads what follows
// the end of the TAR data, so a damaged archive would otherwise be rewritten
// into a sound-looking one with the damage in it, or a truncated one pass.
// gzip, bzip2 and xz (each possibly several streams one after the other)
// are recognised by their first bytes; anything else is not checked here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CCompressedCheck {
public:
    CCompressedCheck();
    ~CCompressedCheck();
    CCompressedCheck(const CCompressedCheck&) = delete;
    CCompressedCheck& operator=(const CCompressedCheck&) = delete;

    // False once the data is found damaged (Why() says how).
    [[nodiscard]] bool Feed(const void* data, size_t size);
    // At the end of the file: false when the last stream did not end.
    [[nodiscard]] bool Finish();
    const std::string& Why() const { return m_why; }
    bool Failed() const { return m_failed; }
    // One past the last byte that is not zero in the decompressed data (0
    // when not decompressed here): TAR data beyond what libarchive read is
    // another archive appended, which a rewrite would drop.
    uint64_t DataEnd() const;

    class IDecoder;

private:
    bool Fail(const std::string& why);
    void Decide();

    std::unique_ptr<IDecoder> m_decoder;
    std::string m_magic; // the first bytes, until the kind is known
    bool m_decided = false;
    bool m_failed = false;
    std::string m_why;
};
