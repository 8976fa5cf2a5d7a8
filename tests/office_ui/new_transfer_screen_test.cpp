#include "started_location.h"
#include "test_main.h"
#include "ui/shown_toast.h"

#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_search_picker.h"
#include "kit/press_ink.h"
#include "kit/theme.h"
#include "kit/toast_host.h"
#include "office/ui/draft_number_field.h"
#include "office/ui/new_transfer_screen.h"
#include "office/ui/transfer_line_row.h"
#include "standin.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace velktest;
using namespace Qt::StringLiterals;

namespace {

// Bodies are compared as text, so that a failed QCOMPARE prints both of them.
QString dumpedSent(const Json &value)
{
    return QString::fromStdString(value.dump());
}

const QString kSendingLocation = u"loc-center"_s;
// One path serves both directions: GET loads the items that can be sent, POST sends the transfer.
// Scripts and counts therefore have to name the method as well.
const QString kSendPath = u"/api/pos/loc-center/transfers"_s;
const char *kOnePlace = R"([{"id":"loc-park","name":"Велк Парк"}])";
const char *kTwoPlaces = R"([{"id":"loc-park","name":"Велк Парк"},{"id":"loc-lake","name":"Велк Озеро"}])";

RosterUser sendingUser()
{
    return {.id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = {u"stock.manage"_s}};
}

// The page pushed over a page of its own, as the list pushes it.
struct ShownNewTransfer
{
    struct Outcome
    {
        std::optional<bool> result;
        bool closed = false;
    };
    // Held by the fixture and by the waiting coroutine together, so a route that ends after the
    // fixture is gone still has somewhere to write.
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
    QWidget window;
    Navigator *navigator = nullptr;
    // Reads as null once the page is deleted, so after a send the cases look at the outcome and
    // the navigator instead.
    QPointer<NewTransferScreen> page;

