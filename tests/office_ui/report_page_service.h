#pragma once

#include "await.h"
#include "pdf_words.h"
#include "started_location.h"

#include "i18n/current_language.h"
#include "kit/paper/print_destination_chooser.h"
#include "office/ui/reports/report_tab_view.h"
#include "office/ui/reports_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QFile>
#include <QLabel>
#include <QPageLayout>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A printer chooser that answers as the test set it, and keeps the name of
// the document it was asked for.
class AnsweredPrintChooser final : public velk::kit::PrintDestinationChooser
{
public:
    std::optional<velk::kit::PrintDestination> answer;
    QString documentName;
    QCoro::Task<std::optional<velk::kit::PrintDestination>> choose(QWidget *, QString name) override
    {
        documentName = name;
        co_return answer;
    }
};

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

    // The page's empty text shows exactly when the tab's `lines` are none
    // (the period's "no data") or the mark "update the server" (a tab from
    // an older server).
    static void checkEmptyText(velk::office::ReportsScreen *screen, const QStringList &lines)
    {
        const QStringList older{QStringLiteral("update the server")};
        QLabel *empty = screen->tabView()->emptyText();
        QCOMPARE(empty->isVisibleTo(screen), lines.isEmpty() || lines == older);
        if (lines.isEmpty())
            QCOMPARE(empty->text(), QStringLiteral("За этот период данных нет"));
        else if (lines == older)
            QCOMPARE(empty->text(), QStringLiteral("Обновите сервер: этот отчёт появился в новой версии"));
    }

    // Tab `tab` of the page printed to an A4 PDF: its bytes, none when it
    // was not made.
    static QByteArray printTab(velk::office::ReportsScreen *screen, int tab)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tab.pdf"));
        AnsweredPrintChooser prints;
        prints.answer = velk::kit::PrintDestination{
            {}, path, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())};
        velk::kit::PrintDestinationChooser::setInstance(&prints);
        velktest::await(screen->print(tab));
        velk::kit::PrintDestinationChooser::setInstance(nullptr);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    std::unique_ptr<StartedLocation> m_location;
};
