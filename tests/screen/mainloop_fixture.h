// A main loop on a headless screen over a small directory tree: three
// directories and two files in a temporary directory, settings reset, the
// quit question switched off unless a test wants it.
#pragma once

#include "foundation/options.h"
#include "screen_kit.h"
#include "shell/config.h"
#include "shell/main_loop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

// What the screen showed when the code under test asked for a key that was
// not queued: windows it had open are gone once the exception unwinds them.
struct TScreenAtWait {
    std::vector<std::string> rows;
    std::vector<std::string> attrs;
    std::string dump;
    bool Has(std::string_view text) const { return dump.find(text) != std::string::npos; }
};
inline void SnapshotAtWait(THeadlessScreen& screen, TScreenAtWait& out) {
    screen.Console().SetStarvationHandler([&screen, &out] {
        out.rows.clear();
        out.attrs.clear();
        for (int line = 0; line < screen.Console().Lines(); ++line) {
            out.rows.push_back(screen.Row(line));
            out.attrs.push_back(screen.Attrs(line));
        }
        out.dump = screen.Dump();
        throw TKeysExhausted("the keys of the test ran out");
    });
}

// Each time the code under test waits for a key, the screen is recorded and
// the next script of `answers` is queued; when they are used up the wait
// ends the run. So a test can read a box and then answer it.
inline void AnswerAtWaits(THeadlessScreen& screen, std::vector<std::string> answers,
                          std::vector<std::string>& screens) {
    auto left = std::make_shared<std::vector<std::string>>(std::move(answers));
    screen.Console().SetStarvationHandler([&screen, &screens, left] {
        screens.push_back(screen.Dump());
        if (left->empty()) throw TKeysExhausted("the answers of the test ran out");
        screen.Keys(left->front());
        left->erase(left->begin());
    });
}

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ox_mainloop_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        // Per-user files (tree data, histories) must never reach the real home.
        setenv("HOME", m_dir.c_str(), 1);
        for (const char* d : {"alpha", "beta", "gamma"})
            ASSERT_EQ(mkdir((m_dir + "/" + d).c_str(), 0755), 0);
        std::ofstream(m_dir + "/small.txt") << "x";
        std::ofstream(m_dir + "/big.dat") << std::string(5000, 'y');
        ResetConfiguration();
        Options().Confirmations = kConfirmQuit;
        m_loop =
            std::make_unique<CMainLoop>(m_screen.Console(), Estring((m_dir + "/ox.ini").c_str()));
        m_loop->Start(Westring(m_dir.c_str()), Westring(m_dir.c_str()), false);
    }
    void TearDown() override {
        m_loop.reset();
        ResetConfiguration();
        std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    // Queues the keys and runs the loop until it quits or the keys run out.
    void Run(std::string_view script) {
        m_screen.Keys(script);
        try {
            m_loop->Run();
        } catch (const TKeysExhausted&) {
        }
    }
    std::string Directory(int side) {
        return std::string(m_loop->Panel(side).Model().Directory().ToUtf8().Text());
    }
    std::string CursorName(int side) {
        const CPanel& p = m_loop->Panel(side).Model();
        const entry* e = p.At(p.Cursor());
        return e ? std::string(Westring(e->name).ToUtf8().Text()) : std::string();
    }
    int IndexOf(int side, const wchar_t* name) { return m_loop->Panel(side).Model().IndexOf(name); }

    THeadlessScreen m_screen;
    std::string m_dir;
    std::unique_ptr<CMainLoop> m_loop;
};
