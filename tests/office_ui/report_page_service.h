#pragma once

#include "await.h"
#include "started_location.h"

#include "i18n/current_language.h"
#include "kit/paper/print_destination_chooser.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QString>
#include <QTest>

#include <memory>

// The stand-in a test of the reports page runs against: listening, with the
// interface in Russian, for the whole class; the location started afresh
// with its menu held before each case; the printer chooser handed back
// after it.
class ReportPageService
{
public:
    standin::StandIn service;

    void listen()
    {
        QVERIFY(service.listen());
        velk::i18n::CurrentLanguage::instance().setCode(QStringLiteral("ru"));
    }
    void start(const QString &locationId)
    {
        service.reset();
        m_location = std::make_unique<StartedLocation>(service, locationId);
        velktest::await(velk::sync::OfflineStore::instance().sync());
        QVERIFY(velk::sync::OfflineStore::instance().menu());
    }
    void stop()
    {
        m_location.reset();
        velk::kit::PrintDestinationChooser::setInstance(nullptr);
    }

private:
    std::unique_ptr<StartedLocation> m_location;
};
