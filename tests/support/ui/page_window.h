#pragma once

#include "kit/navigator.h"
#include "kit/toast_host.h"

#include <QSize>
#include <QTest>
#include <QWidget>

namespace velktest {

// A window as the root window holds pages: a toast host, and a navigator
// over a first page that the page under test is pushed on.
struct PageWindow
{
    QWidget window;
    velk::kit::Navigator *navigator = nullptr;

    explicit PageWindow(QSize size = QSize(1100, 760))
    {
        window.resize(size);
        velk::kit::ToastHost::attach(&window);
        navigator = new velk::kit::Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
    }

    // Pushes `page` and shows the window.
    void show(QWidget *page)
    {
        navigator->push(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace velktest
