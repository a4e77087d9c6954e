// Comparing the contents of two files block by block (two 256 KiB buffers),
// with the cancel poll after every block and a " Comparing " window with the
// file's name and a bar of the bytes done, shown once a comparison has taken
// a second. Read and open errors are reported with the file's path.
#pragma once

#include "dialogs/progress.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

inline constexpr size_t kCompareBlock = 262144;

struct TContentCompareHooks {
    // Polled after every block: true stops the comparison (result -1).
    std::function<bool()> cancelled;
    // An open or read error: the errno value and the file's path.
    std::function<void(int error, const std::string& path)> error;
    // Bytes compared so far, for the progress window.
    std::atomic<uint64_t>* done = nullptr;
};

// 0 equal, 1 different, -1 error or cancelled.
[[nodiscard]] int CompareFileContents(const std::string& a, const std::string& b,
                                      const TContentCompareHooks& hooks);

// The " Comparing " window for one file of `total` bytes.
class CCompareProgress : public ProgressIndicatorThread {
public:
    CCompareProgress(std::u32string name, uint64_t total, TProgressTiming timing = {});
    ~CCompareProgress() override;
    void Update() override;
    std::atomic<uint64_t>& Done() { return m_done; }

private:
    std::u32string m_name;
    uint64_t m_total;
    std::atomic<uint64_t> m_done{0};
    float m_fraction = 0.0f;
};
