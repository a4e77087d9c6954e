#include "fileops/file_changes.h"

int RetryLoop(IChangeUi& ui, const std::function<int()>& op, const std::string& source,
              const std::string& destination) {
    for (;;) {
        const int code = op();
        if (code == 0) return 0;
        switch (ui.AskAboutError(code, source, destination)) {
        case ErrorChoice::Retry:
            continue;
        case ErrorChoice::Skip:
            return code;
        case ErrorChoice::Cancel:
            return -1;
        }
    }
}

std::string JoinName(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}
