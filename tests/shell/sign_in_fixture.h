#pragma once

#include "installed_stores.h"

#include "app/composition.h"

#include "core/http/http.h"
#include "i18n/current_language.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "platform/clock.h"
#include "shell/device_services.h"
#include "standin.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::shell;
using namespace velk::kit;

// One till for a sign-in test: its own stores, the stand-in as the service
// (both regions), a device token for the location, a root window with the
// root navigator, the composition root's wiring, and device services whose
// forgetting is observable: the pairing screen is a page named "pairing".
class SignInStage
{
public:
    explicit SignInStage(const QString &locationId = QStringLiteral("loc-center"))
    {
        // The screens a sign-in lands on, as the shipped client has them.
        installComposition();
        service.listen();
        qputenv("VELK_BASE_UZ", service.baseUrl().toUtf8());
        qputenv("VELK_BASE_INTL", service.baseUrl().toUtf8());
        velkHttp().identity().setBase(service.baseUrl());
        pairTo(locationId);
        Clock::setInstance(&clock);

        window.resize(1280, 800);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(&window);
        navigator->makeRoot();
        column->addWidget(navigator);
        window.show();

        DeviceServiceHooks hooks;
        hooks.clearOfflineStore = [this]() -> QCoro::Task<> {
            ++storeCleared;
            co_return;
        };
        hooks.showPairingScreen = [this] {
            auto *pairing = new QWidget;
            pairing->setObjectName(QStringLiteral("pairing"));
            navigator->replaceAll(pairing);
        };
        DeviceServices::instance().setHooks(hooks);
    }

    ~SignInStage()
    {
        removeComposition();
        DeviceServices::instance().setHooks({});
        Clock::setInstance(nullptr);
        CurrentLanguage::instance().setCode(QStringLiteral("ru"));
        qunsetenv("VELK_BASE_UZ");
        qunsetenv("VELK_BASE_INTL");
    }

    void pairTo(const QString &locationId) { velkHttp().identity().setToken(service.issueToken(locationId)); }

    QStringList stack() const
    {
        QStringList names;
        for (int i = 0; i < navigator->depth(); ++i)
            names << navigator->routeAt(i)->objectName();
        return names;
    }

    // The widget of that name in the top route.
    template <typename T = QWidget> T *top(const QString &name) const
    {
        QWidget *route = navigator->top();
        if (!route)
            return nullptr;
        if (route->objectName() == name)
            return qobject_cast<T *>(route);
        return route->findChild<T *>(name);
    }

    // A user record as the service answers it.
    static standin::Json userJson(const QString &id, const QStringList &accessTypes,
                                  const QStringList &permissions = {})
    {
        standin::Json access = standin::Json::array();
        for (const QString &a : accessTypes)
            access.push_back(a.toStdString());
        standin::Json rights = standin::Json::array();
        for (const QString &p : permissions)
            rights.push_back(p.toStdString());
        return {{"id", id.toStdString()}, {"name", "User " + id.toStdString()},
                {"role", "cashier"},      {"positionName", nullptr},
                {"permissions", rights},  {"accessTypes", access}};
    }

    void scriptAnswer(const QString &path, int status, const standin::Json &body)
    {
        standin::Script answer;
        answer.status = status;
        answer.body = QByteArray::fromStdString(body.dump());
        answer.headers = {{"Content-Type", "application/json"}};
        service.script("POST", path, answer);
    }

    InstalledStores stores;
    standin::StandIn service;
    TestClock clock;
    QWidget window;
    Navigator *navigator = nullptr;
    int storeCleared = 0;
};

// A click on a widget, as a finger would: press and release inside it.
inline void tapOn(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}
