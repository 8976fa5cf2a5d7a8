#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "i18n/current_language.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_load_error.h"
#include "kit/toast_host.h"
#include "kit/velk_toast.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "till/receipt_row_list.h"
#include "till/ui/receipt_row_delegate.h"
#include "till/ui/receipts_screen.h"
#include "till/ui/shift_card.h"

#include <QLabel>
#include <QListView>
#include <QTest>

using namespace velk;
using namespace Qt::StringLiterals;

namespace {

const QString kReceiptsLocation = u"loc-center"_s;
const RosterUser kReceiptsCashier{.id = u"u-owner"_s,
                                  .name = u"Азиза"_s,
                                  .role = u"owner"_s,
                                  .permissions = {u"order.pay"_s, u"order.refund"_s}};

QString ordersPath(const QString &shiftId)
{
    return u"/api/shifts/"_s + shiftId + u"/orders"_s;
}

QByteArray listOf(const QList<Json> &rows)
{
    Json list = Json::array();
    for (const Json &row : rows)
        list.push_back(row);
    return QByteArray::fromStdString(list.dump());
}

Json row(const char *id, int number, qint64 total)
{
    return Json{{"id", id}, {"number", number}, {"createdAt", "2026-03-02T05:07:00.000Z"}, {"total", total}};
}

// The screen pushed in a window of its own with a toast host.
struct ShownReceipts
{
    QWidget window;
    Navigator *navigator = nullptr;
    QPointer<ReceiptsScreen> screen;

    ShownReceipts()
    {
        window.resize(1024, 700);
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        screen = new ReceiptsScreen(ServiceClient(kReceiptsLocation), kReceiptsCashier);
        navigator->push(screen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QString toast() const
    {
        VelkToast *toast = navigator->toastHost()->current();
        return toast && !toast->isClosed() ? toast->message() : QString();
    }
    QStringList numbers() const
    {
        QStringList shown;
        if (screen->showing() != u"list")
            return shown;
        const ReceiptRowList *rows = screen->rowList();
        for (int i = 0; i < rows->rowCount(); ++i)
            shown.append(rows->index(i).data(ReceiptRowList::NumberRole).toString());
        return shown;
    }
    QList<ShiftCard *> shiftCards() const { return navigator->top()->findChildren<ShiftCard *>(); }
    QString chooserText() const
    {
        auto *text = navigator->top()->findChild<QLabel *>(u"shiftChoicesText"_s);
        return text ? text->text() : QString();
    }
};

} // namespace

// The shift receipts screen against the stand-in over loopback: the rows as
// they are shown, what the page shows without them, the shift chooser and
// the way back, and loads overtaken by a choice.
class ReceiptsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;
    QString m_shift;

    void openShift()
    {
        velktest::await(OfflineStore::instance().shift().open(u"u-owner"_s, 0));
        QVERIFY(OfflineStore::instance().shift().id());
        m_shift = *OfflineStore::instance().shift().id();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kReceiptsLocation);
        velktest::await(OfflineStore::instance().sync());
    }

    void cleanup()
    {
        CurrentLanguage::instance().setCode(u"ru"_s);
        settle();
        m_location.reset();
        m_shift.clear();
    }

