#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_toast.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_table_rows.h"
#include "kit/office_dialog_button_row.h"
#include "kit/toast_host.h"
#include "office/cached_list_load.h"
#include "office/ui/customer_dialog.h"
#include "office/ui/customers_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kLocation = u"loc-center"_s;
const QString kListPath = u"/api/pos/loc-center/customers"_s;
// Unlike the list path this one names no location; saves() checks that the body carries the
// organizationId instead.
const QString kCreatePath = u"/api/customers"_s;

// The id is a parameter because the cached list is kept per user: offlineShowsThisUsersLastList
// opens the page under a second id and must find nothing.
RosterUser guestsViewer(const QString &id)
{
    return {.id = id, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = {u"guests.view"_s}};
}

RosterUser guestsViewer()
{
    return guestsViewer(u"u-owner"_s);
}

// Takes the whole JSON array as text, brackets included: "[]" gives {"currency":"UZS","rows":[]}.
QByteArray listOf(const char *rows)
{
    return QByteArray(R"({"currency":"UZS","rows":)") + rows + "}";
}

// Holds one opened page for the length of a test. The window is the parent of the navigator and
// deletes it, so the raw pointer is valid as long as this object; the screen is a QPointer, which
// turns null if the page is deleted earlier.
struct ShownCustomers
{
    QWidget window;
    Navigator *navigator = nullptr;
    QPointer<CustomersScreen> screen;

