// What a command template needs from a panel: its directory, the entry under
// the cursor and the tagged entries in panel order. A panel showing the inside
// of an archive extracts a member to a temporary file on request.
#pragma once

#include <string>

class ITemplatePanel {
public:
    virtual ~ITemplatePanel() = default;
    virtual std::wstring Directory() const = 0;
    // The name of the entry under the cursor; false when the panel is empty.
    virtual bool CurrentName(std::wstring& name) const = 0;
    virtual int Count() const = 0;
    virtual bool Tagged(int index) const = 0;
    virtual std::wstring Name(int index) const = 0;
    // The entry went into a command: untag it and give it the second mark.
    virtual void Consume(int index) = 0;
    virtual bool InArchive() const { return false; }
    // Extracts an archive member; false when nothing could be extracted.
    virtual bool ExtractMember(const std::wstring& name, std::wstring& tempPath) {
        (void)name;
        (void)tempPath;
        return false;
    }
};
