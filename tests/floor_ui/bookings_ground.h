#pragma once

#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/toast_host.h"
#include "kit/velk_toast.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <type_traits>

// A bookings screen pushed in a window of its own over a first page, with
// the window's toast host.
template <typename Screen> struct ShownBookings
{
    QWidget window;
    velk::kit::Navigator *navigator = nullptr;
    QPointer<Screen> screen;

    explicit ShownBookings(Screen *page, QSize size = {1024, 760})
    {
        window.resize(size);
        velk::kit::ToastHost::attach(&window);
        navigator = new velk::kit::Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        screen = page;
        navigator->push(screen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    ~ShownBookings() { settle(); }

    // The toast on the screen's own host, else the window's.
    QString toast() const
    {
        const QString own = velktest::shownToastText(screen.data());
        return own.isEmpty() ? velktest::shownToastText(navigator) : own;
    }
    template <typename W> W *find(const QString &name) const { return window.findChild<W *>(name); }
    // A shown widget of that name, nearest the top of the stack.
    template <typename W> W *shown(const QString &name) const
    {
        const auto all = window.findChildren<W *>(name);
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            if ((*it)->isVisible())
                return *it;
        }
        return nullptr;
    }
    void tap(QWidget *target) const
    {
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
};
