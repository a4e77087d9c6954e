// What the file operations tell the directory tree data about: directories
// that went and directories that moved. The program connects it to the
// cached tree of the local file system (CTreeDataNotify); engines run
// without one in tests.
#pragma once

#include <string>

class ITreeNotify {
public:
    virtual ~ITreeNotify() = default;
    virtual void DirectoryRemoved(const std::string& path) = 0;
    virtual void DirectoryMoved(const std::string& from, const std::string& to) = 0;
};
