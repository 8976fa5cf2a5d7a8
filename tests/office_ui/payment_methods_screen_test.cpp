#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/clamped_text.h"
#include "kit/kit_button.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_load_error.h"
#include "office/payment_method_list.h"
#include "office/ui/payment_method_row.h"
#include "office/ui/payment_methods_screen.h"
#include "standin.h"

#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kPaymentLocation = u"loc-center"_s;
const QString kPaymentPath = u"/api/pos/loc-center/payment-methods"_s;

RosterUser paymentManager(QStringList permissions)
{
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser paymentManager()
{
    return paymentManager({u"settings.manage"_s});
}

struct ShownPaymentMethods : velktest::ShownPage<PaymentMethodsScreen>
{
    explicit ShownPaymentMethods(RosterUser user, int width = 800)
        : ShownPage(new PaymentMethodsScreen(ServiceClient(kPaymentLocation), std::move(user)),
                    QSize(width, 700))
    {}
    template <typename T> T *part(const QString &name) const { return page->findChild<T *>(name); }
    QAbstractButton *button(const QString &name) const { return part<QAbstractButton>(name); }
    PaymentMethodRow *row(const QString &id) const
    {
        return part<PaymentMethodRow>(u"paymentMethod-"_s + id);
    }
};

} // namespace

