// A console on the headless front-end, shared by the console unit tests.
#pragma once

#include "console/console.h"
#include "console/headless_frontend.h"

#include <memory>

struct TConsoleFixture {
    explicit TConsoleFixture(int columns = 80, int lines = 25) {
        // The console takes ownership of the front-end, so only a non-owning pointer is kept. The
        // start-up invalidations are drained so each test sees only its own.
        auto f = std::make_unique<CHeadlessFrontend>();
        frontend = f.get();
        console = std::make_unique<CConsole>(std::move(f), columns, lines);
        frontend->TakeInvalidations();
    }
    // Joins the characters of one full line, ignoring attributes.
    std::u32string Row(int line) {
        std::u32string s;
        for (const TCell& c : console->ReadCells(0, line, console->Columns(), 1))
            s += c.ch;
        return s;
    }
    CHeadlessFrontend* frontend = nullptr;
    std::unique_ptr<CConsole> console;
};
