#pragma once

#include "support/CutProxy.h"
#include "support/ProgramFixture.h"

#include <memory>

// The program on a server reached through the tests' proxy (CutProxy),
// which can drop the connection at a commit and counts the round trips;
// direct reaches the same server without it, to look at what it holds.
// Only on a server: without one the test is skipped. A fixture seeds its
// rows in SetUp (the program's own connection, still direct), then calls
// ProxiedProgramTest::SetUp.
class ProxiedProgramTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        direct.openServer(settings.server);
        proxy = std::make_unique<CutProxy>(settings.server);
        tab.reset();
        settings.server = proxy->settings();
        tab = std::make_unique<TTab>(settings);
        ProgramTest::SetUp();
    }
    // The program goes before the proxy it reaches the server through.
    void TearDown() override
    {
        menu.reset();
        ui::screens().reset();
        tab.reset();
        direct.close();
        proxy.reset();
    }

    db::Connection direct;
    std::unique_ptr<CutProxy> proxy;
};
