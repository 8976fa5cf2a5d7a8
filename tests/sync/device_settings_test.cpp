/*
 * Opens the device settings sheet over a running hub and checks that the form, the hub and the
 * stored preferences agree. A Sheet starts the till and hub but leaves the sheet closed, so a test
 * can first put the hub in the state it needs and then call open(). Input goes mostly through real
 * clicks and keys, and results are read back from the labels, the hub and the preferences. The
 * tests use fixed ports, so they run only where the environment marks the private network.
 */
#include "outbox_support.h"
#include "test_main.h"

#include "i18n/current_language.h"
#include "i18n/device_l.h"
#include "i18n/string_table.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/toggle_switch.h"
#include "sync/device_settings_form.h"
#include "sync/lan_hub.h"
#include "sync/ui/device_settings_sheet.h"
#include "ui/widget_input.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::kit;
using namespace outboxtest;
using namespace Qt::StringLiterals;

namespace devicesettingstest {

// A paired till of the demo location with its hub on the protocol's ports
// (the test's own network has them free), and the sheet open over a page.
struct Sheet
{
    explicit Sheet(bool serviceDown = false, const std::optional<Json> &storedMenu = {})
        : till(serviceDown, storedMenu)
    {
        velktest::await(hub.start(kLoc));
        navigator.resize(1280, 800);
        navigator.push(new QWidget);
        navigator.show();
    }

    // The lookups below search the sheet's children and give null before this has run, and
    // status() and statusRed() use the result unchecked, so call it first.
    void open()
    {
        showDeviceSettings(navigator.top(), kLoc, hub, *till.store);
        QTRY_VERIFY(sheet());
    }

    // Null when the top route is a plain page, which is how the tests see that the sheet has
    // closed.
    ModalRoute *modal() const { return qobject_cast<ModalRoute *>(navigator.top()); }
    DeviceSettingsSheet *sheet() const
    {
        ModalRoute *route = modal();
        return route ? route->findChild<DeviceSettingsSheet *>() : nullptr;
    }
    template <typename W> W *find(const QString &name) const
    {
        return sheet() ? sheet()->findChild<W *>(name) : nullptr;
    }
    QString status() const { return find<QLabel>(u"networkStatus"_s)->text(); }
    bool statusRed() const
    {
        // A QColor made from an RGB number is fully opaque, so the text colour must match in alpha
        // too.
        return find<QLabel>(u"networkStatus"_s)->palette().color(QPalette::WindowText) == QColor(0xFF453A);
    }
    void closeButton()
    {
        auto *close = modal()->findChild<QAbstractButton *>(u"modalClose"_s);
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        settle();
    }

    // The order of these members matters: the hub holds on to the till's store, so the till is
    // made first and, as members are destroyed in reverse, goes last.
    Till till;
    LanHub hub{*till.store};
    Navigator navigator;
};

} // namespace devicesettingstest

using namespace devicesettingstest;

