#include "await.h"
#include "private_cups.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/page_window.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/menu/menu.h"
#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_choice_chips.h"
#include "kit/office/office_form_page.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_spinner.h"
#include "kit/toast_host.h"
#include "kit/toggle_switch.h"
#include "kitchen/ui/kitchen_stations_screen.h"
#include "kitchen/ui/station_form.h"
#include "kitchen/ui/station_list_row.h"
#include "platform/cups_spooler.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::kitchen;
using namespace velk::platform;
using namespace Qt::StringLiterals;

namespace {

// Serves both to script answers and to filter the request log. Its location part has to match the
// one given to StartedLocation and to the screen's ServiceClient, or the log lookups would find
// nothing.
const QString kStationsPath = u"/api/pos/loc-center/kitchen-stations"_s;

// The role stays "owner" whatever permissions are passed, so a test can show that access follows
// the permission and not the role. The id comes back as userId in the requests the tests compare.
RosterUser stationsManager(QStringList permissions)
{
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser stationsManager()
{
    return stationsManager({u"settings.manage"_s});
}

// A station with no printer set: both the address and the queue are empty, and the duplicate and
// backup keys are absent. Tests overwrite just the fields they are about.
Json stationRow(const char *id, const char *name)
{
    return {{"id", id},
            {"locationId", "loc-center"},
            {"name", name},
            {"printerIp", ""},
            {"printerPort", 9100},
            {"windowsPrinter", ""},
            {"combinedTicket", false}};
}

// The screen over a first page in a window with a toast host.
struct ShownStations : velktest::PageWindow
{
    // Not deleted here. As a QPointer it turns null if the screen is destroyed, instead of
    // dangling.
    QPointer<KitchenStationsScreen> screen;

    explicit ShownStations(RosterUser user = stationsManager())
    {
        screen = new KitchenStationsScreen(ServiceClient(u"loc-center"_s), std::move(user));
        show(screen);
    }
    QString toast() const { return velktest::shownToastText(navigator); }
    // Searches only the page on top of the navigator, so it is null until a form has opened. That
    // makes it usable as the condition of a QTRY wait.
    StationForm *form() const { return navigator->top()->findChild<StationForm *>(); }
    OfficeFormPage *page() const { return qobject_cast<OfficeFormPage *>(navigator->top()); }
    // Waits for the screen to be idle before opening, since a save's sync may still be running. A
    // QTRY failure returns from this helper only, so the calling test goes on with form() possibly
    // null.
    void openForm(std::optional<qsizetype> index)
    {
        QTRY_VERIFY(!screen->isBusy());
        screen->open(index);
        QTRY_VERIFY(form());
    }
    QStringList names() const
    {
        QStringList out;
        for (StationListRow *row : screen->rows())
            out.append(row->name());
        return out;
    }
    // Matches the exact text, case included, on the top page, and gives null while no such button
    // is there, so a test can poll for the dialog to come up.
    KitButton *confirmButton(const QString &label) const
    {
        for (KitButton *button : navigator->top()->findChildren<KitButton *>()) {
            if (button->text() == label)
                return button;
        }
        return nullptr;
    }
};

// QTest delivers a click straight to the widget it is given, without looking for a child under the
// point. The loop therefore walks down to the innermost child at the button's middle, the one a
// real tap would hit, and maps the same point into its coordinates.
void tapCommand(QWidget *button)
{
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    const QPoint middle = button->rect().center();
    QWidget *target = button;
    while (QWidget *child = target->childAt(target->mapFrom(button, middle)))
        target = child;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(button, middle));
}

// Text goes in through typeText and not setText, so that the field's own filtering takes part:
// "80a" typed into the port field stays as "80".
void retype(QLineEdit *edit, const QString &text)
{
    edit->clear();
    edit->setFocus();
    typeText(edit, text);
}

} // namespace

