#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_picker_field.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_segments.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_rows.h"
#include "kit/office/office_totalled_table.h"
#include "kit/office_dialog_button_row.h"
#include "office/ui/expense_dialog.h"
#include "office/ui/expenses_screen.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kExpensesLocation = u"loc-center"_s;
// One path serves the list and every change to it; the method tells them apart. A change names its
// expense in the body, a delete in the query.
const QString kExpensesPath = u"/api/pos/loc-center/expenses"_s;

// The role is owner whatever the permissions, which lets noAccess() show that the role alone does
// not open this page, though it opens the dashboard.
RosterUser expensesUser(QStringList permissions)
{
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser expensesUser()
{
    return expensesUser({u"expenses.manage"_s});
}

// The default width of 1024 gives the wide table with four columns, which openRow() depends on.
struct ShownExpenses : velktest::ShownPage<ExpensesScreen>
{
    explicit ShownExpenses(RosterUser user = expensesUser(), QSize size = QSize(1024, 760))
        : ShownPage(new ExpensesScreen(ServiceClient(kExpensesLocation), std::move(user), u"Расходы"_s), size)
    {}
    ExpensesScreen *screen() const { return page; }
    OfficeTotalledTable *table() const { return page->table(); }
    // Each shown row's cells, then its line under the category.
    QStringList lines() const
    {
        // The sub line is added only if the row has one, so no brackets means none and "()" means
        // one that is set but empty. The undated row at 599 wide is such a case.
        QStringList out;
        OfficeTableRows *rows = table()->rows();
        for (int i = 0; i < rows->rowCount(); ++i) {
            QStringList cells;
            for (const OfficeCell &cell : rows->shown(i).cells)
                cells.append(cell.text);
            if (rows->shown(i).options.sub)
                cells.append(QStringLiteral("(") + *rows->shown(i).options.sub + QStringLiteral(")"));
            out.append(cells.join(u" | "_s));
        }
        return out;
    }
    QLineEdit *search() const { return page->listBody()->searchField()->editor(); }
    // Gives null unless the form is on the top page, so a confirmation opened over it also makes
    // this null.
    ExpenseDialog *dialog() const
    {
        return navigator->top() ? navigator->top()->findChild<ExpenseDialog *>() : nullptr;
    }
    // Finds the row by its second cell, which is the category in the wide table only; in the
    // narrow one that cell is the amount. The tap handler is called directly, and the wait makes
    // dialog() usable for the caller.
    void openRow(const QString &category)
    {
        OfficeTableRows *rows = table()->rows();
        for (int i = 0; i < rows->rowCount(); ++i) {
            const OfficeTableRow &row = rows->shown(i);
            if (row.cells.size() > 1 && row.cells[1].text == category) {
                row.options.onTap();
                QTRY_VERIFY(dialog());
                return;
            }
        }
        QFAIL("no such row");
    }
};

} // namespace

