/*
 * Runs the aggregators page in a real window with a navigator and follows user actions to the
 * requests they send. ShownAggregators builds the window and waits for the list before opening the
 * dialog; the tests then type, press buttons and read the request log, the rows or the toast.
 * After a successful save the page loads its list again and stays busy until the till's stored
 * menu has followed, so a test waits for isBusy() to clear before reading that menu. Service and
 * location are prepared afresh for each test.
 */
#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/menu/menu.h"
#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_table_rows.h"
#include "kit/office_dialog_button_row.h"
#include "kit/toast_host.h"
#include "kit/toggle_switch.h"
#include "office/editor_list.h"
#include "office/ui/aggregator_dialog.h"
#include "office/ui/aggregators_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// In a unity build the unnamed namespaces of the joined sources become one, so a shorter, more
// general name could clash with a constant from another source.
const QString kAggregatorsLocation = u"loc-center"_s;
const QString kAggregatorsPath = u"/api/pos/loc-center/aggregators"_s;

// The role is owner in all cases, yet it opens nothing by itself: with menu.manage in place of
// settings.manage the page shows a refusal.
RosterUser aggregatorsManager(QStringList permissions)
{
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser aggregatorsManager()
{
    return aggregatorsManager({u"settings.manage"_s});
}

struct ShownAggregators
{
    QWidget window;
    Navigator *navigator = nullptr;
    // A QPointer turns null if the page is deleted while this struct still lives, instead of
    // dangling.
    QPointer<AggregatorsScreen> screen;

    explicit ShownAggregators(RosterUser user = aggregatorsManager())
    {
        window.resize(1024, 700);
        // Toasts need a host in the window; refusedSave() reads the message that appears there.
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        // No layout manages the navigator, so it is given the window's size by hand.
        navigator->resize(window.size());
        // A blank page goes in first, so the screen is not the bottom of the stack.
        navigator->push(new QWidget);
        screen = new AggregatorsScreen(ServiceClient(kAggregatorsLocation), std::move(user));
        navigator->push(screen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Searches the top page alone, so it gives null once the dialog has closed. Ask again after
    // the stack has changed rather than keep an old pointer.
    AggregatorDialog *dialog() const { return navigator->top()->findChild<AggregatorDialog *>(); }
    // Opens the form for the row at index, or for a new aggregator when index is empty. Both waits
    // come first: there are no rows to open before the load has ended, and the list may still be
    // busy after it is shown.
    void openDialog(std::optional<qsizetype> index, std::optional<qsizetype> preset = std::nullopt)
    {
        QTRY_COMPARE(screen->showing(), u"list"_s);
        QTRY_VERIFY(!screen->list()->isBusy());
        screen->openForm(index, preset);
        QTRY_VERIFY(dialog());
    }
    // The text of one cell as the table shows it; column 1 holds the commission.
    QString cell(int row, int at) const { return screen->rows()->shown(row).cells[at].text; }
};

} // namespace

// The aggregators page against the stand-in: its deviations from the editor
// pattern (an object that loads, presets, a yes-or-no dialog, an awaited
// sync) and the dialog's rules.
class AggregatorsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    // Limited to the page's own path, so requests the started location makes elsewhere do not
    // disturb the counts.
    QList<standin::Request> sent(const QByteArray &method) const
    {
        return m_service.logFor(method, kAggregatorsPath);
    }

private Q_SLOTS:
    // One server runs for the whole class; init() resets it before each test.
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kAggregatorsLocation);
    }
    void cleanup() { m_location.reset(); }

    void withoutThePermission()
    {
        ShownAggregators shown(aggregatorsManager({u"menu.manage"_s}));
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"У вашей роли нет доступа к настройкам"_s);
        // Retrying could not change the user's rights, so there is no button for it, and no
        // request was sent in the first place.
        QVERIFY(!shown.screen->loadError()->retryButton());
        QCOMPARE(sent("GET").size(), 0);
    }

    void failedLoad_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        // Both rows get the same body, so the status alone decides: 403 shows the text it carries,
        // 502 the page's own. Both offer a retry.
        QTest::newRow("refused with a text") << 403 << u"Доступ закрыт"_s;
        QTest::newRow("failing") << 502 << u"Нет связи с сервером"_s;
    }

    // The load reads an object: a refusal below 500 shows its own text.
    void failedLoad()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        m_service.script("GET", kAggregatorsPath, {.status = status, .body = R"({"error":"Доступ закрыт"})"});
        ShownAggregators page;
        QTRY_COMPARE(page.screen->showing(), u"error"_s);
        QCOMPARE(page.screen->loadError()->message(), shown);
        QVERIFY(page.screen->loadError()->retryButton());
    }

    // Rows with their commission and till state, presets as buttons; the
    // empty text stands under the presets.
    void listAndEmpty()
    {
        // Three rows for three cases: 5.0 is shown as 5, an absent commission as 0, and an absent
        // active flag counts as on, so the second row has no sub-line while the explicit false
        // gets one.
        m_service.script(
            "GET", kAggregatorsPath,
            {.body = R"({"aggregators":[{"id":"a","label":"Wolt","commissionPercent":5.0,"active":true},)"
                     R"({"id":"b","label":"Свой курьер"},{"id":"c","label":"Старый","active":false}],)"
                     R"("presets":[{"key":"wolt","label":"Wolt"},{"key":"x","label":"Express24"}]})",
             .times = 1});
        ShownAggregators shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(shown.screen->rows()->rowCount(), 3);
        QCOMPARE(shown.cell(0, 1), u"комиссия 5%"_s);
        QCOMPARE(shown.cell(1, 1), u"комиссия 0%"_s);
        QVERIFY(!shown.screen->rows()->shown(1).options.sub);
        QCOMPARE(shown.screen->rows()->shown(2).options.sub.value_or(QString()), u"скрыт на кассе"_s);
        QCOMPARE(shown.screen->presetButtons().size(), 2);
        QCOMPARE(shown.screen->presetButtons()[1]->text(), u"Express24"_s);
        QVERIFY(!shown.screen->emptyLabel()->isVisibleTo(shown.screen));

        // The first script was good for one request, so the second load receives this reply. It
        // has no presets key, which must give no preset buttons and still leave the add button
        // usable.
        m_service.script("GET", kAggregatorsPath, {.body = R"({"aggregators":[]})", .times = 1});
        shown.screen->list()->load();
        QTRY_VERIFY(shown.screen->emptyLabel()->isVisibleTo(shown.screen));
        QVERIFY(shown.screen->presetButtons().isEmpty());
        QVERIFY(shown.screen->addButton()->isActive());
    }

    void commissionAsSent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("sent");
        // The comma is read as the decimal mark and goes out as a point.
        QTest::newRow("a comma") << u"2,5"_s << QByteArray("2.5");
        QTest::newRow("whole") << u"12"_s << QByteArray("12");
        QTest::newRow("empty") << QString() << QByteArray("0");
        // The text can be typed but is not a number, so it is sent as 0, just like the empty
        // field.
        QTest::newRow("two points") << u"1.2.3"_s << QByteArray("0");
        QTest::newRow("no upper bound") << u"150"_s << QByteArray("150");
        // The field refuses the x while typing, which leaves 15.
        QTest::newRow("letters are not taken") << u"1x5"_s << QByteArray("15");
    }

    // A new aggregator: the label trimmed, the commission as read, no preset.
    void commissionAsSent()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, sent);
        ShownAggregators shown;
        shown.openDialog(std::nullopt);
        AggregatorDialog *dialog = shown.dialog();
        // A new aggregator has nothing stored to delete, so the button is absent.
        QVERIFY(!dialog->buttons()->deleteButton());
        typeText(dialog->labelEdit(), u" Свой курьер "_s);
        typeText(dialog->commissionEdit(), typed);
        dialog->buttons()->saveButton()->click();
        // The fetched variable named sent hides the method of the same name, hence this->.
        QTRY_COMPARE(this->sent("POST").size(), 1);
        const QByteArray body = this->sent("POST")[0].body;
        // Compared byte for byte, so 12 must not go out as 12.0 and the order of the keys counts
        // as well. The label has lost its outer spaces, and no preset key is present.
        QCOMPARE(body, R"({"userId":"u-owner","label":"Свой курьер","commissionPercent":)" + sent +
                           R"(,"active":true})");
    }

    // From a preset its key goes along, and the till's channel row has it
    // once the page shows it.
    void quickAddFromAPreset()
    {
        ShownAggregators shown;
        // No reply is scripted here, so the four presets are the service's own.
        QTRY_COMPARE(shown.screen->presetButtons().size(), 4);
        // The demo already has Wolt; a service it has not yet is added.
        QCOMPARE(shown.screen->presetButtons()[3]->text(), u"Yandex Eats"_s);
        shown.screen->presetButtons()[3]->click();
        QTRY_VERIFY(shown.dialog());
        AggregatorDialog *dialog = shown.dialog();
        // The preset fills in both label and commission, and the save below sends them unedited.
        QCOMPARE(dialog->labelEdit()->text(), u"Yandex Eats"_s);
        QCOMPARE(dialog->commissionEdit()->text(), u"22.5"_s);
        dialog->buttons()->saveButton()->click();
        QTRY_COMPARE(sent("POST").size(), 1);
        QVERIFY(
            sent("POST")[0].json() ==
            Json::parse(
                R"({"userId":"u-owner","preset":"yandex_eats","label":"Yandex Eats","commissionPercent":22.5,"active":true})"));
        // The second GET is the reload after the save. Its arrival is not the end of the work, so
        // the next wait lets the page finish before the stored menu is read.
        QTRY_COMPARE(sent("GET").size(), 2);
        QTRY_VERIFY(!shown.screen->list()->isBusy());
        const auto menu = sync::OfflineStore::instance().menu();
        // Checked first because the loop below dereferences it.
        QVERIFY(menu);
        QStringList channels;
        for (const SalesAggregator &aggregator : menu->aggregators)
            channels.append(aggregator.key);
        QVERIFY(channels.contains(u"yandex_eats"_s));
    }

    // A stored row: 5.0 opens as 5, never sends a preset, and its delete
    // question names the stored label.
    void editingARow()
    {
        m_service.script(
            "GET", kAggregatorsPath,
            {.body =
                 R"({"aggregators":[{"id":"a","label":"Wolt","commissionPercent":5.0,"active":true},)"
                 R"({"id":"b","label":"Свой","commissionPercent":0}],"presets":[{"key":"wolt","label":"Wolt"}]})"});
        ShownAggregators shown;
        shown.openDialog(1);
        // A commission of 0 opens as an empty field, and an absent active flag as a switch that is
        // on.
        QVERIFY(shown.dialog()->commissionEdit()->text().isEmpty());
        QVERIFY(shown.dialog()->activeSwitch()->isChecked());
        shown.dialog()->buttons()->cancelButton()->click();
        QTRY_VERIFY(!shown.dialog());
        shown.openDialog(0);
        AggregatorDialog *dialog = shown.dialog();
        QCOMPARE(dialog->commissionEdit()->text(), u"5"_s);
        // The label now differs from the stored one, so the question can show which of the two it
        // uses.
        dialog->labelEdit()->setText(u"Другое"_s);
        // The delete question is a page of its own above the dialog, so one more level tells that
        // it is up, and the old depth that it is gone.
        const int depth = shown.navigator->depth();
        dialog->buttons()->deleteButton()->click();
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        bool named = false;
        for (QLabel *label : shown.navigator->top()->findChildren<QLabel *>())
            named = named || label->text() == u"Удалить агрегатор «Wolt»?"_s;
        QVERIFY(named);
        KitButton *cancel = nullptr;
        // The button to press is found by its text; the check after the loop guards the click
        // against a null pointer.
        for (KitButton *button : shown.navigator->top()->findChildren<KitButton *>()) {
            if (button->text() == u"Отмена"_s)
                cancel = button;
        }
        QVERIFY(cancel);
        cancel->click();
        QTRY_COMPARE(shown.navigator->depth(), depth);
        // Cancelling the question returns to the dialog with its edit intact: this save sends
        // "Другое" under the stored id.
        shown.dialog()->buttons()->saveButton()->click();
        QTRY_COMPARE(sent("POST").size(), 1);
        // Compared as Json, where 5 and 5.0 are equal, unlike the byte comparison in
        // commissionAsSent().
        QVERIFY(sent("POST")[0].json() ==
                Json::parse(
                    R"({"userId":"u-owner","id":"a","label":"Другое","commissionPercent":5,"active":true})"));
    }

    // A label of spaces cannot be saved; the 41st character is not taken.
    void labelRules()
    {
        ShownAggregators shown;
        shown.openDialog(std::nullopt);
        AggregatorDialog *dialog = shown.dialog();
        typeText(dialog->labelEdit(), u"   "_s);
        // Once trimmed, three spaces are an empty label, so the button stays off.
        QVERIFY(!dialog->buttons()->saveButton()->isEnabled());
        typeText(dialog->labelEdit(), QString(40, u'ж'));
        QCOMPARE(dialog->labelEdit()->text().size(), 40);
        // Forty characters are the limit and still valid, so saving is possible again.
        QVERIFY(dialog->buttons()->saveButton()->isEnabled());
    }

    // A refused write: its text in a toast, the rows as they were.
    void refusedSave()
    {
        // The script covers POST alone, so the list itself loads as usual and row 0 can be opened.
        m_service.script("POST", kAggregatorsPath,
                         {.status = 400, .body = R"({"error":"Неизвестный агрегатор"})"});
        ShownAggregators shown;
        shown.openDialog(0);
        const int rows = shown.screen->rows()->rowCount();
        shown.dialog()->buttons()->saveButton()->click();
        QTRY_COMPARE(velktest::shownToastText(shown.navigator), u"Неизвестный агрегатор"_s);
        QTRY_VERIFY(!shown.screen->list()->isBusy());
        QCOMPARE(shown.screen->rows()->rowCount(), rows);
        // The one GET is the first load: after a refusal the page keeps its rows and does not ask
        // again. The count is taken after the page has stopped being busy, so a reload would
        // already have shown up.
        QCOMPARE(sent("GET").size(), 1);
    }
};

VELK_TEST(AggregatorsScreenTest)

#include "aggregators_screen_test.moc"