// The station list and its form against the stand-in over loopback, the
// spooler's queues from a CUPS scheduler of the test's own.
class KitchenStationsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;
    // Declared before m_spooler, so it is destroyed after the spooler that uses its server.
    PrivateCups m_cups;
    std::unique_ptr<CupsSpooler> m_spooler;
    // A scheduler that is not there: the listing fails.
    CupsSpooler m_noScheduler{u"/nonexistent/velk-cups.sock"_s};
    // Why the private scheduler did not start; spoolerMode gives it as the reason for skipping.
    QString m_why;

    QList<standin::Request> sent(const QByteArray &method) const
    {
        return m_service.logFor(method, kStationsPath);
    }
    // Null when nothing was sent, as last() must not be called on an empty list. Tests that read
    // single fields first wait until the request is in the log.
    Json lastBody(const QByteArray &method) const
    {
        const QList<standin::Request> requests = sent(method);
        return requests.isEmpty() ? Json() : Json::parse(requests.last().body.toStdString());
    }
    // Replacing the service's list is not enough, because the screen reads the offline store. The
    // awaited sync carries the list there, and also updates a screen that is already open.
    void setStations(Json stations)
    {
        m_service.state()["kitchenStations"] = std::move(stations);
        velktest::await(OfflineStore::instance().syncNow());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.listen());
        // A scheduler that does not start is no failure here: m_spooler stays null, spoolerMode
        // skips itself and the other tests still run. Once it has started, though, both queues
        // must be added.
        if (m_cups.start(&m_why)) {
            QVERIFY(m_cups.addRawQueue(u"Kitchen"_s, u"socket://127.0.0.1:9"_s));
            QVERIFY(m_cups.addRawQueue(u"Bar"_s, u"socket://127.0.0.1:9"_s));
            m_spooler = std::make_unique<CupsSpooler>(m_cups.server());
        }
    }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, u"loc-center"_s);
        // The start's own sync ends before the test changes the service.
        velktest::await(OfflineStore::instance().syncNow());
        if (m_spooler)
            Spooler::setInstance(m_spooler.get());
    }
    void cleanup()
    {
        // The spooler instance is global, so it is cleared after each test. Otherwise the failing
        // one set by noQueues would carry over into the next test.
        Spooler::setInstance(nullptr);
        m_location.reset();
    }

    void noAccess_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::newRow("an owner without the permission") << QStringList{u"menu.manage"_s};
        QTest::newRow("no permissions") << QStringList();
    }

    void noAccess()
    {
        QFETCH(QStringList, permissions);
        ShownStations shown(stationsManager(permissions));
        QCOMPARE(shown.screen->showing(), u"noAccess"_s);
        QVERIFY(shown.screen->noAccessLabel()->isVisible());
        QCOMPARE(shown.screen->noAccessLabel()->text(), u"У вашей роли нет доступа к настройкам"_s);
        // Without access the add button is not merely hidden or disabled: it does not exist.
        QVERIFY(!shown.screen->addButton());
        QVERIFY(shown.screen->rows().isEmpty());
    }

    // Rows in the snapshot's order with their printer and badges; arrows
    // from two stations on, off past the ends.
    void rows()
    {
        // This station has both a queue and an address, and the row shows the queue. The next has
        // only an address, shown with its port, and the third has neither, so the row names the
        // till's printer.
        Json grill = stationRow("ks-1", "Гриль");
        grill["windowsPrinter"] = "Kitchen";
        grill["printerIp"] = "10.0.0.5";
        Json salads = stationRow("ks-2", "Салаты");
        salads["printerIp"] = "10.0.0.6";
        salads["printerPort"] = 9101;
        salads["duplicatePrinterIp"] = "10.0.0.7";
        salads["duplicatePrinterPort"] = 9100;
        salads["backupPrinterIp"] = "10.0.0.8";
        salads["backupPrinterPort"] = 9100;
        salads["combinedTicket"] = true;
        setStations(Json::array({grill, salads, stationRow("ks-3", "Бар")}));
        ShownStations shown;
        QCOMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(shown.names(), (QStringList{u"Гриль"_s, u"Салаты"_s, u"Бар"_s}));
        const QList<StationListRow *> rows = shown.screen->rows();
        QCOMPARE(rows[0]->printer(), u"Kitchen"_s);
        QCOMPARE(rows[1]->printer(), u"10.0.0.6:9101"_s);
        QCOMPARE(rows[2]->printer(), u"Принтер кассы"_s);
        QCOMPARE(rows[0]->badges(), QString());
        QCOMPARE(rows[1]->badges(), u"Дубль: 10.0.0.7  ·  Резерв: 10.0.0.8  ·  Сводный чек"_s);
        for (StationListRow *row : rows)
            QVERIFY(row->upButton()->isVisible() && row->downButton()->isVisible());
        QVERIFY(!rows[0]->upButton()->isEnabled() && rows[0]->downButton()->isEnabled());
        QVERIFY(rows[1]->upButton()->isEnabled() && rows[1]->downButton()->isEnabled());
        QVERIFY(rows[2]->upButton()->isEnabled() && !rows[2]->downButton()->isEnabled());

        // The same screen stays open while the list shrinks to one station, so this also checks
        // that it follows a new snapshot. The rows are fetched again and the earlier pointers are
        // not used.
        setStations(Json::array({stationRow("ks-3", "Бар")}));
        QCOMPARE(shown.names(), QStringList{u"Бар"_s});
        QVERIFY(!shown.screen->rows()[0]->upButton()->isVisible());
        QVERIFY(!shown.screen->rows()[0]->downButton()->isVisible());
    }

    void empty_data()
    {
        QTest::addColumn<bool>("menu");
        QTest::newRow("no stations") << true;
        QTest::newRow("no menu yet") << false;
    }

    // An empty station list and a cleared store look the same to the user: one text, and an add
    // button that works. The store is cleared after the sync in init, which would have filled it
    // again.
    void empty()
    {
        QFETCH(bool, menu);
        if (menu)
            setStations(Json::array());
        else
            OfflineStore::instance().clear();
        ShownStations shown;
        QCOMPARE(shown.screen->showing(), u"empty"_s);
        QVERIFY(shown.screen->emptyLabel()->isVisible());
        QCOMPARE(shown.screen->emptyLabel()->text(),
                 u"Станций пока нет. Чек на кухню не печатается, заказы видны на экране кухни."_s);
        QVERIFY(shown.screen->addButton()->isActive());
    }

    // The second of three moved up: the new order is sent, and the rows
    // change only with the snapshot the sync brings.
    void moveWaitsForTheSync()
    {
        setStations(Json::array(
            {stationRow("ks-1", "Гриль"), stationRow("ks-2", "Салаты"), stationRow("ks-3", "Бар")}));
        ShownStations shown;
        // Scripted only after setStations, whose own sync would otherwise use up the single hold.
        // The service applies the request but keeps the answer back, which leaves the screen
        // between the accepted move and the new snapshot.
        m_service.script("GET", u"/api/pos/loc-center/menu"_s,
                         {.times = 1, .applyFirst = true, .held = true});
        shown.screen->rows()[1]->upButton()->click();
        QTRY_COMPARE(sent("POST").size(), 1);
        // The whole order is sent, not just the moved station: ks-2 going up from index 1 changes
        // places with ks-1, and ks-3 keeps its place.
        QVERIFY(lastBody("POST") == Json::parse(R"({"userId":"u-owner","order":["ks-2","ks-1","ks-3"]})"));
        QTRY_COMPARE(m_service.logFor("GET", u"/api/pos/loc-center/menu"_s).size() > 0, true);
        QVERIFY(shown.screen->isBusy());
        QCOMPARE(shown.names(), (QStringList{u"Гриль"_s, u"Салаты"_s, u"Бар"_s}));
        for (StationListRow *row : shown.screen->rows())
            QVERIFY(!row->upButton()->isEnabled() && !row->downButton()->isEnabled() && !row->isEnabled());
        QVERIFY(!shown.screen->addButton()->isActive());
        // QTRY_VERIFY evaluates its expression once more after the wait has succeeded, when
        // nothing is left to release. Summing the counts keeps the result above zero.
        int released = 0;
        QTRY_VERIFY((released += m_service.releaseHeld()) > 0);
        QTRY_VERIFY(!shown.screen->isBusy());
        QCOMPARE(shown.names(), (QStringList{u"Салаты"_s, u"Гриль"_s, u"Бар"_s}));
    }

    // A new station goes without an id, an edited one with its own; the
    // row shows after the sync.
    void saveNewAndEdited()
    {
        setStations(Json::array({stationRow("ks-1", "Гриль")}));
        ShownStations shown;
        tapCommand(shown.screen->addButton());
        QTRY_VERIFY(shown.form());
        QCOMPARE(shown.page()->saveButton()->isActive(), false);
        StationForm *form = shown.form();
        // The form focuses the name field by itself. Waiting for that keeps a late focus change
        // from cutting into the typing.
        QTRY_COMPARE(QApplication::focusWidget(), form->nameEdit());
        typeText(form->nameEdit(), u"  Салаты "_s);
        QVERIFY(shown.page()->saveButton()->isActive());
        // The address field drops the space and the underscore but keeps the letter, so this is a
        // character filter and not a check for a valid address.
        retype(form->ipEdit(), u"10.0.0.9 x_"_s);
        QCOMPARE(form->ipEdit()->text(), u"10.0.0.9x"_s);
        retype(form->portEdit(), u"80a"_s);
        QCOMPARE(form->portEdit()->text(), u"80"_s);
        // A duplicate port without a duplicate address means no duplicate printer, so both fields
        // go out as null in the body below. The spaces around the name are trimmed there too.
        retype(form->dupPortEdit(), u"9200"_s);
        form->combinedSwitch()->click();
        tapCommand(shown.page()->saveButton());
        QTRY_COMPARE(shown.names(), (QStringList{u"Гриль"_s, u"Салаты"_s}));
        QVERIFY(lastBody("POST") ==
                Json::parse(R"({"userId":"u-owner","name":"Салаты","printerIp":"10.0.0.9x",
            "printerPort":80,"windowsPrinter":"","duplicatePrinterIp":null,"duplicatePrinterPort":null,
            "backupPrinterIp":null,"backupPrinterPort":null,"combinedTicket":true})"));
        QCOMPARE(shown.screen->rows()[1]->printer(), u"10.0.0.9x:80"_s);

        shown.openForm(0);
        QCOMPARE(shown.form()->nameEdit()->text(), u"Гриль"_s);
        retype(shown.form()->backupIpEdit(), u"10.0.0.8"_s);
        // One above 65535, the highest possible port. The form does not block the save; the body
        // carries 9100 instead.
        retype(shown.form()->backupPortEdit(), u"65536"_s);
        tapCommand(shown.page()->saveButton());
        QTRY_COMPARE(sent("POST").size(), 2);
        const Json edited = lastBody("POST");
        QVERIFY(edited["id"] == Json("ks-1"));
        QVERIFY(edited["backupPrinterIp"] == Json("10.0.0.8") && edited["backupPrinterPort"] == Json(9100));
        QTRY_COMPARE(shown.screen->rows()[0]->badges(), u"Резерв: 10.0.0.8"_s);
    }

    void failedRequest_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused with a text")
            << 422 << QByteArray(R"({"message":"Имя занято"})") << false << u"Имя занято"_s;
        QTest::newRow("refused without a text")
            << 409 << QByteArray("{}") << false << u"Ошибка сервера (409)"_s;
        // A dropped connection and a 503 give the same toast, whereas the 4xx answers show the
        // service's own message or, without one, the status code.
        QTest::newRow("no answer") << 200 << QByteArray() << true << u"Нет связи с сервером"_s;
        QTest::newRow("failing") << 503 << QByteArray("{}") << false << u"Нет связи с сервером"_s;
    }

    // A refused or lost save says why; the list stays as it was.
    void failedRequest()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, toast);
        setStations(Json::array({stationRow("ks-1", "Гриль")}));
        ShownStations shown;
        // Only the POST is scripted, so syncs still work and the unchanged name at the end is what
        // the service really holds.
        m_service.script("POST", kStationsPath, {.status = status, .body = body, .drop = drop});
        shown.openForm(0);
        retype(shown.form()->nameEdit(), u"Гриль 2"_s);
        tapCommand(shown.page()->saveButton());
        QTRY_COMPARE(shown.toast(), toast);
        QTRY_VERIFY(!shown.screen->isBusy());
        QCOMPARE(shown.names(), QStringList{u"Гриль"_s});
    }

    // The delete asks first, in red, with the stored name; then the
    // station goes with the sync.
    void deleteAsksFirst()
    {
        setStations(Json::array({stationRow("ks-1", "Гриль"), stationRow("ks-2", "Бар")}));
        ShownStations shown;
        shown.openForm(1);
        QCOMPARE(shown.page()->deleteButton()->label().toLower(), u"удалить"_s);
        // An unsaved edit made before the delete. The question must still name the stored station,
        // and the check for zero POSTs at the end shows that the edit is never sent.
        retype(shown.form()->nameEdit(), u"Бар новый"_s);
        tapCommand(shown.page()->deleteButton());
        QTRY_VERIFY(shown.confirmButton(u"Удалить"_s));
        bool titled = false;
        for (QLabel *label : shown.navigator->top()->findChildren<QLabel *>())
            titled = titled || label->text() == u"Удалить станцию «Бар»?"_s;
        QVERIFY(titled);
        QVERIFY(shown.confirmButton(u"Отмена"_s));
        shown.confirmButton(u"Удалить"_s)->click();
        QTRY_COMPARE(shown.names(), QStringList{u"Гриль"_s});
        QCOMPARE(sent("DELETE").size(), 1);
        // The station and the user travel in the query string, not in a body.
        QCOMPARE(sent("DELETE")[0].target,
                 QByteArray("/api/pos/loc-center/kitchen-stations?id=ks-2&userId=u-owner"));
        QCOMPARE(sent("POST").size(), 0);
    }

    // The spooler mode lists the queues; a stored queue no longer
    // installed comes after them; the address is not sent, the port is.
    void spoolerMode()
    {
        if (!m_spooler)
            QSKIP(qPrintable(u"no private CUPS scheduler: "_s + m_why));
        Json stored = stationRow("ks-1", "Гриль");
        stored["windowsPrinter"] = "Old";
        stored["printerIp"] = "10.0.0.5";
        setStations(Json::array({stored}));
        ShownStations shown;
        shown.openForm(0);
        StationForm *form = shown.form();
        // Tells the first form from the one opened later: form() could still find the old one, so
        // the test waits until this pointer is null before it takes the new form.
        const QPointer<StationForm> edited(form);
        QTRY_VERIFY(form->printerBox()->isVisible());
        QStringList offered;
        for (int i = 0; i < form->printerBox()->count(); ++i)
            offered.append(form->printerBox()->itemText(i));
        QCOMPARE(offered.last(), u"Old"_s);
        QVERIFY(offered.contains(u"Kitchen"_s) && offered.contains(u"Bar"_s));
        QCOMPARE(form->printerBox()->currentText(), u"Old"_s);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so the signal is emitted by hand to stand for the tap.
        form->printerBox()->setCurrentIndex(offered.indexOf(u"Bar"_s));
        emit form->printerBox()->activated(offered.indexOf(u"Bar"_s));
        tapCommand(shown.page()->saveButton());
        QTRY_COMPARE(sent("POST").size(), 1);
        const Json body = lastBody("POST");
        QVERIFY(body["printerIp"] == Json("") && body["windowsPrinter"] == Json("Bar") &&
                body["printerPort"] == Json(9100));
        QTRY_COMPARE(shown.screen->rows()[0]->printer(), u"Bar"_s);

        // A new station in the spooler mode saves only with a queue chosen.
        // The add button takes no tap while the save's sync still runs.
        QTRY_VERIFY(!shown.screen->isBusy());
        tapCommand(shown.screen->addButton());
        QTRY_VERIFY(!edited && shown.form());
        form = shown.form();
        typeText(form->nameEdit(), u"Бар"_s);
        // Chip 0 is the spooler mode and chip 1 the address mode. No queue is preselected, so the
        // index is -1 and saving stays off; back in the address mode the name alone is enough,
        // even with no address typed.
        form->modeChips()->chips()[0]->click();
        QVERIFY(!shown.page()->saveButton()->isActive());
        QTRY_VERIFY(form->printerBox()->isVisible());
        QCOMPARE(form->printerBox()->currentIndex(), -1);
        form->modeChips()->chips()[1]->click();
        QVERIFY(shown.page()->saveButton()->isActive());
    }

    // No queue to offer (the listing failed): the red note in place of the list.
    void noQueues()
    {
        // Replaces the spooler set in init, and does so before the form opens and asks for the
        // queues.
        Spooler::setInstance(&m_noScheduler);
        setStations(Json::array());
        ShownStations shown;
        tapCommand(shown.screen->addButton());
        QTRY_VERIFY(shown.form());
        shown.form()->modeChips()->chips()[0]->click();
        QTRY_VERIFY(shown.form()->noPrintersLabel()->isVisible());
        QCOMPARE(shown.form()->noPrintersLabel()->text(), u"В Windows нет установленных принтеров"_s);
        QVERIFY(!shown.form()->printerBox()->isVisible());
        // The spinner must be gone as well, since a failed listing is a finished one and must not
        // look as if it were still loading.
        QVERIFY(!shown.form()->printerSpinner()->isVisible());
    }
};

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT is included at the
// end, where the class is already complete.
VELK_TEST(KitchenStationsScreenTest)
#include "kitchen_stations_screen_test.moc"