// The device settings sheet over a real hub, in a network of the test's own
// (in_lan_net.sh): the protocol's ports and broadcasts are the test's alone.
class DeviceSettingsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A skip in init() keeps Qt Test from running the test function itself, so no port is
        // touched outside the private network.
        if (qEnvironmentVariableIsEmpty("VELK_LAN_NET"))
            QSKIP("needs the private network of in_lan_net.sh");
    }

    void mainTillWithThePortTaken()
    {
        // Takes the port before the hub exists, so that becoming the main till is sure to fail at
        // listening.
        QTcpServer blocker;
        QVERIFY(blocker.listen(QHostAddress::AnyIPv4, LanHub::kHttpPort));
        Sheet s;
        s.open();
        auto *mainTill = s.find<ToggleSwitch>(u"mainTill"_s);
        QVERIFY(!mainTill->isChecked());
        QVERIFY(s.find<QWidget>(u"addressRow"_s)->isVisible());
        QTest::mouseClick(mainTill, Qt::LeftButton);
        settle();
        // The choice holds although the port could not be opened: hub, preference and switch all
        // say main till, and only the status tells of the failure.
        QVERIFY(s.hub.isMainTill());
        QVERIFY(s.till.device.prefs().boolean(LanHub::kMainTillKey).value_or(false));
        QVERIFY2(s.status().startsWith(u"Не удалось открыть порт: "_s), qPrintable(s.status()));
        // Longer than the prefix alone, so a reason has to follow the colon.
        QVERIFY(s.status().size() > u"Не удалось открыть порт: "_s.size());
        QVERIFY(s.statusRed());
        QVERIFY(mainTill->isChecked());
        QVERIFY(!s.find<QWidget>(u"addressRow"_s)->isVisible());

        // With the port free again the main till serves and counts its tills.
        blocker.close();
        // The role is dropped on the hub itself, so the next click turns it on again and makes the
        // hub try the port that is now free.
        s.hub.setMainTill(false);
        QTest::mouseClick(mainTill, Qt::LeftButton);
        settle();
        QCOMPARE(s.status(), u"Подключено касс: 0"_s);
        QVERIFY(!s.statusRed());
    }

    void clientWithAFixedAddress()
    {
        Sheet s;
        // Set before the sheet opens, so the address is the form's starting value and not a change
        // to ask about.
        s.hub.setFixedAddress(u"10.0.0.5"_s);
        s.open();
        QCOMPARE(s.status(), u"Главная касса: 10.0.0.5"_s);
        QCOMPARE(s.find<QLineEdit>(u"hubAddress"_s)->text(), u"10.0.0.5"_s);
        QCOMPARE(s.find<QLineEdit>(u"hubAddress"_s)->placeholderText(), u"192.168.1.10"_s);
        QVERIFY(!s.statusRed());
        // Nothing changed: closing asks nothing.
        s.closeButton();
        QTRY_VERIFY(!s.modal());
    }

    void clearingAndFindingBroadcasts()
    {
        QUdpSocket listener;
        // Bound before the search starts, so its broadcast cannot be missed; ShareAddress lets
        // other sockets use the same port.
        QVERIFY(listener.bind(QHostAddress::AnyIPv4, LanHub::kDiscoveryPort, QUdpSocket::ShareAddress));
        Sheet s;
        s.hub.setFixedAddress(u"10.0.0.5"_s);
        s.open();
        auto *field = s.find<QLineEdit>(u"hubAddress"_s);
        auto *find = s.find<QAbstractButton>(u"findHub"_s);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QString());
        // The click does two things: it stores the emptied field, which removes the saved address,
        // and then starts the search.
        QTest::mouseClick(find, Qt::LeftButton);
        QVERIFY(!s.till.device.prefs().contains(LanHub::kHubAddressKey));
        QVERIFY(!s.hub.fixedAddress());
        // The search runs: the button waits for it.
        QVERIFY(!find->isEnabled());
        QTRY_VERIFY(listener.hasPendingDatagrams());
        const QByteArray search = listener.receiveDatagram().data();
        QVERIFY2(search.contains(kLoc.toUtf8()), search.constData());
        // The wait for an answer runs on the test's clock, so moving it on by the full wait ends
        // the search without real time passing.
        s.till.device.clock.advance(LanHub::kAnswerWaitMs);
        QTRY_VERIFY(find->isEnabled());
        QCOMPARE(s.status(), u"Главная касса не найдена"_s);
    }

    void typedAddressAsksAndSaves()
    {
        Sheet s;
        s.open();
        auto *field = s.find<QLineEdit>(u"hubAddress"_s);
        field->setFocus();
        QTest::keyClicks(field, u"  10.0.0.7 "_s);
        s.closeButton();
        // The question, with save offered while no search runs.
        QAbstractButton *save = nullptr;
        // Looked up from the navigator because the question is a route of its own over the sheet.
        // The inner brackets hold an assignment, repeated at each try until the button is there.
        QTRY_VERIFY((save = s.navigator.findChild<QAbstractButton *>(u"unsavedSave"_s)));
        QTest::mouseClick(save, Qt::LeftButton);
        settle();
        QCOMPARE(s.till.device.prefs().string(LanHub::kHubAddressKey), std::optional(u"10.0.0.7"_s));
        QCOMPARE(s.hub.fixedAddress(), std::optional(u"10.0.0.7"_s));
        // A fixed address forms the hub at once; the sheet closes.
        QTRY_VERIFY(!s.modal() || !s.sheet());
    }

    void enterStoresTheAddress()
    {
        Sheet s;
        s.open();
        auto *field = s.find<QLineEdit>(u"hubAddress"_s);
        field->setFocus();
        QTest::keyClicks(field, u" 192.168.1.20"_s);
        // Return stores the address without closing the sheet, and the status names it at once.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(s.hub.fixedAddress(), std::optional(u"192.168.1.20"_s));
        QCOMPARE(s.status(), u"Главная касса: 192.168.1.20"_s);
        // Stored: nothing left to ask about.
        s.closeButton();
        QTRY_VERIFY(!s.modal());
    }

    void mainTillNeverAsks()
    {
        Sheet s;
        s.hub.setMainTill(true);
        s.open();
        QVERIFY(!s.find<QWidget>(u"addressRow"_s)->isVisible());
        // The address row is hidden for a main till, so the form is changed directly. Its snapshot
        // must still equal an empty one, or closing would ask about an address that plays no part.
        s.sheet()->form()->setAddress(u"10.0.0.9"_s);
        QVERIFY(sameSnapshot(s.sheet()->form()->snapshot(), Snapshot()));
        s.closeButton();
        QTRY_VERIFY(!s.modal());
        QVERIFY(!s.navigator.findChild<QAbstractButton *>(u"unsavedSave"_s));
        s.hub.setMainTill(false);
    }

    // A language chosen on the sheet changes its title too.
    void titleFollowsTheLanguage()
    {
        Sheet s;
        s.open();
        auto *title = s.modal()->findChild<QLabel *>(u"modalTitle"_s);
        QVERIFY(title);
        const QString before = title->text();
        QCOMPARE(before, deviceL().deviceSettings);
        // The language belongs to the whole process and other tests compare Russian texts, so it
        // is put back even when a check below returns early. Declared after s, the guard runs
        // while the sheet is still there to click.
        const auto back = qScopeGuard(
            [&s] { QTest::mouseClick(s.find<QAbstractButton>(u"language_ru"_s), Qt::LeftButton); });
        QTest::mouseClick(s.find<QAbstractButton>(u"language_en"_s), Qt::LeftButton);
        QCOMPARE(currentLanguage(), u"en"_s);
        QCOMPARE(title->text(), deviceL().deviceSettings);
        QVERIFY(title->text() != before);
    }

    void aboutRows()
    {
        // Carries the first till's stored menu out of its block, so that till and its hub are gone
        // before the second pair starts on the same ports.
        Json menu;
        {
            Sheet named;
            named.open();
            QCOMPARE(named.find<QLabel>(u"about0"_s)->text(), u"Велк Центр"_s);
            QCOMPARE(named.find<QLabel>(u"about1"_s)->text(), kLoc);
            QCOMPARE(named.find<QLabel>(u"about2"_s)->text(), velkHttp().identity().base());
            menu = json::parse(named.till.device.storedMenu(kLoc).value_or(QByteArray()));
        }
        QVERIFY(menu.is_object());
        menu.erase("locationName");
        // Starts with the service down and the edited menu stored, so the missing name cannot be
        // filled in from the service and the row falls back to a dash.
        Sheet unnamed(true, menu);
        unnamed.open();
        QVERIFY(unnamed.till.store->menu());
        QCOMPARE(unnamed.find<QLabel>(u"about0"_s)->text(), u"-"_s);
    }
};

VELK_TEST(DeviceSettingsTest)
#include "device_settings_test.moc"