    // Newest first; each row's number, local time, rounded amount with the
    // currency and its fiscal chip.
    void rows_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("fiscal"); // -1: no chip
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QString>("chip");
        QTest::newRow("newest: no time without createdAt, a status word of its own")
            << u"№ A-17"_s << u""_s << u"501 UZS"_s << int(ReceiptRowList::Fiscal::Other) << QRgb(0xFFAEAEB2)
            << u"ОФД: manual"_s;
        QTest::newRow("unreadable time, failed")
            << u"№ 16"_s << u""_s << u"1 UZS"_s << int(ReceiptRowList::Fiscal::Failed) << QRgb(0xFFFF453A)
            << u"ОФД: ошибка"_s;
        QTest::newRow("pending") << u"№ 15"_s << u"10:07"_s << u"0 UZS"_s
                                 << int(ReceiptRowList::Fiscal::Pending) << QRgb(0xFFFFD60A)
                                 << u"ОФД: в очереди"_s;
        QTest::newRow("sent") << u"№ 14"_s << u"10:07"_s << u"12 345 UZS"_s
                              << int(ReceiptRowList::Fiscal::Sent) << QRgb(0xFF30D158) << u"ОФД: отправлен"_s;
        QTest::newRow("oldest: no status, no chip")
            << u"№ 13"_s << u"23:59"_s << u"-3 UZS"_s << -1 << QRgb(0) << u""_s;
    }

    void rows()
    {
        QFETCH(QString, number);
        QFETCH(QString, time);
        QFETCH(QString, amount);
        QFETCH(int, fiscal);
        QFETCH(QRgb, colour);
        QFETCH(QString, chip);
        openShift();
        const QList<Json> serviceOrder{
            Json{{"id", "o13"}, {"number", 13}, {"createdAt", "2026-03-02T18:59:30.000Z"}, {"total", -250}},
            Json{{"id", "o14"},
                 {"number", 14},
                 {"createdAt", "2026-03-02T05:07:00.000Z"},
                 {"total", 1234500},
                 {"fiscalStatus", "sent"}},
            Json{{"id", "o15"},
                 {"number", 15.0},
                 {"createdAt", "2026-03-02T05:07:00Z"},
                 {"fiscalStatus", "pending"}},
            Json{{"id", "o16"},
                 {"number", 16},
                 {"createdAt", "вчера"},
                 {"total", 99.6},
                 {"fiscalStatus", "failed"}},
            Json{{"id", "o17"}, {"number", "A-17"}, {"total", 50050}, {"fiscalStatus", "manual"}},
        };
        m_service.script("GET", ordersPath(m_shift), {.body = listOf(serviceOrder)});
        ShownReceipts shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        const QStringList numbers = shown.numbers();
        QCOMPARE(numbers, (QStringList{u"№ A-17"_s, u"№ 16"_s, u"№ 15"_s, u"№ 14"_s, u"№ 13"_s}));
        const QModelIndex at = shown.screen->rowList()->index(int(numbers.indexOf(number)));
        QCOMPARE(at.data(ReceiptRowList::TimeRole).toString(), time);
        QCOMPARE(at.data(ReceiptRowList::AmountRole).toString(), amount);
        QCOMPARE(at.data(ReceiptRowList::FiscalRole).isValid() ? at.data(ReceiptRowList::FiscalRole).toInt()
                                                               : -1,
                 fiscal);
        QCOMPARE(at.data(ReceiptRowList::FiscalTextRole).toString(), chip);
        if (fiscal >= 0)
            QCOMPARE(ReceiptRowDelegate::fiscalColour(fiscal), colour);
    }

    // What the page shows when there are no rows to list.
    void page_data()
    {
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("showing");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("retry");
        QTest::newRow("no shift") << false << false << false << QByteArray() << u"message"_s
                                  << u"Смена не открыта"_s << false;
        QTest::newRow("no receipts yet") << true << false << false << QByteArray("[]") << u"message"_s
                                         << u"В этой смене пока нет оплаченных чеков"_s << false;
        QTest::newRow("unreachable, nothing cached")
            << true << false << true << QByteArray() << u"error"_s
            << u"Нет связи с сервером: чеки видны только онлайн"_s << true;
        QTest::newRow("not a list of receipts")
            << true << false << false << QByteArray(R"({"orders": 3})") << u"error"_s
            << u"Нет связи с сервером: чеки видны только онлайн"_s << true;
        QTest::newRow("unreachable, cached: the cached rows, silently")
            << true << true << true << QByteArray() << u"list"_s << u""_s << false;
    }

    void page()
    {
        QFETCH(bool, shift);
        QFETCH(bool, cached);
        QFETCH(bool, down);
        QFETCH(QByteArray, answer);
        QFETCH(QString, showing);
        QFETCH(QString, text);
        QFETCH(bool, retry);
        if (shift)
            openShift();
        if (cached)
            OfflineStore::instance().lists().patch(
                u"receipts."_s + m_shift, [](QList<Json>) { return QList<Json>{row("o1", 1, 100)}; });
        if (!answer.isEmpty())
            m_service.script("GET", ordersPath(m_shift), {.body = answer});
        m_service.setDown(down);
        ShownReceipts shown;
        QTRY_COMPARE(shown.screen->showing(), showing);
        if (showing == u"list") {
            QTRY_VERIFY(!OfflineStore::instance().lists().isRefreshing(u"receipts."_s + m_shift));
            QCOMPARE(shown.screen->showing(), showing);
            QCOMPARE(shown.numbers(), QStringList{u"№ 1"_s});
            return;
        }
        OfficeLoadError *panel = retry ? shown.screen->failurePanel() : shown.screen->messagePanel();
        QCOMPARE(panel->message(), text);
        QCOMPARE(panel->retryButton() != nullptr, retry);
        if (!retry)
            return;
        // The failure follows the language; its retry loads again.
        CurrentLanguage::instance().setCode(u"en"_s);
        QCOMPARE(panel->message(), u"No connection to the server, receipts are only available online"_s);
        m_service.setDown(false);
        m_service.clearScripts();
        m_service.script("GET", ordersPath(m_shift),
                         {.body = listOf({row("o1", 1, 100), row("o2", 2, 100)})});
        QTest::mouseClick(panel->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.numbers(), (QStringList{u"№ 2"_s, u"№ 1"_s}));
    }

    // The chooser lists the history in the service's order; a closed shift
    // tapped there is shown, back returns to the open one, back again closes.
    void chooseAndReturn()
    {
        openShift();
        m_service.script("GET", ordersPath(m_shift), {.body = listOf({row("o1", 1, 100)})});
        m_service.script("GET", ordersPath(u"s-old"_s), {.body = "[]"});
        const Json history = Json::array(
            {Json{{"id", m_shift.toStdString()}, {"openedAt", "2026-03-02T04:00:00.000Z"}, {"orderCount", 1}},
             Json{{"id", "s-old"},
                  {"openedAt", "2026-03-01T03:30:00.000Z"},
                  {"closedAt", "2026-03-01T17:05:00.000Z"},
                  {"orderCount", 0}}});
        m_service.script("GET", u"/api/shifts/history"_s,
                         {.body = QByteArray::fromStdString(history.dump())});
        ShownReceipts shown;
        QTRY_COMPARE(shown.numbers(), QStringList{u"№ 1"_s});

        QTest::mouseClick(shown.screen->historyButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.shiftCards().size(), 2);
        const QList<ShiftCard *> cards = shown.shiftCards();
        QCOMPARE(cards[0]->data().period, u"02.03.2026 09:00"_s);
        QCOMPARE(cards[0]->data().count, u"1 чек(ов)"_s);
        QCOMPARE(cards[0]->data().pill, u"Текущая"_s);
        QCOMPARE(cards[1]->data().period, u"01.03.2026 08:30 – 01.03.2026 22:05"_s);
        QCOMPARE(cards[1]->data().count, u"0 чек(ов)"_s);
        QCOMPARE(cards[1]->data().pill, u""_s);
        QTest::mouseClick(cards[1], Qt::LeftButton);
        QTRY_COMPARE(shown.screen->state().chosenShift(), std::optional<QString>(u"s-old"_s));
        QTRY_COMPARE(shown.screen->showing(), u"message"_s);
        QCOMPARE(shown.screen->messagePanel()->message(), u"В этой смене нет оплаченных чеков"_s);

        QTRY_COMPARE(shown.navigator->top(), shown.screen.data());
        QTest::mouseClick(shown.screen->backButton()->ink(), Qt::LeftButton);
        QCOMPARE(shown.screen->state().chosenShift(), std::nullopt);
        QTRY_COMPARE(shown.numbers(), QStringList{u"№ 1"_s});
        QCOMPARE(shown.navigator->top(), shown.screen.data());
        QTest::mouseClick(shown.screen->backButton()->ink(), Qt::LeftButton);
        QTRY_VERIFY(shown.navigator->top() != shown.screen.data());
    }

    void chooserWithoutShifts_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("text");
        QTest::newRow("no shifts yet") << false << u"Смен ещё не было"_s;
        QTest::newRow("unreachable") << true << u"Нет связи с сервером: чеки видны только онлайн"_s;
    }

    void chooserWithoutShifts()
    {
        QFETCH(bool, down);
        QFETCH(QString, text);
        openShift();
        m_service.script("GET", u"/api/shifts/history"_s, {.body = "[]"});
        ShownReceipts shown;
        QTRY_COMPARE(shown.screen->showing(), u"message"_s);
        m_service.setDown(down);
        QTest::mouseClick(shown.screen->historyButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.chooserText(), text);
        QVERIFY(shown.shiftCards().isEmpty());
    }

    // The open shift's list answers only after another shift was chosen and
    // shown: the late answer fills nothing.
    void lateLoadOfAnotherShift()
    {
        openShift();
        m_service.script("GET", ordersPath(m_shift), {.body = listOf({row("o1", 1, 100)}), .held = true});
        m_service.script("GET", ordersPath(u"s-old"_s), {.body = listOf({row("old", 7, 100)})});
        m_service.script("GET", u"/api/shifts/history"_s,
                         {.body = R"([{"id": "s-old", "openedAt": "2026-03-01T03:30:00.000Z",
                                      "closedAt": "2026-03-01T17:05:00.000Z", "orderCount": 1}])"});
        ShownReceipts shown;
        QTRY_COMPARE(m_service.count("GET", ordersPath(m_shift)), 1);
        QCOMPARE(shown.screen->showing(), u"loading"_s);
        QTest::mouseClick(shown.screen->historyButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.shiftCards().size(), 1);
        QTest::mouseClick(shown.shiftCards()[0], Qt::LeftButton);
        QTRY_COMPARE(shown.numbers(), QStringList{u"№ 7"_s});
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(!OfflineStore::instance().lists().isRefreshing(u"receipts."_s + m_shift));
        settle();
        QCOMPARE(shown.numbers(), QStringList{u"№ 7"_s});
    }
};

VELK_TEST(ReceiptsScreenTest)

#include "receipts_screen_test.moc"
