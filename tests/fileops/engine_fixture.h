// An engine set up over a temporary tree: the fault-injecting file system,
// a scripted user, descriptions and a progress record with a fixed clock.
#pragma once

#include "fileops/copy_engine.h"
#include "fileops/delete_engine.h"
#include "fileops_test_support.h"

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : ctx(fs, ui), descriptions(fs), progress([this] { return clock; }) {
        ctx.descriptions = &descriptions;
        ctx.progress = &progress;
        progress.StartClock();
    }

    TTempTree tree;
    CFaultFs fs;
    CScriptedUi ui;
    TFileOpContext ctx;
    CDescriptions descriptions;
    double clock = 0;
    TCopyProgress progress;
    CDeleteEngine deleter{ctx};
    CCopyEngine engine{ctx, deleter};
};