// The payment methods' page over the stand-in: what each row offers and
// how it follows the service's answers. The row logic itself is tested
// without widgets (PaymentMethodListTest).
class PaymentMethodsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    QList<standin::Request> sent(const QByteArray &method) const
    {
        return m_service.logFor(method, kPaymentPath);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kPaymentLocation);
    }
    void cleanup() { m_location.reset(); }

    void withoutThePermission()
    {
        ShownPaymentMethods shown(paymentManager({u"menu.manage"_s}));
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        auto *panel = shown.part<OfficeLoadError>(u"paymentMethodsError"_s);
        QCOMPARE(panel->message(), u"У вашей роли нет доступа к настройкам"_s);
        QVERIFY(!panel->retryButton());
        QCOMPARE(sent("GET").size(), 0);
    }

    // A failed load is the no-connection text, and may be tried again.
    void failedLoad()
    {
        m_service.script("GET", kPaymentPath, {.status = 403, .body = R"({"error":"Доступ закрыт"})"});
        ShownPaymentMethods shown(paymentManager());
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        auto *panel = shown.part<OfficeLoadError>(u"paymentMethodsError"_s);
        QCOMPARE(panel->message(), u"Нет связи с сервером"_s);
        QVERIFY(panel->retryButton());
    }

    // The arrows stop at the ends, cash has an empty slot for its bin, a
    // built-in method says so and a hidden one is struck through and offers
    // to be shown.
    void rowsOffer()
    {
        ShownPaymentMethods shown(paymentManager());
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        QCOMPARE(shown.page->rowViews().size(), 4);
        QVERIFY(!shown.button(u"paymentMethodUp-pm-cash"_s)->isEnabled());
        QVERIFY(shown.button(u"paymentMethodDown-pm-cash"_s)->isEnabled());
        QVERIFY(shown.button(u"paymentMethodUp-pm-transfer"_s)->isEnabled());
        QVERIFY(!shown.button(u"paymentMethodDown-pm-transfer"_s)->isEnabled());
        QVERIFY(!shown.button(u"paymentMethodDelete-pm-cash"_s));
        QVERIFY(shown.button(u"paymentMethodDelete-pm-card"_s));
        QCOMPARE(shown.button(u"paymentMethodToggle-pm-card"_s)->text(), u"Скрыть"_s);
        QCOMPARE(shown.button(u"paymentMethodToggle-pm-transfer"_s)->text(), u"Показать"_s);
        QVERIFY(shown.part<ClampedText>(u"paymentMethodLabel-pm-transfer"_s)->font().strikeOut());
        QVERIFY(!shown.part<ClampedText>(u"paymentMethodLabel-pm-card"_s)->font().strikeOut());
        QVERIFY(shown.row(u"pm-click"_s)->findChild<QLabel *>()); // "встроенный"
        QVERIFY(!shown.row(u"pm-transfer"_s)->findChild<QLabel *>());

        // One row left: both its arrows are off.
        for (const QString &id : {u"pm-card"_s, u"pm-click"_s, u"pm-transfer"_s})
            shown.button(u"paymentMethodDelete-"_s + id)->click();
        QTRY_COMPARE(shown.page->rowViews().size(), 1);
        QVERIFY(!shown.button(u"paymentMethodUp-pm-cash"_s)->isEnabled());
        QVERIFY(!shown.button(u"paymentMethodDown-pm-cash"_s)->isEnabled());
    }

    void oneLineFrom480_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("phone") << 360 << false;
        QTest::newRow("tablet") << 800 << true;
    }

    void oneLineFrom480()
    {
        QFETCH(int, width);
        QFETCH(bool, oneLine);
        ShownPaymentMethods shown(paymentManager(), width);
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        QTRY_COMPARE(shown.row(u"pm-card"_s)->isOneLine(), oneLine);
        PaymentMethodRow *row = shown.row(u"pm-card"_s);
        const ClampedText *label = shown.part<ClampedText>(u"paymentMethodLabel-pm-card"_s);
        // The row lays itself out again after it chose its form.
        QTRY_COMPARE(label->geometry().bottom() < row->toggleButton()->geometry().top(), !oneLine);
    }

    // Hiding takes the row from the answer: struck through, "Показать";
    // while its own request runs the button takes no second tap.
    void hidingFollowsTheAnswer()
    {
        ShownPaymentMethods shown(paymentManager());
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        QAbstractButton *toggle = shown.button(u"paymentMethodToggle-pm-click"_s);
        toggle->click();
        QVERIFY(!shown.button(u"paymentMethodToggle-pm-click"_s)->isEnabled());
        QTRY_COMPARE(shown.button(u"paymentMethodToggle-pm-click"_s)->text(), u"Показать"_s);
        QVERIFY(shown.button(u"paymentMethodToggle-pm-click"_s)->isEnabled());
        QVERIFY(shown.part<ClampedText>(u"paymentMethodLabel-pm-click"_s)->font().strikeOut());
        QCOMPARE(sent("POST").size(), 1);
    }

    // The rename through its row: a blank text sends nothing and stays open,
    // the check saves the trimmed text and closes it; the close ends it with
    // no request.
    void renameInTheRow()
    {
        ShownPaymentMethods shown(paymentManager());
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        shown.button(u"paymentMethodEdit-pm-card"_s)->click();
        QTRY_VERIFY(shown.part<QLineEdit>(u"paymentMethodRename"_s));
        auto *field = shown.part<QLineEdit>(u"paymentMethodRename"_s);
        QCOMPARE(field->text(), u"Карта"_s);
        QTRY_VERIFY(field->hasFocus());

        field->clear();
        typeText(field, u"   "_s);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(shown.part<QLineEdit>(u"paymentMethodRename"_s));
        QCOMPARE(sent("POST").size(), 0);

        field->clear();
        typeText(field, u" Терминал "_s);
        shown.button(u"paymentMethodRenameSave"_s)->click();
        QTRY_VERIFY(!shown.part<QLineEdit>(u"paymentMethodRename"_s));
        QCOMPARE(shown.part<ClampedText>(u"paymentMethodLabel-pm-card"_s)->text(), u"Терминал"_s);
        QCOMPARE(sent("POST").size(), 1);

        shown.button(u"paymentMethodEdit-pm-click"_s)->click();
        QTRY_VERIFY(shown.part<QLineEdit>(u"paymentMethodRename"_s));
        shown.button(u"paymentMethodRenameClose"_s)->click();
        QTRY_VERIFY(!shown.part<QLineEdit>(u"paymentMethodRename"_s));
        QCOMPARE(sent("POST").size(), 1);
    }

    // A refused move toasts the service's text; the list comes back in the
    // service's order.
    void refusedMoveToasts()
    {
        m_service.script("POST", kPaymentPath, {.status = 400, .body = R"({"error":"Порядок занят"})"});
        ShownPaymentMethods shown(paymentManager());
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        shown.button(u"paymentMethodDown-pm-cash"_s)->click();
        QTRY_COMPARE(velktest::shownToastText(shown.navigator), u"Порядок занят"_s);
        QTRY_COMPARE(shown.page->rowViews().first()->objectName(), u"paymentMethod-pm-cash"_s);
    }

    void leaving_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("renamed"); // the card's rename; null: none open
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QStringList>("sentLabels"); // after choosing save
        QTest::addColumn<bool>("leaves");
        QTest::newRow("add line opened and closed")
            << false << QString() << QString() << false << QStringList() << true;
        QTest::newRow("only spaces typed") << true << u"   "_s << QString() << false << QStringList() << true;
        QTest::newRow("rename as the label")
            << false << QString() << u" Карта "_s << false << QStringList() << true;
        QTest::newRow("rename emptied") << false << QString() << u""_s << true << QStringList() << false;
        QTest::newRow("a name and a rename") << true << u" Payme "_s << u"Терминал"_s << true
                                             << QStringList{u"Payme"_s, u"Терминал"_s} << true;
    }

    // What counts as typed and unsent when the page is left, and what save
    // sends then: the add first, the rename second; the page goes only when
    // nothing is left unsent.
    void leaving()
    {
        QFETCH(bool, adding);
        QFETCH(QString, typed);
        QFETCH(QString, renamed);
        QFETCH(bool, asks);
        QFETCH(QStringList, sentLabels);
        QFETCH(bool, leaves);
        ShownPaymentMethods shown(paymentManager());
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        tapControl(shown.page->addButton());
        QTRY_VERIFY(shown.page->addLine()->isVisible());
        QVERIFY(!shown.page->addButton()->isVisible());
        if (adding)
            typeText(shown.page->newNameField(), typed);
        else
            shown.button(u"paymentMethodsCloseNew"_s)->click();
        if (!renamed.isNull()) {
            shown.button(u"paymentMethodEdit-pm-card"_s)->click();
            QTRY_VERIFY(shown.part<QLineEdit>(u"paymentMethodRename"_s));
            auto *field = shown.part<QLineEdit>(u"paymentMethodRename"_s);
            // Erased as a user erases it: the page hears only edits.
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Backspace);
            typeText(field, renamed);
        }
        if (adding && typed.trimmed().isEmpty()) {
            // "Сохранить" sends nothing for a blank name either.
            shown.page->saveNewButton()->click();
            settle();
            QCOMPARE(sent("POST").size(), 0);
        }
        shown.navigator->maybePop();
        if (!asks) {
            QTRY_VERIFY(!shown.page);
            QCOMPARE(sent("POST").size(), 0);
            return;
        }
        QTRY_VERIFY(shown.onTop<QAbstractButton>());
        auto *save = shown.navigator->top()->findChild<QAbstractButton *>(u"unsavedSave"_s);
        QVERIFY(save);
        save->click();
        QTRY_COMPARE(sent("POST").size(), sentLabels.size());
        for (qsizetype i = 0; i < sentLabels.size(); ++i)
            QCOMPARE(sent("POST")[i].json().value("label", std::string()), sentLabels[i].toStdString());
        if (leaves) {
            QTRY_VERIFY(!shown.page);
            return;
        }
        settle();
        QVERIFY(shown.page);
        QVERIFY(shown.part<QLineEdit>(u"paymentMethodRename"_s));
    }

    // While a request runs the question offers only to stay or to leave.
    void leavingWhileBusy()
    {
        m_service.script("POST", kPaymentPath, {.hang = true});
        ShownPaymentMethods shown(paymentManager());
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        tapControl(shown.page->addButton());
        typeText(shown.page->newNameField(), u"Payme"_s);
        shown.page->saveNewButton()->click();
        QTRY_VERIFY(!shown.page->saveNewButton()->isEnabled());
        shown.navigator->maybePop();
        QTRY_VERIFY(shown.navigator->top()->findChild<QAbstractButton *>(u"unsavedStay"_s));
        QVERIFY(shown.navigator->top()->findChild<QAbstractButton *>(u"unsavedLeave"_s));
        QVERIFY(!shown.navigator->top()->findChild<QAbstractButton *>(u"unsavedSave"_s));
    }

    void adding_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("taken") << 200;
        QTest::newRow("refused") << 400;
    }

    // Enter sends the trimmed name: the new method lands last and the line
    // closes empty; a refusal toasts and keeps the line with its text.
    void adding()
    {
        QFETCH(int, status);
        if (status != 200)
            m_service.script("POST", kPaymentPath, {.status = status, .body = R"({"error":"Нельзя"})"});
        ShownPaymentMethods shown(paymentManager());
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        tapControl(shown.page->addButton());
        QTRY_VERIFY(shown.page->newNameField()->hasFocus());
        typeText(shown.page->newNameField(), u" Payme "_s);
        QTest::keyClick(shown.page->newNameField(), Qt::Key_Return);
        QTRY_COMPARE(sent("POST").size(), 1);
        QCOMPARE(sent("POST")[0].json().value("label", std::string()), std::string("Payme"));
        if (status != 200) {
            QTRY_COMPARE(velktest::shownToastText(shown.navigator), u"Нельзя"_s);
            QVERIFY(shown.page->addLine()->isVisible());
            QCOMPARE(shown.page->newNameField()->text(), u" Payme "_s);
            QCOMPARE(shown.page->rowViews().size(), 4);
            return;
        }
        QTRY_COMPARE(shown.page->rowViews().size(), 5);
        const QString last = PaymentMethodList::id(shown.page->rowViews().last()->shown().row);
        QCOMPARE(shown.part<ClampedText>(u"paymentMethodLabel-"_s + last)->text(), u"Payme"_s);
        QVERIFY(!shown.page->addLine()->isVisible());
        QVERIFY(shown.page->newNameField()->text().isEmpty());
        QVERIFY(shown.page->addButton()->isVisible());
    }
};

VELK_TEST(PaymentMethodsScreenTest)

#include "payment_methods_screen_test.moc"
