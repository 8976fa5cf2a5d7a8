#include "started_location.h"
#include "test_main.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_status_chip.h"
#include "kit/office/office_table_rows.h"
#include "kit/press_ink.h"
#include "kit/toast_host.h"
#include "office/ui/transfer_accept_dialog.h"
#include "office/ui/transfer_detail_screen.h"
#include "platform/clock.h"
#include "standin.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace velk::platform;
using namespace velktest;
using namespace Qt::StringLiterals;

namespace {

// Comparing text lets QCOMPARE print both sides on a mismatch. It is also stricter than comparing
// values: 250 and 250.0 are equal as JSON numbers but dump differently, so a whole quantity has to
// be sent without a fraction.
QString dumpedPatch(const Json &value)
{
    return QString::fromStdString(value.dump());
}

const QString kDetailHere = u"loc-center"_s;
const QString kTransferPath = u"/api/pos/loc-center/transfers"_s;

// The id is the userId expected in the PATCH bodies, for cancelling as well as for accepting.
RosterUser receiver()
{
    return {.id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = {u"stock.manage"_s}};
}

// The state is checked before the click, so a missing, hidden or inactive button fails here and
// not in some later wait.
void tapTransferBar(BarButton *button)
{
    QVERIFY(button && button->isVisible() && button->isActive());
    QTest::mouseClick(button->ink(), Qt::LeftButton);
}

// The page opened over a page of its own as the list opens it; what open()
// answered once the page is left.
struct ShownTransfer
{
    // Empty while the page is still open, which keeps "not left yet" apart from "left without a
    // change".
    struct Outcome
    {
        std::optional<bool> changed;
    };
    // Shared with the waiting coroutine, which may end after this struct is gone and must still
    // have somewhere to write.
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
    QWidget window;
    Navigator *navigator = nullptr;
    QPointer<TransferDetailScreen> page;

