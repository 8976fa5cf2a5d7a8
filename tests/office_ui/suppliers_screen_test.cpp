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
#include "office/ui/supplier_dialog.h"
#include "office/ui/suppliers_screen.h"
#include "standin.h"

#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kSuppliersLocation = u"loc-center"_s;
const QString kSuppliersPath = u"/api/pos/loc-center/suppliers"_s;

// The id comes back as userId in the PATCH and POST bodies expected below, so the two must change
// together. The role stays owner whatever the permissions, which lets a test show that the role
// alone opens nothing.
RosterUser supplierManager(QStringList permissions)
{
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser supplierManager()
{
    return supplierManager({u"suppliers.manage"_s});
}

// The navigator is a child of the window and goes with it. The screen is held by QPointer, so it
// reads as null once the page is destroyed.
struct ShownSuppliers
{
    QWidget window;
    Navigator *navigator = nullptr;
    QPointer<SuppliersScreen> screen;

    explicit ShownSuppliers(RosterUser user = supplierManager())
    {
        window.resize(1024, 700);
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        screen = new SuppliersScreen(ServiceClient(kSuppliersLocation), std::move(user), u"Поставщики"_s);
        navigator->push(screen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QString toast() const { return velktest::shownToastText(navigator); }
    // Searches the top route alone, so it gives null before the form opens and also while a
    // question lies over it.
    SupplierDialog *dialog() const { return navigator->top()->findChild<SupplierDialog *>(); }
    // An index opens that row of the list for editing; nullopt opens a blank form for a new
    // supplier. Waits for the dialog, so a caller may use dialog() straight away.
    void openDialog(std::optional<qsizetype> index)
    {
        screen->openForm(index);
        QTRY_VERIFY(dialog());
    }
};

} // namespace

// The suppliers page against the stand-in over loopback.
class SuppliersScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    // Counts over the log since the reset in init(), matching the path exactly so that requests to
    // other paths stay out of the total.
    int requests(const QByteArray &method) const
    {
        int count = 0;
        for (const standin::Request &request : m_service.log())
            count += request.method == method && request.path == kSuppliersPath;
        return count;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    // The reset comes before the new location, so that it does not meet answers scripted by the
    // previous test.
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kSuppliersLocation);
    }
    void cleanup() { m_location.reset(); }

    // No owner bypass: the page says so, offers nothing, asks nothing.
    void ownerWithoutThePermission()
    {
        ShownSuppliers shown(supplierManager({u"stock.manage"_s, u"menu.manage"_s}));
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"У вашей роли нет доступа к поставщикам"_s);
        QVERIFY(!shown.screen->loadError()->retryButton());
        QVERIFY(!shown.screen->addButton()->isVisibleTo(shown.screen));
        // With no request sent, the error can only come from the page's own permission check, not
        // from a refusal by the service.
        QCOMPARE(requests("GET"), 0);
    }

    void listAndSearch()
    {
        ShownSuppliers shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(shown.screen->rows()->rowCount(), 3);
        QVERIFY(shown.screen->addButton()->isActive());
        // Matches the note of this supplier, which holds "вторникам": the search ignores case,
        // looks beyond the name and accepts part of a word.
        shown.screen->listBody()->searchField()->editor()->setText(u"ВТОРНИК"_s);
        QTRY_COMPARE(shown.screen->rows()->rowCount(), 1);
        QCOMPARE(shown.screen->rows()->shown(0).cells[0].text, u"ФруктОпт"_s);
        shown.screen->listBody()->searchField()->editor()->setText(u"200 30"_s);
        // Polls the name and not the row count: one row is already shown from the previous query,
        // so a count of 1 could pass before the new filter has run.
        QTRY_COMPARE(shown.screen->rows()->shown(0).cells[0].text, u"Молочный двор"_s);
        shown.screen->listBody()->searchField()->editor()->setText(u"нет такого"_s);
        QTRY_VERIFY(shown.screen->listBody()->noMatchesLabel()->isVisibleTo(shown.screen));
    }

    void emptyList()
    {
        m_service.script("GET", kSuppliersPath, {.body = R"({"suppliers":[]})"});
        ShownSuppliers shown;
        QTRY_COMPARE(shown.screen->showing(), u"empty"_s);
        QVERIFY(shown.screen->addButton()->isVisibleTo(shown.screen));
    }

    // Saved without a change, the update still goes out, trimmed, and the list loads again.
    void unchangedUpdateIsSent()
    {
        ShownSuppliers shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        shown.openDialog(0);
        // Taken after the first load and before the save, so that exactly one more GET means the
        // reload that follows the update.
        const int gets = requests("GET");
        shown.dialog()->buttons()->saveButton()->click();
        QTRY_COMPARE(requests("PATCH"), 1);
        QTRY_COMPARE(requests("GET"), gets + 1);
        standin::Request patch;
        for (const standin::Request &request : m_service.log()) {
            if (request.method == "PATCH")
                patch = request;
        }
        QVERIFY(patch.json() ==
                json::parse(R"({"id":"sup-fruit","userId":"u-owner","name":"ФруктОпт",)"
                            R"("phone":"+998 90 123 45 67","note":"Привозят по вторникам и пятницам"})"));
    }

    void newSupplierTrimmedAndBlankNameRefused()
    {
        ShownSuppliers shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        shown.openDialog(std::nullopt);
        SupplierDialog *dialog = shown.dialog();
        // The two inserts add up to "   Хлеб ": three blanks keep saving disabled, the letters
        // enable it, and the body must carry "Хлеб" without the blanks on either side.
        dialog->nameEdit()->insert(u"   "_s);
        QVERIFY(!dialog->buttons()->saveButton()->isEnabled());
        dialog->nameEdit()->insert(u"Хлеб "_s);
        QVERIFY(dialog->buttons()->saveButton()->isEnabled());
        dialog->buttons()->saveButton()->click();
        QTRY_COMPARE(requests("POST"), 1);
        QTRY_COMPARE(shown.screen->rows()->rowCount(), 4);
        standin::Request post;
        for (const standin::Request &request : m_service.log()) {
            if (request.method == "POST")
                post = request;
        }
        // Fields left blank go out as empty strings and are not dropped, and there is no id,
        // unlike in an update.
        QVERIFY(post.json() == json::parse(R"({"userId":"u-owner","name":"Хлеб","phone":"","note":""})"));
    }

    void refusedDeletes_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("answer"); // empty: the stand-in's own
        QTest::addColumn<QString>("toast");
        QTest::newRow("in use") << 0 << QByteArray() << u"По этому поставщику есть закупки, удалить нельзя"_s;
        // The toast repeats the error text of the answer when there is one, as in the next row; an
        // answer of {} has none and gives the general message.
        QTest::newRow("no reason") << 2 << QByteArray("{}") << u"Не удалось сохранить"_s;
        QTest::newRow("another reason")
            << 2 << QByteArray(R"({"error":"Заблокировано"})") << u"Заблокировано"_s;
    }
    void refusedDeletes()
    {
        QFETCH(int, row);
        QFETCH(QByteArray, answer);
        QFETCH(QString, toast);
        if (!answer.isEmpty())
            m_service.script("DELETE", kSuppliersPath, {.status = 409, .body = answer});
        ShownSuppliers shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        shown.openDialog(row);
        const int depth = shown.navigator->depth();
        shown.dialog()->buttons()->deleteButton()->click();
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        // The question's confirm button: the red one of the top route.
        KitButton *confirm = nullptr;
        // Looks in the top route alone, so a button of the supplier dialog underneath cannot be
        // clicked by mistake.
        for (KitButton *button : shown.navigator->top()->findChildren<KitButton *>()) {
            if (button->text() == u"Удалить"_s)
                confirm = button;
        }
        QVERIFY(confirm);
        confirm->click();
        QTRY_COMPARE(shown.toast(), toast);
        QCOMPARE(requests("DELETE"), 1);
        QVERIFY(!shown.screen->isBusy());
        QCOMPARE(shown.screen->rows()->rowCount(), 3);
    }

    void cancellingAfterTypingAsks()
    {
        ShownSuppliers shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        shown.openDialog(std::nullopt);
        shown.dialog()->nameEdit()->insert(u"Новый"_s);
        const int depth = shown.navigator->depth();
        shown.dialog()->buttons()->cancelButton()->click();
        // One route more means the question has opened over the form; a form that simply closed
        // would lower the depth instead.
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        QCOMPARE(requests("POST"), 0);
    }
};

VELK_TEST(SuppliersScreenTest)

#include "suppliers_screen_test.moc"
