#pragma once

#include "await.h"
#include "ui/shown_toast.h"

#include "core/http/http.h"
#include "kit/navigator.h"
#include "kit/toast_host.h"
#include "kit/velk_toast.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>

// An office screen as the office opens it: in a window with a toast host,
// pushed on a navigator above a first page, shown.
template <typename Screen> struct ShownOfficeScreen
{
    QWidget window;
    velk::kit::Navigator *navigator = nullptr;
    QPointer<Screen> screen;

    ShownOfficeScreen(Screen *made, QSize size)
    {
        window.resize(size);
        velk::kit::ToastHost::attach(&window);
        navigator = new velk::kit::Navigator(&window);
        navigator->resize(size);
        navigator->push(new QWidget);
        screen = made;
        navigator->push(made);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    template <typename T> T *find(const QString &name) const { return screen->template findChild<T *>(name); }
    QString toast() const { return velktest::shownToastText(screen); }
};

// A stand-in of the test's own serving `location`, with this process as its
// till and the offline store synced with it; stopped, the store is cleared.
struct ServedLocation
{
    std::unique_ptr<standin::StandIn> service;

    void start(const QString &location)
    {
        service = std::make_unique<standin::StandIn>();
        QVERIFY(service->listen());
        velk::core::velkHttp().identity().setBase(service->baseUrl());
        velk::core::velkHttp().identity().setToken(service->issueToken(location));
        velktest::await(velk::sync::OfflineStore::instance().start(location));
        velktest::await(velk::sync::OfflineStore::instance().sync());
    }
    void stop()
    {
        velk::sync::OfflineStore::instance().clear();
        service.reset();
    }
    standin::StandIn *operator->() const { return service.get(); }
};
