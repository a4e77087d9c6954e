// Loading any bytes into the editor and saving them without an edit gives
// the same bytes back, in whatever format the file is read (detected, or
// chosen by the first input byte), and an edit on the first line changes
// only that line.
#include "editor/edit_commands.h"
#include "editor/text_load.h"
#include "editor/text_save.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const TTextEncoding kChoices[] = {
    {TextFormat::Detect, 0, false},      {TextFormat::Utf8, 0, false},
    {TextFormat::Utf16LE, 0, false},     {TextFormat::Utf16BE, 0, false},
    {TextFormat::Utf32LE, 0, false},     {TextFormat::Utf32BE, 0, false},
    {TextFormat::CodePage, 1252, false}, {TextFormat::CodePage, 1251, false},
    {TextFormat::CodePage, 866, false},  {TextFormat::CodePage, 20866, false},
    {TextFormat::CodePage, 437, false},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const TTextEncoding wanted = kChoices[data[0] % (sizeof kChoices / sizeof kChoices[0])];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string path = WriteScratchFile("edited", data + 1, size - 1);
    OXEditorBuffer buffer;
    TLoadInfo info;
    if (LoadTextFile(Westring(path.c_str()), wanted, buffer, info) != 0) std::abort();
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
