#pragma once

#include "floor/editor/floor_editor.h"
#include "platform/clock.h"
#include "sync/offline_store.h"

// An editor with an empty plan on the test clock, which stays installed as
// long as the editor lives. Tests of the editor and of its widgets make one
// for every test function.
struct EditorOnTestClock
{
    struct Installed
    {
        velk::TestClock clock;
        Installed() { velk::Clock::setInstance(&clock); }
        ~Installed() { velk::Clock::setInstance(nullptr); }
    };

    Installed installed;
    velk::FloorEditor editor{velk::OfflineStore::instance(), velk::ServiceClient(QStringLiteral("loc-test")),
                             QStringLiteral("u-owner")};

    EditorOnTestClock() { editor.load({}, {}); }
};