    // The page is read from the top of the navigator right after open() is called, so open() has
    // to push it before it first suspends. Pass false for waitForDocument when the answer is held
    // back: the page cannot reach "document" then, and the wait would run into its timeout.
    explicit ShownTransfer(const QString &id, bool waitForDocument = true)
    {
        window.resize(1024, 760);
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        auto *base = new QWidget;
        navigator->push(base);
        waitForEnd(TransferDetailScreen::open(base, ServiceClient(kDetailHere), receiver(), id), outcome);
        page = qobject_cast<TransferDetailScreen *>(navigator->top());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(page);
        if (waitForDocument)
            QTRY_COMPARE(page->showing(), u"document"_s);
    }
    // Static, with its parameters taken by value: they live in the coroutine's own frame, so
    // nothing in it refers to a ShownTransfer that may already be destroyed.
    static QCoro::Task<> waitForEnd(QCoro::Task<bool> open, std::shared_ptr<Outcome> into)
    {
        into->changed = co_await std::move(open);
    }
    // Reads the page's current copy of the transfer, so it can be polled for a change. A missing
    // status gives an empty string instead of an exception.
    QString status() const
    {
        return QString::fromStdString(page->transfer()->value("status", std::string()));
    }
    // Lists cancel before accept. Visibility is taken relative to the page, so it does not depend
    // on whether the window itself is on screen.
    QStringList offered() const
    {
        QStringList shown;
        for (BarButton *button : {page->cancelButton(), page->acceptButton()}) {
            if (button->isVisibleTo(page))
                shown.append(button->label());
        }
        return shown;
    }
    QString chip() const { return page->findChild<OfficeStatusChip *>(u"transferStatus"_s)->label(); }
    // Hidden labels would be collected too, so a fact that is not known must have no label at all.
    // The expected lists also fix the order.
    QStringList headLines() const
    {
        QStringList texts;
        for (QLabel *label : page->findChild<QWidget *>(u"transferHead"_s)->findChildren<QLabel *>())
            texts.append(label->text());
        return texts;
    }
    TransferAcceptDialog *dialog() const { return navigator->top()->findChild<TransferAcceptDialog *>(); }
    // Gives the first match in the top route, or null. The same text may stand on a dialog and on
    // the question above it; the one on top is meant.
    KitButton *topButton(const QString &text) const
    {
        for (KitButton *button : navigator->top()->findChildren<KitButton *>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }
    // Leaving the page is what lets open() finish and fills the outcome.
    void back() { QTest::mouseClick(page->backButton()->ink(), Qt::LeftButton); }
};

} // namespace

// A transfer's page, its acceptance and its cancellation against the
// stand-in over loopback.
class TransferDetailScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    int patches() const { return m_service.count("PATCH", kTransferPath); }
    // Walks a copy of the log from its end, so after several attempts it gives the newest body.
    // With no PATCH logged it gives a null value.
    Json lastPatch() const
    {
        const QList<standin::Request> log = m_service.log();
        for (qsizetype i = log.size() - 1; i >= 0; --i) {
            if (log[i].method == "PATCH")
                return log[i].json();
        }
        return Json();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kDetailHere);
    }
    void cleanup()
    {
        m_location.reset();
        settle();
    }

    // The source may cancel, the destination accept, and only while sent.
    void buttonsBySideAndStatus_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("chip");
        // The chip depends on the side as well as on the status: a transfer on its way reads "Ждёт
        // приёмки" at its destination and "В пути" at its source, as the next row shows.
        QTest::newRow("sent here") << u"tr-5"_s << QStringList{u"Принять"_s} << u"Ждёт приёмки"_s;
        QTest::newRow("sent from here") << u"tr-20"_s << QStringList{u"Отменить"_s} << u"В пути"_s;
        QTest::newRow("received") << u"tr-3"_s << QStringList() << u"Принято"_s;
        QTest::newRow("cancelled") << u"tr-4"_s << QStringList() << u"Отменено"_s;
    }
    void buttonsBySideAndStatus()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, offered);
        QFETCH(QString, chip);
        ShownTransfer shown(id);
        QCOMPARE(shown.offered(), offered);
        QCOMPARE(shown.chip(), chip);
    }

    // Without a status it reads as sent, at the destination awaiting
    // acceptance, but nothing can be done with it.
    void missingStatusOffersNothing()
    {
        // The transfer goes to kDetailHere, so with a status of sent the accept button would be
        // expected here.
        m_service.script("GET", kTransferPath,
                         {.body = R"({"transfer":{"id":"x","number":8,"fromLocationId":"loc-park",)"
                                  R"("toLocationId":"loc-center","lines":[]}})"});
        ShownTransfer shown(u"x"_s);
        QCOMPARE(shown.chip(), u"Ждёт приёмки"_s);
        QCOMPARE(shown.offered(), QStringList());
    }

    // The title names the transfer once it has loaded.
    void titleFollowsTheLoad()
    {
        m_service.script("GET", kTransferPath, {.times = 1, .applyFirst = true, .held = true});
        ShownTransfer shown(u"tr-9"_s, false);
        QTRY_COMPARE(m_service.count("GET", kTransferPath), 1);
        QCOMPARE(shown.page->appBar()->title(), u"Перемещения"_s);
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_COMPARE(shown.page->appBar()->title(), u"Перемещение №9"_s);
    }

    // Who did what and when, each only when known; the received column
    // once a line has it, green where all came, red where not.
    void documentHeadAndColumns_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("head");
        QTest::addColumn<int>("columns");
        // The last head line is the transfer's note, shown without a caption. The third column is
        // the received quantity, which the cancelled transfer below does not have.
        QTest::newRow("received short")
            << u"tr-3"_s
            << QStringList{u"Отправлено: 02.03.2026 12:15"_s, u"Отправил: Тимур Юсупов"_s,
                           u"Принято: 02.03.2026 16:40"_s, u"Принял: Азиза Каримова"_s,
                           u"Недостача сахара: порван мешок"_s}
            << 3;
        QTest::newRow("cancelled") << u"tr-4"_s
                                   << QStringList{u"Отправлено: 03.03.2026 13:00"_s,
                                                  u"Отправил: Азиза Каримова"_s,
                                                  u"Отменено: 03.03.2026 14:30"_s,
                                                  u"Отменил: Азиза Каримова"_s}
                                   << 2;
    }
    void documentHeadAndColumns()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, head);
        QFETCH(int, columns);
        ShownTransfer shown(id);
        QCOMPARE(shown.headLines(), head);
        const QList<OfficeTableRow> &rows = shown.page->linesPanel()->rows()->all();
        QCOMPARE(rows[0].cells.size(), columns);
        if (columns == 3) {
            QCOMPARE(rows[0].cells[2].text, u"10 kg"_s);
            // Colours are keyed by column, so 2 is the received cell. The first row arrived in
            // full with 10 kg and is green; the second had 5 kg sent and 4.5 kg received, so it is
            // red.
            QCOMPARE(rows[0].options.colors.value(2), QRgb(0xFF30D158));
            QCOMPARE(rows[1].cells[1].text, u"5 kg"_s);
            QCOMPARE(rows[1].cells[2].text, u"4.5 kg"_s);
            QCOMPARE(rows[1].options.colors.value(2), QRgb(0xFFFF453A));
        }
    }

    // Accepted with less than was sent: the shortage toast, the transfer
    // received, and the page answers true when left.
    void acceptWithShortage()
    {
        ShownTransfer shown(u"tr-9"_s);
        tapTransferBar(shown.page->acceptButton());
        TransferAcceptDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shown.dialog()) != nullptr);
        // The field starts with the quantity sent. Replacing 6 with 4.5 leaves 6 - 4.5 = 1.5, the
        // shortage named in the toast; without selectAll() the typed text would be added to the 6.
        QCOMPARE(dialog->receivedEdit(0)->text(), u"6"_s);
        dialog->receivedEdit(0)->selectAll();
        typeText(dialog->receivedEdit(0), u"4.5"_s);
        dialog->saveButton()->click();
        QTRY_COMPARE(shownToastText(shown.page), u"Принято. Недостача 1.5 списана на точке-отправителе"_s);
        QTRY_COMPARE(shown.status(), u"received"_s);
        QCOMPARE(dumpedPatch(lastPatch()),
                 dumpedPatch(json::parse(R"({"userId":"u-owner","id":"tr-9","action":"receive",)"
                                         R"("lines":[{"id":"tl-9-1","receivedQuantity":4.5}]})")));
        QCOMPARE(shown.offered(), QStringList());
        QCOMPARE(shown.page->linesPanel()->rows()->all()[0].cells.size(), 3);
        // The page may still be busy after the status has changed, so the tap on back waits for
        // that to end.
        QTRY_VERIFY(!shown.page->isBusy());
        shown.back();
        QTRY_COMPARE(shown.outcome->changed, std::optional<bool>(true));
    }

    // The toast follows the answer's shortage.
    void toastByShortage_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("toast");
        QTest::newRow("shortage") << R"({"shortage":2.5})"_ba
                                  << u"Принято. Недостача 2.5 списана на точке-отправителе"_s;
        QTest::newRow("none") << R"({"shortage":0})"_ba << u"Перемещение принято"_s;
        QTest::newRow("absent") << "{}"_ba << u"Перемещение принято"_s;
    }
    void toastByShortage()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, toast);
        // The scripted answer decides the toast, not the fields: they are saved unchanged, so
        // nothing is short by the dialog's own numbers, yet an answer of 2.5 has to be shown as
        // 2.5.
        m_service.script("PATCH", kTransferPath, {.body = answer, .times = 1});
        ShownTransfer shown(u"tr-5"_s);
        tapTransferBar(shown.page->acceptButton());
        TransferAcceptDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shown.dialog()) != nullptr);
        dialog->saveButton()->click();
        QTRY_COMPARE(shownToastText(shown.page), toast);
        // Unchanged, every line goes back as it was sent.
        QCOMPARE(dumpedPatch(lastPatch()["lines"]),
                 dumpedPatch(json::parse(R"([{"id":"tl-5-1","receivedQuantity":12.5},)"
                                         R"({"id":"tl-5-2","receivedQuantity":250}])")));
    }

    // What the fields take: 0, more than was sent; an empty field keeps the
    // dialog open with its error and sends nothing.
    void acceptFields_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("sent"); // none: refused in the dialog
        // Zero is a real quantity and is sent, unlike an empty field. The row with 0.0004 makes
        // sure that small amounts are not rounded away.
        QTest::newRow("nothing arrived") << u"0"_s << "0"_ba;
        QTest::newRow("more than sent") << u"12"_s << "12"_ba;
        QTest::newRow("an exact small quantity") << u"0.0004"_s << "0.0004"_ba;
        QTest::newRow("empty") << u""_s << QByteArray();
        QTest::newRow("a lone point") << u"."_s << QByteArray();
    }
    void acceptFields()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, sent);
        ShownTransfer shown(u"tr-9"_s);
        tapTransferBar(shown.page->acceptButton());
        TransferAcceptDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shown.dialog()) != nullptr);
        QLineEdit *field = dialog->receivedEdit(0);
        field->selectAll();
        // Clears the field explicitly, because the "empty" row types nothing and the prefilled
        // quantity would otherwise stay and be accepted.
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, typed);
        dialog->saveButton()->click();
        if (sent.isEmpty()) {
            QTRY_VERIFY(dialog->errorLabel()->isVisibleTo(dialog));
            QCOMPARE(dialog->errorLabel()->text(),
                     u"Укажите количество в каждой строке (0, если не пришло)"_s);
            // A request sent by mistake would arrive late, so the count is read after settling;
            // straight after the click, zero would prove little.
            settle();
            QCOMPARE(patches(), 0);
            QVERIFY(shown.dialog());
            return;
        }
        QTRY_COMPARE(shown.status(), u"received"_s);
        QCOMPARE(dumpedPatch(lastPatch()["lines"][0]["receivedQuantity"]),
                 dumpedPatch(json::parse(sent.toStdString())));
    }

    // A refusal or a failure leaves the dialog open with what was typed.
    void failedAcceptKeepsTheDialog_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        // Both rows get the same body. With 409 its error text becomes the toast; with 502 the
        // text is ignored and the connection message is shown.
        QTest::newRow("refused") << 409 << u"Перемещение уже не в пути"_s;
        QTest::newRow("server failure") << 502 << u"Нет связи с сервером"_s;
    }
    void failedAcceptKeepsTheDialog()
    {
        QFETCH(int, status);
        QFETCH(QString, toast);
        m_service.script("PATCH", kTransferPath,
                         {.status = status, .body = R"({"error":"Перемещение уже не в пути"})", .times = 1});
        ShownTransfer shown(u"tr-9"_s);
        tapTransferBar(shown.page->acceptButton());
        TransferAcceptDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shown.dialog()) != nullptr);
        // Turns null if the dialog is deleted, which the raw pointer could not tell.
        QPointer<TransferAcceptDialog> live(dialog);
        dialog->receivedEdit(0)->selectAll();
        typeText(dialog->receivedEdit(0), u"5"_s);
        dialog->saveButton()->click();
        QTRY_COMPARE(shownToastText(shown.page), toast);
        QTRY_VERIFY(!dialog->isBusy());
        QVERIFY(live);
        QCOMPARE(dialog->receivedEdit(0)->text(), u"5"_s);
        QVERIFY(dialog->saveButton()->isEnabled());
        QVERIFY(!shown.page->isBusy());
        QCOMPARE(shown.status(), u"sent"_s);
        // Saving again without retyping shows that the dialog is still usable after the failure.
        dialog->saveButton()->click();
        QTRY_COMPARE(shown.status(), u"received"_s);
    }

    // Leaving an edited dialog asks first; an untouched one closes at once.
    void closingTheDialog_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("untouched") << false;
        QTest::newRow("edited") << true;
    }
    void closingTheDialog()
    {
        QFETCH(bool, edited);
        ShownTransfer shown(u"tr-9"_s);
        // Taken before the dialog opens. The dialog adds one route and the question over it
        // another, hence depth + 2 when edited, while an untouched dialog leads back to depth.
        const int depth = shown.navigator->depth();
        tapTransferBar(shown.page->acceptButton());
        TransferAcceptDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shown.dialog()) != nullptr);
        if (edited) {
            dialog->receivedEdit(0)->selectAll();
            typeText(dialog->receivedEdit(0), u"1"_s);
        }
        shown.topButton(u"Отмена"_s)->click();
        if (edited)
            QTRY_COMPARE(shown.navigator->depth(), depth + 2); // the unsaved-changes question
        else
            QTRY_COMPARE(shown.navigator->depth(), depth);
        settle();
        QCOMPARE(patches(), 0);
        QCOMPARE(shown.status(), u"sent"_s);
    }

    // Cancelling asks first; confirmed, the transfer is cancelled without a toast.
    void cancelAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("Отмена") << false;
    }
    void cancelAsksFirst()
    {
        QFETCH(bool, confirm);
        ShownTransfer shown(u"tr-20"_s);
        const int depth = shown.navigator->depth();
        tapTransferBar(shown.page->cancelButton());
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        QVERIFY(shown.navigator->top()->findChild<QLabel *>() != nullptr);
        // The two texts are close: "Отменить" confirms the cancellation of the transfer, "Отмена"
        // dismisses the question. Either way the question closes and the depth returns to its
        // start.
        shown.topButton(confirm ? u"Отменить"_s : u"Отмена"_s)->click();
        QTRY_COMPARE(shown.navigator->depth(), depth);
        if (confirm) {
            QTRY_COMPARE(shown.status(), u"cancelled"_s);
            QCOMPARE(dumpedPatch(lastPatch()),
                     dumpedPatch(json::parse(R"({"userId":"u-owner","id":"tr-20","action":"cancel"})")));
            QCOMPARE(shown.offered(), QStringList());
            QCOMPARE(shownToastText(shown.page), QString());
        } else {
            settle();
            QCOMPARE(patches(), 0);
        }
        QTRY_VERIFY(!shown.page->isBusy());
        shown.back();
        // The page answers true after a cancellation and false when the question was declined, so
        // the expected value is confirm itself.
        QTRY_COMPARE(shown.outcome->changed, std::optional<bool>(confirm));
    }
};

VELK_TEST(TransferDetailScreenTest)

#include "transfer_detail_screen_test.moc"
