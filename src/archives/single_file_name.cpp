/*
 * Derives a member name from an archive path: the part after the last slash, with the extension
 * removed (case ignored), or the TAR extension replaced by ".tar".
 */
#include "archives/single_file_name.h"

#include <cwctype>

namespace {

bool EndsWithIgnoreCase(const std::wstring& text, const wchar_t* suffix) {
    const std::wstring s(suffix);
    if (s.size() > text.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::towlower(wint_t(text[text.size() - s.size() + i])) != std::towlower(wint_t(s[i])))
            return false;
    return true;
}

} // namespace

std::wstring SingleFileMemberName(const std::wstring& archivePath, const wchar_t* extension,
                                  const wchar_t* tarExtension) {
    const size_t slash = archivePath.rfind(L'/');
    std::wstring name = slash == std::wstring::npos ? archivePath : archivePath.substr(slash + 1);
    const size_t ext = std::wstring(extension).size();
    const size_t tarExt = std::wstring(tarExtension).size();
    // A name that is only the extension, such as ".xz", is kept whole because name.size() > ext
    // fails; "Data.XZ" gives "Data".
    if (EndsWithIgnoreCase(name, extension) && name.size() > ext)
        name.resize(name.size() - ext);
    else if (EndsWithIgnoreCase(name, tarExtension) && name.size() > tarExt)
        name = name.substr(0, name.size() - tarExt) + L".tar";
    return name;
}
