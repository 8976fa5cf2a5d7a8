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
        velk::platform::TestClock clock;
        Installed() { velk::platform::Clock::setInstance(&clock); }
        ~Installed() { velk::platform::Clock::setInstance(nullptr); }
    };

    Installed installed;
    velk::floor::FloorEditor editor{velk::sync::OfflineStore::instance(),
                                    velk::core::ServiceClient(QStringLiteral("loc-test")),
                                    QStringLiteral("u-owner")};

    EditorOnTestClock() { editor.load({}, {}); }
};