    explicit ShownCustomers(RosterUser user = guestsViewer())
    {
        window.resize(1024, 700);
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        // An empty page goes in first, so the guests page stands second in the stack rather than
        // at its root.
        navigator->push(new QWidget);
        screen = new CustomersScreen(ServiceClient(kLocation), std::move(user));
        navigator->push(screen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QString toast() const { return velktest::shownToastText(navigator); }
    // Looks in the top page alone and gives null when no form is there; refusedSave relies on that
    // to tell that the form has closed.
    CustomerDialog *dialog() const { return navigator->top()->findChild<CustomerDialog *>(); }
    // With no index the form is for a new guest, with one it is for that row. The wait matters
    // because the tests dereference dialog() right after this call.
    void openDialog(std::optional<qsizetype> index)
    {
        screen->openForm(index);
        QTRY_VERIFY(dialog());
    }
    void search(const QString &query) { screen->listBody()->searchField()->editor()->setText(query); }
    // What each shown row says: its cells and its sub line.
    QStringList shownRows() const
    {
        // The sub line is added as the last part, empty if the row has none. A guest without a
        // bonus has no bonus cell at all, so the text is "title / sub" and not "title /  / sub".
        QStringList texts;
        const OfficeTableRows *rows = screen->rows();
        for (int i = 0; i < rows->rowCount(); ++i) {
            QStringList cells;
            for (const OfficeCell &cell : rows->shown(i).cells)
                cells.append(cell.text);
            cells.append(rows->shown(i).options.sub.value_or(QString()));
            texts.append(cells.join(u" / "_s));
        }
        return texts;
    }
    // isVisibleTo asks about the label relative to the screen, so the result does not hang on
    // whether the window itself is showing.
    bool noMatches() const { return screen->listBody()->noMatchesLabel()->isVisibleTo(screen); }
};

} // namespace

// The guests page against the stand-in over loopback, with the list cache of
// the run's offline store.
class CustomersScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kLocation);
        velktest::await(sync::OfflineStore::instance().syncNow()); // the menu's currency
    }
    // A page is a local of its test function, so it is already destroyed when the location goes.
    void cleanup() { m_location.reset(); }

    void rows_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("shown");
        QTest::newRow("unnamed guest: the phone, no second phone line")
            << QByteArray(R"([{"phone":"+998901112233","totalOrders":0}])")
            << u"+998901112233 / Ещё не заказывал"_s;
        // Amounts arrive in hundredths and are shown whole, halves rounded up: 250 is 2.5 and
        // reads 3 UZS.
        QTest::newRow("named: the phone under the name")
            << QByteArray(R"([{"phone":"+998901112233","name":"Лола","lastOrderAt":"2026-03-01T10:00:00Z",)"
                          R"("totalOrders":4,"totalSpent":250}])")
            << u"Лола / +998901112233\nЗаказов: 4 · Потрачено: 3 UZS"_s;
        // An empty name counts as none, so the phone becomes the title and is not repeated below.
        // 249 is 2.49 and reads 2 UZS, the bonus 150000 reads 1 500 UZS. The last order is not a
        // valid date here, and the row still reads as one order.
        QTest::newRow("249 rounds down, a bonus at the end")
            << QByteArray(R"([{"phone":"+998901112233","name":"","lastOrderAt":"x","totalOrders":1,)"
                          R"("totalSpent":249,"bonusBalance":150000}])")
            << u"+998901112233 / 1 500 UZS / Заказов: 1 · Потрачено: 2 UZS"_s;
        // Order count and last order are both left out, which reads the same as a count of 0.
        QTest::newRow("no bonus shown at 0 or below")
            << QByteArray(R"([{"phone":"+998901112233","name":"Лола","bonusBalance":-5}])")
            << u"Лола / +998901112233\nЕщё не заказывал"_s;
    }
    void rows()
    {
        QFETCH(QByteArray, rows);
        QFETCH(QString, shown);
        m_service.script("GET", kListPath, {.body = listOf(rows)});
        ShownCustomers page;
        QTRY_COMPARE(page.screen->showing(), u"list"_s);
        // Comparing whole lists also proves that there is exactly one row.
        QCOMPARE(page.shownRows(), QStringList{shown});
        QVERIFY(page.screen->addButton()->isVisibleTo(page.screen));
    }

    // The query as typed in the phone, in any case in the name; the service's
    // order kept; nothing found and no guests read the same.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("all") << QString()
                             << QStringList{u"Мадина Алиева"_s, u"Рустам Ахмедов"_s, u"+998977001122"_s,
                                            u"Севара Назарова"_s};
        QTest::newRow("+998 in every phone")
            << u"+998"_s
            << QStringList{u"Мадина Алиева"_s, u"Рустам Ахмедов"_s, u"+998977001122"_s, u"Севара Назарова"_s};
        QTest::newRow("upper-case name") << u"АЛИЕВА"_s << QStringList{u"Мадина Алиева"_s};
        QTest::newRow("phone digits") << u"7001"_s << QStringList{u"+998977001122"_s};
        // The name has a space at that very place, so the row matches with the trailing space kept
        // in the query.
        QTest::newRow("untrimmed query") << u"Рустам "_s << QStringList{u"Рустам Ахмедов"_s};
        QTest::newRow("nothing") << u"zzz"_s << QStringList{};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        ShownCustomers page;
        QTRY_COMPARE(page.screen->showing(), u"list"_s);
        page.search(query);
        QStringList shown;
        // rowCount() and shown(i) follow the search. They are read straight after the text is set,
        // so the filter has to work at once, with no delay or new request to wait for.
        for (int i = 0; i < page.screen->rows()->rowCount(); ++i)
            shown.append(page.screen->rows()->shown(i).cells.first().text);
        QCOMPARE(shown, titles);
        // Checked in both directions: the label is there when nothing matches and hidden as soon
        // as one row does.
        QCOMPARE(page.noMatches(), titles.isEmpty());
    }

    void noGuestsReadsAsNoMatches()
    {
        m_service.script("GET", kListPath, {.body = listOf("[]")});
        ShownCustomers page;
        // An empty answer is still a list to this page, with no state of its own; the label and
        // the add button tell the rest.
        QTRY_COMPARE(page.screen->showing(), u"list"_s);
        QVERIFY(page.noMatches());
        QVERIFY(page.screen->addButton()->isVisibleTo(page.screen));
    }

    // Nothing cached: a refusal says what the service said, anything else
    // that there is no connection; neither offers to add.
    void failedWithNothingCached_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << 403 << u"Недостаточно прав"_s;
        QTest::newRow("server error") << 500 << u"Нет связи с сервером"_s;
    }
    void failedWithNothingCached()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        // Both statuses send the same message, so the text on screen shows whether the page used
        // it: 403 does, 500 does not.
        m_service.script("GET", kListPath, {.status = status, .body = R"({"message":"Недостаточно прав"})"});
        ShownCustomers page;
        QTRY_COMPARE(page.screen->showing(), u"error"_s);
        QCOMPARE(page.screen->loadError()->message(), text);
        QVERIFY(page.screen->loadError()->retryButton());
        QVERIFY(!page.screen->addButton()->isVisibleTo(page.screen));
    }

    // The last list this user saw here shows without the service, priced in
    // the menu's currency; another user on the device has none of it.
    void offlineShowsThisUsersLastList()
    {
        {
            // The online page lives in its own scope: it loads the four guests, which fills the
            // cache, and is gone before the service goes down.
            ShownCustomers online;
            QTRY_COMPARE(online.screen->rows()->rowCount(), 4);
        }
        m_service.setDown(true);
        ShownCustomers offline;
        QTRY_COMPARE(offline.screen->showing(), u"list"_s);
        QCOMPARE(offline.screen->rows()->rowCount(), 4);
        QCOMPARE(offline.screen->currency(), u"UZS"_s);
        // The cached rows show while the refresh is still running. Only after it has ended can the
        // next line prove that its failure left the list in place.
        QTRY_VERIFY(!offline.screen->list().isRefreshing());
        QCOMPARE(offline.screen->showing(), u"list"_s); // the failure says nothing

        // Same device, same location and same store, only the user id differs.
        ShownCustomers other(guestsViewer(u"u-cashier"_s));
        QTRY_COMPARE(other.screen->showing(), u"error"_s);
        QCOMPARE(other.screen->loadError()->message(), u"Нет связи с сервером"_s);
    }

    // A blank name goes as no name; an existing guest's phone is locked and
    // the save renames them.
    void saves()
    {
        ShownCustomers page;
        QTRY_COMPARE(page.screen->showing(), u"list"_s);
        page.openDialog(std::nullopt);
        QVERIFY(!page.dialog()->phoneEdit()->isReadOnly());
        // Save stays off until there is a phone. The name is not required: three spaces are typed
        // into it below and save is still enabled.
        QVERIFY(!page.dialog()->buttons()->saveButton()->isEnabled());
        page.dialog()->phoneEdit()->setText(u"  +998901112299 "_s);
        page.dialog()->nameEdit()->setText(u"   "_s);
        QVERIFY(page.dialog()->buttons()->saveButton()->isEnabled());
        page.dialog()->buttons()->saveButton()->click();
        QTRY_COMPARE(page.toast(), u"Сохранено"_s);
        const auto created = m_service.logFor("POST", kCreatePath);
        QCOMPARE(created.size(), 1);
        const Json body = created.first().json();
        // The spaces typed around the phone are trimmed before it is sent.
        QCOMPARE(QString::fromStdString(body["phone"].get<std::string>()), u"+998901112299"_s);
        QCOMPARE(QString::fromStdString(body["organizationId"].get<std::string>()), u"org-demo"_s);
        // The key must be absent altogether; an empty string would not pass.
        QVERIFY(!body.contains("name"));
        QTRY_COMPARE(page.screen->rows()->rowCount(), 5);
        // The rows can be back before the page has finished, and the second form should not open
        // on a save still under way.
        QTRY_VERIFY(!page.screen->isBusy());

        page.openDialog(0);
        QVERIFY(page.dialog()->phoneEdit()->isReadOnly());
        QCOMPARE(page.dialog()->nameEdit()->text(), u"Мадина Алиева"_s);
        page.dialog()->nameEdit()->setText(u"Мадина"_s);
        page.dialog()->buttons()->saveButton()->click();
        QTRY_COMPARE(page.screen->rows()->all().first().cells.first().text, u"Мадина"_s);
    }

    // The create request fails plainly for a refusal too: one text, the form
    // closed, the list as it was.
    void refusedSave()
    {
        m_service.script("POST", kCreatePath, {.status = 400, .body = R"({"message":"Неверный телефон"})"});
        ShownCustomers page;
        QTRY_COMPARE(page.screen->showing(), u"list"_s);
        page.openDialog(std::nullopt);
        page.dialog()->phoneEdit()->setText(u"12"_s);
        page.dialog()->buttons()->saveButton()->click();
        QTRY_COMPARE(page.toast(), u"Нет связи с сервером"_s);
        // Checked without waiting: by the time the toast shows, the form must already be closed.
        QVERIFY(!page.dialog());
        QTRY_VERIFY(!page.screen->isBusy());
        QCOMPARE(page.screen->rows()->rowCount(), 4);
    }

    // A list fetched before the save may come back after it: the reload
    // waits for it and asks again, so the new guest is shown.
    void savedWhileARefreshRuns()
    {
        ShownCustomers page;
        QTRY_COMPARE(page.screen->showing(), u"list"_s);
        // applyFirst fixes the answer when the request arrives, with four guests, and held keeps
        // it back until releaseHeld(). No times is given, so the script stays until
        // clearScripts().
        m_service.script("GET", kListPath, {.applyFirst = true, .held = true});
        page.screen->load(); // a refresh answered with the list before the save
        QTRY_VERIFY(page.screen->list().isRefreshing());
        page.openDialog(std::nullopt);
        page.dialog()->phoneEdit()->setText(u"+998901112233"_s);
        page.dialog()->nameEdit()->setText(u"Лола"_s);
        page.dialog()->buttons()->saveButton()->click();
        QTRY_COMPARE(m_service.count("POST", kCreatePath), 1);
        // The scripts go once the save has arrived, so the reload's own request is answered at
        // once. The one already held stays held; releasing exactly 1 shows that no second list
        // request had been caught meanwhile, as the reload waits for the first to end.
        m_service.clearScripts();
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(!page.screen->isBusy());
        // The released answer has four rows. Five rows, with the new guest last, can only come
        // from the second request.
        QVERIFY(page.screen->rows()->all().size() == 5);
        QCOMPARE(page.screen->rows()->all().last().cells.first().text, u"Лола"_s);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the .moc include below is needed, and it has
// to come after the class.
VELK_TEST(CustomersScreenTest)
#include "customers_screen_test.moc"