    explicit ShownNewTransfer(const char *locations = kOnePlace)
    {
        window.resize(1100, 760);
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        page = new NewTransferScreen(ServiceClient(kSendingLocation), sendingUser(), u"Велк Центр"_s,
                                     Json::parse(locations));
        waitForEnd(navigator->push(page), outcome);
        window.show();
        // Widgets gain keyboard focus only in an active window, and the focus checks depend on it.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // The pointer is taken by value because the coroutine outlives the call that starts it; a
    // reference could dangle after the first suspension. The result is stored before closed is
    // set, so whoever sees closed can read the result.
    static QCoro::Task<> waitForEnd(RouteFuture future, std::shared_ptr<Outcome> into)
    {
        const RouteResult answer = co_await future;
        into->result = resultAs<bool>(answer);
        into->closed = true;
    }
    // The ids the picker offers at this moment, read anew on each call because adding or removing
    // a line changes them.
    QStringList offered() const
    {
        QStringList ids;
        for (const OfficeOption &option : page->itemPicker()->options())
            ids.append(option.value.toString());
        return ids;
    }
    // Gives null when there is no such line, so add the item first.
    TransferLineRow *line(qsizetype i) const { return page->lineRows().value(i); }
    // Replaces what the field holds: the first key overwrites the selection. Typing ",5" over "1
    // 234" leaves ".5", not "1 234.5". The text must be Latin-1, and an empty one sends no key and
    // so leaves the old value in place.
    void type(qsizetype i, const QString &text)
    {
        QLineEdit *edit = line(i)->quantity()->editor();
        edit->setFocus();
        edit->selectAll();
        for (const QChar c : text)
            QTest::keyClick(edit, c.toLatin1());
    }
    void send() { QTest::mouseClick(page->saveButton()->ink(), Qt::LeftButton); }
    // Visibility is asked relative to the page, so a label the page has hidden counts as no
    // problem even if it still carries text.
    QString problem() const
    {
        return page->problemLabel()->isVisibleTo(page) ? page->problemLabel()->text() : QString();
    }
};

} // namespace

// The new transfer page against the stand-in over loopback.
class NewTransferScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    // Searches from the newest request back, so after a refused send and a second try it gives the
    // later body. With no post at all it gives a null Json.
    Json lastPost() const
    {
        const QList<standin::Request> log = m_service.log();
        for (qsizetype i = log.size() - 1; i >= 0; --i) {
            if (log[i].method == "POST" && log[i].path == kSendPath)
                return log[i].json();
        }
        return Json();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    // The cases compare absolute request counts, so the service is reset before the location
    // starts talking to it.
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kSendingLocation);
    }
    void cleanup() { m_location.reset(); }

    // The only other location is chosen already; of two, none is.
    void destinationChosenWhenAlone()
    {
        {
            // The inner scope destroys the first window before the second one opens and needs to
            // become active.
            ShownNewTransfer shown(kOnePlace);
            QCOMPARE(shown.page->destinationPicker()->shownText(), u"Велк Парк"_s);
        }
        ShownNewTransfer shown(kTwoPlaces);
        QVERIFY(shown.page->destinationPicker()->showsHint());
        QCOMPARE(shown.page->destinationPicker()->shownText(), u"Выберите точку-получателя"_s);
        QTRY_VERIFY(shown.page->items());
        shown.send();
        QTRY_COMPARE(shown.problem(), u"Выберите точку-получателя"_s);
        QCOMPARE(m_service.count("POST", kSendPath), 0);
    }

    // While the items load the row says so and nothing can be sent; a
    // failed load says why in red, for good.
    void itemsLoadingAndFailing()
    {
        // The answer is held back so that the loading state lasts long enough to be checked; the
        // count below shows that the request has arrived before it is released.
        m_service.script("GET", kSendPath, {.status = 500, .body = "{}", .times = 1, .held = true});
        ShownNewTransfer shown;
        QTRY_COMPARE(m_service.count("GET", kSendPath), 1);
        QCOMPARE(shown.page->addRowLabel()->text(), u"Загрузка…"_s);
        QVERIFY(!shown.page->itemPicker()->isVisibleTo(shown.page));
        QVERIFY(!shown.page->saveButton()->isActive());
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(shown.page->loadError());
        QCOMPARE(shown.page->addRowLabel()->text(), u"Нет связи с сервером"_s);
        QCOMPARE(shown.page->addRowLabel()->palette().color(QPalette::WindowText),
                 QColor::fromRgba(palette::error));
        QVERIFY(!shown.page->itemPicker()->isVisibleTo(shown.page));
        QVERIFY(!shown.page->saveButton()->isActive());
    }

    // The picker offers the location's items with what is on hand; an item
    // leaves it with its line and comes back when the line goes.
    void itemLeavesThePickerWithItsLine()
    {
        ShownNewTransfer shown;
        QTRY_VERIFY(shown.page->items());
        QCOMPARE(shown.page->itemPicker()->options().size(), qsizetype(shown.page->items()->size()));
        // The label joins the name, the amount on hand and the unit.
        QCOMPARE(shown.page->itemPicker()->options()[0].label, u"Мука пшеничная · На точке: 42.5 kg"_s);
        QVERIFY(shown.offered().contains(u"st-sugar"_s));
        shown.page->addItem(u"st-sugar"_s);
        QCOMPARE(shown.page->lineRows().size(), 1);
        QVERIFY(!shown.offered().contains(u"st-sugar"_s));
        QTRY_VERIFY(shown.line(0)->quantity()->editor()->hasFocus());
        QTest::mouseClick(shown.line(0)->removeButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.page->lineRows().size(), 0);
        QVERIFY(shown.offered().contains(u"st-sugar"_s));
    }

    // A quantity above what is on hand is red at once; equal to it is fine.
    void excessIsRedAtOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("excess");
        QTest::newRow("equal") << u"8.25"_s << u"8.25"_s << false;
        QTest::newRow("above") << u"8.26"_s << u"8.26"_s << true;
        QTest::newRow("a comma for the point") << u"8,3"_s << u"8.3"_s << true;
        // The first point stays and the later one is dropped, so the digits close up to 1.23,
        // which is below the 8.25 on hand.
        QTest::newRow("a second point dropped") << u"1.2.3"_s << u"1.23"_s << false;
    }
    void excessIsRedAtOnce()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, excess);
        // Named page because QFETCH has already declared a local called shown.
        ShownNewTransfer page;
        QTRY_VERIFY(page.page->items());
        page.page->addItem(u"st-sugar"_s); // 8.25 kg on hand
        page.type(0, typed);
        QCOMPARE(page.line(0)->quantity()->editor()->text(), shown);
        QCOMPARE(page.line(0)->showsExcess(), excess);
        QCOMPARE(page.line(0)->quantity()->hasError(), excess);
        QCOMPARE(page.line(0)->availableLabel()->palette().color(QPalette::WindowText),
                 QColor::fromRgba(excess ? palette::error : palette::officeSecondary));
        // Nothing said before a first attempt.
        QCOMPARE(page.problem(), QString());
    }

    // The checks in their order once a send found one; an empty quantity is
    // marked only then.
    void problemsAfterTheFirstAttempt()
    {
        ShownNewTransfer shown;
        QTRY_VERIFY(shown.page->items());
        shown.send();
        QTRY_COMPARE(shown.problem(), u"Добавьте хотя бы одну позицию"_s);
        // No second send is needed: after the first attempt the message is worked out again as
        // lines and quantities change.
        shown.page->addItem(u"st-sugar"_s);
        shown.page->addItem(u"st-flour"_s);
        QCOMPARE(shown.problem(), u"Укажите количество в каждой строке"_s);
        QVERIFY(shown.line(0)->quantity()->hasError());
        // 9 exceeds the 8.25 of sugar on hand while 1 of flour fits, so the message names sugar
        // alone; 8 then clears it.
        shown.type(0, u"9"_s);
        shown.type(1, u"1"_s);
        QCOMPARE(shown.problem(), u"Больше, чем есть на точке: Сахар"_s);
        shown.type(0, u"8"_s);
        QCOMPARE(shown.problem(), QString());
        QCOMPARE(m_service.count("POST", kSendPath), 0);
    }

    // Sent: the toast with the new number, the page closes with true, the
    // stock left this location.
    void sendClosesWithTrue()
    {
        ShownNewTransfer shown;
        QTRY_VERIFY(shown.page->items());
        shown.page->addItem(u"st-flour"_s);
        shown.type(0, u"1234"_s);
        QCOMPARE(shown.line(0)->quantity()->editor()->text(), u"1 234"_s);
        // Replaces the grouped number; the field shows ".5" and the body below carries 0.5.
        shown.type(0, u",5"_s);
        QCOMPARE(shown.line(0)->quantity()->editor()->text(), u".5"_s);
        // A note of spaces only is sent as null, not as an empty string.
        shown.page->noteEditor()->setText(u"   "_s);
        shown.send();
        QTRY_VERIFY(shown.outcome->closed);
        QCOMPARE(shown.outcome->result, std::optional<bool>(true));
        QCOMPARE(shownToastText(shown.navigator), u"Перемещение №21 отправлено"_s);
        QCOMPARE(
            dumpedSent(lastPost()),
            dumpedSent(json::parse(R"({"userId":"u-owner","toLocationId":"loc-park",)"
                                   R"("lines":[{"productId":"st-flour","quantity":0.5}],"note":null})")));
    }

    // A refusal keeps every line and offers the send again.
    void refusalKeepsTheLines()
    {
        m_service.script("POST", kSendPath,
                         {.status = 409, .body = R"({"error":"Склад закрыт"})", .times = 1});
        ShownNewTransfer shown;
        QTRY_VERIFY(shown.page->items());
        shown.page->addItem(u"st-flour"_s);
        shown.type(0, u"2"_s);
        shown.page->noteEditor()->setText(u" к утру "_s);
        shown.send();
        QTRY_COMPARE(shownToastText(shown.page), u"Склад закрыт"_s);
        // Waited for separately, as the toast may appear before the page has finished saving.
        QTRY_VERIFY(!shown.page->isSaving());
        QVERIFY(shown.page->saveButton()->isActive());
        QCOMPARE(shown.page->lineRows().size(), 1);
        QCOMPARE(shown.line(0)->quantity()->editor()->text(), u"2"_s);
        // The note goes out trimmed, without the spaces typed around it.
        QCOMPARE(QString::fromStdString(lastPost()["note"].get<std::string>()), u"к утру"_s);
        shown.send();
        QTRY_VERIFY(shown.outcome->closed);
        QCOMPARE(shown.outcome->result, std::optional<bool>(true));
    }
};

VELK_TEST(NewTransferScreenTest)

#include "new_transfer_screen_test.moc"