// The expenses register against the stand-in over loopback: who may see
// it, the table and its total, and the dialog's body.
class ExpensesScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;
    // Owned here because Clock::setInstance() is given a bare pointer; the object has to outlive
    // its time as the instance.
    std::unique_ptr<platform::TestClock> m_clock;

    // Replaces this location's stored expenses. A page that is already open keeps its rows until
    // it loads again.
    void seed(const char *body)
    {
        m_service.state()["store"]["loc-center"]["expenses"] = standin::Json::parse(body);
    }
    // Gives a null value if nothing was sent with that method, so a comparison fails instead of
    // reading past an empty log.
    standin::Json lastBody(const QByteArray &method) const
    {
        const auto sent = m_service.logFor(method, kExpensesPath);
        return sent.isEmpty() ? standin::Json() : sent.last().json();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kExpensesLocation);
        velktest::await(sync::OfflineStore::instance().syncNow()); // the menu's currency
        // Built from local time and then turned into UTC, so that the 14:25:30 expected by
        // addAnExpense() holds in any time zone.
        m_clock = std::make_unique<platform::TestClock>(
            QDateTime(QDate(2025, 3, 7), QTime(14, 25, 30), Qt::LocalTime).toUTC());
        platform::Clock::setInstance(m_clock.get());
        // Amounts are in hundredths, so 300000000 is 3 000 000 UZS. A null locationId marks an
        // expense of the whole organisation. The last row has neither note nor date, and its
        // 150050 is not a whole amount, which tests rounding.
        seed(
            R"([{"id":"e-1","category":"Аренда","amount":300000000,"note":"Помещение","locationId":"loc-center",
                  "incurredAt":"2025-03-01T00:00:00.000"},
                 {"id":"e-2","category":"Коммунальные","amount":4500000,"note":"Свет и газ",
                  "locationId":"loc-center","incurredAt":"2025-03-05T00:00:00.000"},
                 {"id":"e-3","category":"Реклама","amount":12000000,"note":"Баннеры","locationId":null,
                  "incurredAt":"2025-02-15T00:00:00.000"},
                 {"id":"e-4","category":"Прочее","amount":150050,"note":null,"locationId":"loc-center"}])");
        // An expense of another location, which must never turn up among this one's rows or in the
        // total.
        m_service.state()["store"]["loc-park"]["expenses"] = standin::Json::parse(
            R"([{"id":"e-9","category":"Аренда парка","amount":100,"locationId":"loc-park"}])");
    }
    void cleanup()
    {
        m_location.reset();
        // The pointer is cleared before the clock is destroyed, or Clock would be left pointing at
        // a deleted object.
        platform::Clock::setInstance(nullptr);
        m_clock.reset();
    }

    // The right is the user's own: without it, the text alone and no request.
    void noAccess()
    {
        ShownExpenses shown(expensesUser({u"reports.view"_s}));
        QTRY_COMPARE(shown.screen()->showing(), u"error"_s);
        QCOMPARE(shown.screen()->loadError()->message(), u"У вашей роли нет доступа к расходам"_s);
        QVERIFY(!shown.screen()->loadError()->retryButton());
        QVERIFY(!shown.screen()->addButton()->isVisible());
        // The absence of a request is part of the rule: the right is checked before asking the
        // service.
        QCOMPARE(m_service.count("GET", kExpensesPath), 0);
    }

    // Any failure of the list reads as no connection, with a retry.
    void loadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("refused") << 403;
        // 0 is not a status but the mark for taking the service down instead of scripting an
        // answer.
        QTest::newRow("service down") << 0;
    }
    void loadFailures()
    {
        QFETCH(int, status);
        // The refusal is scripted for one request only, so the retry below reaches the real list.
        if (status)
            m_service.script("GET", kExpensesPath,
                             {.status = status, .body = R"({"message":"Нет"})", .times = 1});
        else
            m_service.setDown(true);
        ShownExpenses shown;
        QTRY_COMPARE(shown.screen()->showing(), u"error"_s);
        // The refusal's own message, "Нет", is not used here, unlike the one for a failed change
        // in deleteAndFailure().
        QCOMPARE(shown.screen()->loadError()->message(), u"Нет связи с сервером"_s);
        QVERIFY(!shown.screen()->addButton()->isVisible());
        m_service.setDown(false);
        tapControl(shown.screen()->loadError()->retryButton());
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        QVERIFY(shown.screen()->addButton()->isVisible());
    }

    void emptyRegister()
    {
        seed("[]");
        // The other location is emptied as well, so neither of the lists seeded by init() has a
        // row left.
        m_service.state()["store"]["loc-park"]["expenses"] = standin::Json::array();
        ShownExpenses shown;
        // No expenses at all is a state of its own, apart from a search without matches, which
        // stays in "list" and shows a label there.
        QTRY_COMPARE(shown.screen()->showing(), u"empty"_s);
        QCOMPARE(shown.screen()->emptyLabel()->text(), u"Расходов пока нет"_s);
        QVERIFY(!shown.screen()->listBody()->isVisible());
        QVERIFY(shown.screen()->addButton()->isVisible());
    }

    // This location's rows and the organisation's, in the service's order;
    // the search reads category and note regardless of case, the total sums
    // the rows shown, and a search that finds nothing shows no total.
    void searchAndTotal()
    {
        ShownExpenses shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        QCOMPARE(shown.lines(),
                 (QStringList{u"01.03.2025 | Аренда | Помещение | 3 000 000 UZS"_s,
                              u"05.03.2025 | Коммунальные | Свет и газ | 45 000 UZS"_s,
                              u"15.02.2025 | Реклама | Баннеры | 120 000 UZS | (Всей организации)"_s,
                              u" | Прочее |  | 1 501 UZS"_s}));
        // The sum is taken in hundredths and rounded once: 316650050 is 3 166 500.5 and reads 3
        // 166 501.
        QCOMPARE(shown.table()->totalLabel()->text(), u"Итого: 3 166 501 UZS"_s);
        // The search and the total are read without a wait, so both have to follow the text at
        // once.
        shown.search()->setText(u"КОММУН"_s);
        QCOMPARE(shown.lines().size(), 1);
        QCOMPARE(shown.table()->totalLabel()->text(), u"Итого: 45 000 UZS"_s);
        shown.search()->setText(u"баннеры"_s);
        QCOMPARE(shown.lines(),
                 (QStringList{u"15.02.2025 | Реклама | Баннеры | 120 000 UZS | (Всей организации)"_s}));
        shown.search()->setText(u"склад"_s);
        QVERIFY(shown.screen()->listBody()->noMatchesLabel()->isVisible());
        QVERIFY(!shown.table()->totalLabel()->isVisible());
    }

    // The window's width decides: 600 and more four columns, less two.
    void layoutByWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("undated");
        QTest::addColumn<int>("columns");
        // In the narrow table date and note move to the sub line. This row has neither, so its sub
        // line is there but empty.
        QTest::newRow("599") << 599 << u"Прочее | 1 501 UZS | ()"_s << 2;
        QTest::newRow("600") << 600 << u" | Прочее |  | 1 501 UZS"_s << 4;
    }
    void layoutByWindow()
    {
        QFETCH(int, width);
        QFETCH(QString, undated);
        QFETCH(int, columns);
        ShownExpenses shown(expensesUser(), QSize(width, 760));
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        // The table may take its layout after the list has appeared, so this is waited for before
        // the cells are read.
        QTRY_COMPARE(shown.table()->isWide(), width >= 600);
        QCOMPARE(shown.lines().last(), undated);
        QCOMPARE(shown.table()->rows()->shown(0).cells.size(), columns);
        if (columns == 2)
            QCOMPARE(shown.lines()[2], u"Реклама | 120 000 UZS | (Всей организации\n15.02.2025 · Баннеры)"_s);
    }

    // Without a currency the amounts keep their space.
    void noCurrency()
    {
        seed(R"([{"id":"e-1","category":"Аренда","amount":150000}])");
        for (standin::Json &location : m_service.state()["locations"]) {
            if (location.value("id", std::string()) == kExpensesLocation.toStdString())
                location["currency"] = "";
        }
        // The menu with a currency was already stored by init(), so it is fetched again; the next
        // lines make sure that the empty currency has arrived before the page opens.
        velktest::await(sync::OfflineStore::instance().syncNow());
        QVERIFY(sync::OfflineStore::instance().menu());
        QCOMPARE(sync::OfflineStore::instance().menu()->currency, QString());
        ShownExpenses shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        // The space before the missing currency stays: 150000 reads "1 500 " with a blank at the
        // end.
        QCOMPARE(shown.table()->rows()->all().first().cells.last().text, u"1 500 "_s);
        QCOMPARE(shown.table()->totalLabel()->text(), u"Итого: 1 500 "_s);
    }

    // A new expense: category from a chip, 1 500 typed, the date untouched
    // (now), for the whole organisation; no toast, the list loaded again.
    void addAnExpense()
    {
        ShownExpenses shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        tapControl(shown.screen()->addButton());
        QTRY_VERIFY(shown.dialog());
        ExpenseDialog *dialog = shown.dialog();
        // The category field has to take the focus by itself when the form opens.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->categoryEdit());
        QVERIFY(!dialog->buttons()->saveButton()->isEnabled());
        QVERIFY(!dialog->buttons()->deleteButton());
        tapControl(dialog->presetChips().first());
        QCOMPARE(dialog->categoryEdit()->text(), u"Аренда"_s);
        // A category alone is not enough; save also waits for an amount.
        QVERIFY(!dialog->buttons()->saveButton()->isEnabled());
        // Typed key by key, since the field groups the digits while they are entered.
        QTest::keyClicks(dialog->amountEdit(), u"1500"_s);
        QCOMPARE(dialog->amountEdit()->text(), u"1 500"_s);
        QVERIFY(dialog->buttons()->saveButton()->isEnabled());
        // Spaces do not count as a category, so save goes off again although the amount is still
        // there.
        dialog->categoryEdit()->setText(u"   "_s);
        QVERIFY(!dialog->buttons()->saveButton()->isEnabled());
        dialog->categoryEdit()->setText(u"Аренда"_s);
        tapControl(dialog->buttons()->saveButton());
        QTRY_COMPARE(m_service.count("POST", kExpensesPath), 1);
        // The typed 1500 is sent as 150000 hundredths. An empty note goes as "" and not null,
        // while a null location stands for the whole organisation, the form's starting choice. The
        // date is the fixed clock's local time, without a zone. On failure the body that was sent
        // is printed.
        QVERIFY2(lastBody("POST") ==
                     standin::Json::parse(R"({"userId":"u-owner","category":"Аренда","amount":150000,
            "note":"","locationId":null,"incurredAt":"2025-03-07T14:25:30.000"})"),
                 (lastBody("POST")).dump().c_str());
        // One read from the opening and one after the save.
        QTRY_COMPARE(m_service.count("GET", kExpensesPath), 2);
        QTRY_COMPARE(shown.lines().size(), 5);
        QVERIFY(velktest::shownToastText(shown.navigator).isEmpty());
    }

    // An untouched amount goes back as stored; this location is the page's,
    // whichever the row had; a picked date is its local midnight.
    void changeAnExpense()
    {
        ShownExpenses shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        shown.openRow(u"Реклама"_s);
        ExpenseDialog *dialog = shown.dialog();
        // True is the whole organisation, which fits the null location of this row; the second
        // segment is this location.
        QCOMPARE(dialog->scope()->selected(), QVariant(true));
        QTest::mouseClick(dialog->scope(), Qt::LeftButton, {}, dialog->scope()->segmentRect(1).center());
        QCOMPARE(dialog->scope()->selected(), QVariant(false));
        tapControl(dialog->buttons()->saveButton());
        QTRY_COMPARE(m_service.count("PATCH", kExpensesPath), 1);
        QVERIFY2(lastBody("PATCH") ==
                     standin::Json::parse(R"({"userId":"u-owner","id":"e-3","category":"Реклама",
            "amount":12000000,"note":"Баннеры","locationId":"loc-center","incurredAt":"2025-02-15T00:00:00.000"})"),
                 (lastBody("PATCH")).dump().c_str());
        QTRY_COMPARE(m_service.count("GET", kExpensesPath), 2);

        // The list request is counted when it arrives, before the page has its answer, so the page
        // has to be idle before another row is opened.
        QTRY_VERIFY(!shown.screen()->busy());
        shown.openRow(u"Прочее"_s);
        dialog = shown.dialog();
        // The field shows 1 501, rounded from 1 500.5. Saving it untouched must send the stored
        // 150050; reading the field back would give 150100.
        QCOMPARE(dialog->amountEdit()->text(), u"1 501"_s);
        QCOMPARE(dialog->dateField()->text(), u"07.03.2025"_s); // no date: now
        tapControl(dialog->buttons()->saveButton());
        QTRY_COMPARE(m_service.count("PATCH", kExpensesPath), 2);
        QVERIFY2(lastBody("PATCH")["amount"] == standin::Json(150050),
                 (lastBody("PATCH")["amount"]).dump().c_str());
        QTRY_VERIFY(!shown.screen()->busy());
        shown.openRow(u"Прочее"_s);
        dialog = shown.dialog();
        // Once edited, the amount does come from the field: 1600 is sent as 160000.
        dialog->amountEdit()->setText(u"1600"_s);
        tapControl(dialog->buttons()->saveButton());
        QTRY_COMPARE(m_service.count("PATCH", kExpensesPath), 3);
        QVERIFY2(lastBody("PATCH")["amount"] == standin::Json(160000),
                 (lastBody("PATCH")["amount"]).dump().c_str());
        // Each change reads the list again; the last read ends here, not in
        // the next test's stand-in once its log was cleared.
        QTRY_COMPARE(m_service.count("GET", kExpensesPath), 4);
        QTRY_VERIFY(!shown.screen()->busy());
    }

    // Delete asks first; a failed change keeps the rows and says why.
    void deleteAndFailure()
    {
        ShownExpenses shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        shown.openRow(u"Аренда"_s);
        tapControl(shown.dialog()->buttons()->deleteButton());
        // Both conditions are needed. The form has a delete button of its own, so the button is
        // taken only once the form is no longer on top and the confirmation is.
        QTRY_VERIFY(shown.topButton(u"Удалить"_s) && !shown.dialog());
        tapControl(shown.topButton(u"Удалить"_s));
        QTRY_COMPARE(m_service.count("DELETE", kExpensesPath), 1);
        QCOMPARE(m_service.logFor("DELETE", kExpensesPath).last().queryValue(u"id"_s), u"e-1"_s);
        QTRY_COMPARE(shown.lines().size(), 3);

        QTRY_VERIFY(!shown.screen()->busy());
        // A failed change shows the service's own text in a toast.
        m_service.script("PATCH", kExpensesPath, {.status = 409, .body = R"({"message":"Период закрыт"})"});
        shown.openRow(u"Реклама"_s);
        shown.dialog()->noteEdit()->setPlainText(u"Новая заметка"_s);
        tapControl(shown.dialog()->buttons()->saveButton());
        QTRY_COMPARE(velktest::shownToastText(shown.navigator), u"Период закрыт"_s);
        QTRY_VERIFY(!shown.screen()->busy());
        QCOMPARE(shown.lines().size(), 3);
        // The opening and the delete each read the list; the failed change must not add a third
        // read.
        QCOMPARE(m_service.count("GET", kExpensesPath), 2);
    }
};

VELK_TEST(ExpensesScreenTest)

#include "expenses_screen_test.moc"
