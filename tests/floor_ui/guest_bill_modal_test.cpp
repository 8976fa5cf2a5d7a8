#include "../shell_ui/shell_ui_fixture.h"
#include "app/composition.h"
#include "await.h"
#include "test_main.h"

#include "core/menu/menu.h"
#include "floor/ui/tables/tables_screen.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/paper/slip_view.h"
#include "kit/till/primary_button.h"
#include "kit/toast_host.h"
#include "kit/velk_toast.h"
#include "printer_sink.h"
#include "printing/printer_settings.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::floor;
using namespace velk::kit;
using namespace Qt::StringLiterals;

// Table 1's guest bill asked for on the tables screen against the stand-in:
// the modal over the screen, its print button and what a press does with a
// printer on the network, a printer that does not answer and none at all.
class GuestBillModalTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void print_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("toast"); // its start; "": printed, the modal closes
        QTest::newRow("a printer on the network") << u"sink"_s << u"Печать"_s << QString();
        QTest::newRow("a printer that does not answer")
            << u"refused"_s << u"Печать"_s << u"Принтер 127.0.0.1:%1 не отвечает"_s;
        QTest::newRow("no printer") << u"none"_s << u"Принтер не настроен"_s << u"Принтер не настроен: "_s;
    }
    void print()
    {
        QFETCH(QString, printer);
        QFETCH(QString, label);
        QFETCH(QString, toast);
        TestDevice device;
        // The slip preview behind the screen, as wired.
        installComposition();
        // A failed QVERIFY returns from the slot early, and the guard undoes the wiring then too.
        // Being declared after the device, it runs before the device is destroyed.
        const auto unwire = qScopeGuard([] { removeComposition(); });
        device.service.addDemoTabs();
        velkHttp().identity().setToken(device.service.issueToken(u"loc-center"_s));
        OfflineStore &store = OfflineStore::instance();
        velktest::await(store.start(u"loc-center"_s));
        velktest::await(store.sync());
        standin::PrinterSink sink;
        PrinterSettings settings;
        // With "none" the Windows printer is chosen but its name is left empty, which is how the
        // settings come to name no printer.
        settings.useWindows = printer == u"none";
        settings.windowsPrinter.clear();
        if (printer != u"none") {
            settings.host = u"127.0.0.1"_s;
            settings.port = sink.port();
        }
        settings.save();
        if (printer == u"refused")
            sink.setMode(standin::PrinterSink::Mode::Refuse);

        QWidget window;
        window.resize(1280, 800);
        auto *navigator = new Navigator(&window);
        navigator->resize(window.size());
        RosterUser waiter{.id = u"u-waiter"_s, .name = u"Нигора Саидова"_s, .accessTypes = {u"waiter"_s}};
        auto *screen = new TablesScreen(ServiceClient(u"loc-center"_s), waiter, true);
        navigator->push(screen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const MenuTable &table : store.menu()->tables)
            if (table.id == u"t-1")
                screen->flows().preCheck(table);

        // The modal may open only after the event loop has run, so this polls. If the menu has no
        // t-1, nothing asks for the bill and the wait fails here.
        QTRY_VERIFY(qobject_cast<ModalRoute *>(navigator->top()));
        auto *modal = qobject_cast<ModalRoute *>(navigator->top());
        QCOMPARE(modal->card()->width(), 460);
        bool titled = false;
        for (const QLabel *text : modal->findChildren<QLabel *>())
            titled = titled || text->text() == u"Пречек · 1"_s;
        QVERIFY(titled);
        QVERIFY(modal->findChild<SlipView *>());
        auto *print = modal->findChild<PrimaryButton *>(u"slip-print"_s);
        QVERIFY(print);
        QCOMPARE(print->text(), label);
        // The button stays enabled even without a printer, since the press is what brings up the
        // toast explaining it.
        QVERIFY(print->isEnabled());

        print->click();
        if (toast.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(sink.jobs().size(), 1, 30000);
            // The leading spaces are part of the text looked for, so the heading's indent is
            // checked too.
            QVERIFY(sink.paper().texts().contains(u"                 ГОСТЕВОЙ СЧЁТ"_s));
            QTRY_COMPARE(navigator->top(), screen);
        } else {
            // Looks the host up again on every poll and gives an empty string while no open toast
            // shows, so the wait below goes on until the expected one appears.
            const auto shown = [navigator] {
                ToastHost *host = ToastHost::of(navigator);
                return host && host->current() && !host->current()->isClosed() ? host->current()->message()
                                                                               : QString();
            };
            QTRY_VERIFY_WITH_TIMEOUT(shown().startsWith(toast.arg(sink.port())), 30000);
            QCOMPARE(navigator->top(), modal); // it stays for another try
            QVERIFY(sink.jobs().isEmpty());
        }
        store.clear();
    }
};

VELK_TEST(GuestBillModalTest)
#include "guest_bill_modal_test.moc"
