#include "shell_ui_fixture.h"
#include "test_main.h"

#include "await.h"
#include "i18n/app_update_l.h"
#include "i18n/string_table.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_footer_bar.h"
#include "kit/press_ink.h"
#include "shell/app_update_checker.h"
#include "shell/ui/app_update_screen.h"

#include <QLabel>
#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::shell;
using namespace velk::kit;

using standin::Json;

class AppUpdateScreenTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDevice> m_device;
    std::unique_ptr<AppUpdateChecker> m_checker;
    std::unique_ptr<Navigator> m_navigator;

    void offer(const QString &version)
    {
        m_device->service.state()["appUpdate"] = Json{{"version", version.toStdString()}};
    }

    AppUpdateScreen *openPage()
    {
        auto *page = new AppUpdateScreen(m_checker.get());
        m_navigator->push(page);
        return page;
    }

private slots:
    void init()
    {
        m_device = std::make_unique<TestDevice>();
        AppUpdateChecker::Options options;
        options.plainHttpHost = QStringLiteral("127.0.0.1");
        // An empty hook, so that a call to it leaves the test process running.
        options.endProgram = [] {};
        m_checker = std::make_unique<AppUpdateChecker>(options);
        m_navigator = std::make_unique<Navigator>();
        m_navigator->resize(1024, 700);
        // A plain page at the bottom of the stack, so that closing the update page leaves a depth
        // of 1.
        m_navigator->push(new QWidget);
        m_navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }

    void cleanup()
    {
        // The reverse of init(): the page in the navigator holds a plain pointer to the checker,
        // and the checker talks to the device's service, so each goes before what it uses.
        m_navigator.reset();
        m_checker.reset();
        m_device.reset();
    }

    void statusLine_data()
    {
        QTest::addColumn<QString>("offered"); // empty: the service fails
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("installShown");
        // The installed version is 1.4.0. The parts have to be compared as numbers, 10 against 4;
        // compared as text, 1.10.0 would sort before 1.4.0 and no update would show.
        QTest::newRow("newer") << "1.10.0" << fmt(appUpdateL().newerAvailable, {{"version", "1.10.0"}})
                               << true;
        QTest::newRow("same") << "1.4.0" << appUpdateL().upToDate << false;
        // A missing part counts as zero, so 1.4 equals 1.4.0 and is not offered.
        QTest::newRow("same with a zero part") << "1.4" << appUpdateL().upToDate << false;
        QTest::newRow("older") << "1.3.9" << appUpdateL().upToDate << false;
        QTest::newRow("service fails") << QString() << appUpdateL().checkFailed << false;
    }
    void statusLine()
    {
        QFETCH(QString, offered);
        QFETCH(QString, status);
        QFETCH(bool, installShown);
        // The manifest answers late, so the page is seen while it checks.
        standin::Script manifest{.status = 503, .delayMs = 200};
        // An offered version replaces the 503 answer as a whole, so the delay has to be given
        // again; without it the checking state could pass unseen.
        if (!offered.isEmpty()) {
            const QString url = m_device->service.baseUrl() + QStringLiteral("/downloads/windows/setup.exe");
            manifest = {.body = QByteArray::fromStdString(
                            Json{{"version", offered.toStdString()}, {"url", url.toStdString()}}.dump()),
                        .delayMs = 200};
        }
        m_device->service.script("GET", QStringLiteral("/downloads/windows/latest.json"), manifest);
        AppUpdateScreen *page = openPage();
        // The page checks by itself once it has shown.
        QVERIFY(settle([this] { return m_checker->checking(); }));
        QCOMPARE(page->statusLine()->text(), appUpdateL().checking);
        // Inactive while a check runs, so a second one cannot be started from the page.
        QVERIFY(!page->checkButton()->isActive());
        QVERIFY(settle([this] { return !m_checker->checking(); }));
        QCOMPARE(page->statusLine()->text(), status);
        QVERIFY(page->checkButton()->isActive());
        QCOMPARE(page->installButton()->isVisible(), installShown);
        QCOMPARE(page->installedValue()->text(), QStringLiteral("1.4.0"));
        if (!offered.isEmpty()) {
            QCOMPARE(page->latestValue()->text(), offered);
            QVERIFY(page->checkedValue()->text() != appUpdateL().neverChecked);
        } else {
            // A failed check leaves no trace of itself: the latest version stays a placeholder,
            // and the time of the last check still reads as never.
            QCOMPARE(page->latestValue()->text(), QStringLiteral("…"));
            QCOMPARE(page->checkedValue()->text(), appUpdateL().neverChecked);
        }
    }

    // Opening the page brings back a strip the user closed.
    void openingBringsTheOfferBack()
    {
        offer(QStringLiteral("1.5.0"));
        velktest::await(m_checker->check());
        m_checker->dismiss();
        QVERIFY(!m_checker->updateOffered());
        openPage();
        // Also waits for the page's own check to end, so that cleanup() does not run with the
        // request still open.
        QVERIFY(settle([this] { return m_checker->updateOffered() && !m_checker->checking(); }));
    }

    void failedDownloadKeepsTheOffer()
    {
        offer(QStringLiteral("1.5.0"));
        // The file name carries the version given to offer(), so the two must be changed together.
        // The delay leaves time to look at the page during the download.
        m_device->service.script("GET", QStringLiteral("/downloads/windows/VelkPOSSetup-1.5.0.exe"),
                                 {.status = 500, .delayMs = 300});
        AppUpdateScreen *page = openPage();
        QVERIFY(settle([this] { return m_checker->availableVersion() && !m_checker->checking(); }));
        QCOMPARE(page->installButton()->label(), appUpdateL().install);
        QVERIFY(page->installButton()->isActive());
        QTest::mouseClick(page->installButton()->ink(), Qt::LeftButton);
        // No wait in between: the download state has to be set by the time the click returns.
        QVERIFY(m_checker->downloading());
        QCOMPARE(page->installButton()->label(), appUpdateL().downloading);
        QVERIFY(!page->installButton()->isActive());
        QVERIFY(!page->checkButton()->isActive());
        QVERIFY(settle([this] { return !m_checker->downloading(); }));
        // After the 500 answer the page shows the failure and offers the install button again, so
        // the user can retry without a new check.
        QVERIFY(page->downloadFailure()->isVisible());
        QCOMPARE(page->downloadFailure()->text(), appUpdateL().downloadFailed);
        QVERIFY(page->installButton()->isActive());
        QVERIFY(page->installButton()->isVisible());
    }

    void backClosesThePage()
    {
        AppUpdateScreen *page = openPage();
        QVERIFY(settle([page] { return page->isVisible(); }));
        QTest::mouseClick(page->footer()->backButton()->ink(), Qt::LeftButton);
        QCOMPARE(m_navigator->depth(), 1);
    }
};

VELK_TEST(AppUpdateScreenTest)

#include "app_update_screen_test.moc"
