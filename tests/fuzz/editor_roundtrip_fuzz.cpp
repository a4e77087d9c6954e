// Loading any bytes into the editor and saving them without an edit gives
// the same bytes back, in whatever format the file is read (detected, or
// chosen by the first input byte), and an edit on the first line changes
// only that line.
#include "editor/edit_commands.h"
#include "editor/text_load.h"
#include "editor/text_save.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

const TTextEncoding kChoices[] = {
    {TextFormat::Detect, 0, false},      {TextFormat::Utf8, 0, false},
    {TextFormat::Utf16LE, 0, false},     {TextFormat::Utf16BE, 0, false},
    {TextFormat::Utf32LE, 0, false},     {TextFormat::Utf32BE, 0, false},
    {TextFormat::CodePage, 1252, false}, {TextFormat::CodePage, 1251, false},
    {TextFormat::CodePage, 866, false},  {TextFormat::CodePage, 20866, false},
    {TextFormat::CodePage, 437, false},
};

std::string FilePath() {
    static const std::string path = "/dev/shm/ox-editor-fuzz-" + std::to_string(getpid());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const TTextEncoding wanted = kChoices[data[0] % (sizeof kChoices / sizeof kChoices[0])];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const int fd = open(FilePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return 0;
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        close(fd);
        return 0;
    }
    close(fd);
    OXEditorBuffer buffer;
    TLoadInfo info;
    if (LoadTextFile(Westring(FilePath().c_str()), wanted, buffer, info) != 0) std::abort();
    if (EncodeBufferText(buffer) != bytes) std::abort();
    // Typing at the start of the text adds exactly that character's bytes
    // (after a byte order mark).
    TEditSettings settings;
    CEditCommands edits(buffer, settings);
    buffer.SetCursor(TTextPos{0, 0});
    if (!edits.Type(U'Z')) std::abort();
    std::string z;
    EncodeChar(U'Z', buffer.Encoding(), z);
    const std::string mark = buffer.Encoding().bom ? ByteOrderMark(buffer.Encoding().format) : "";
    std::string expected = bytes;
    expected.insert(mark.size(), z);
    if (EncodeBufferText(buffer) != expected) std::abort();
    if (buffer.Undo() != ApplyResult::Applied || EncodeBufferText(buffer) != bytes) std::abort();
    return 0;
}
