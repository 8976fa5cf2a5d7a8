#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/http/http.h"
#include "office/payment_method_list.h"
#include "standin.h"

#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;
using standin::StandIn;

namespace {

const QString kMethodsLocation = u"loc-center"_s;
const QString kMethodsPath = u"/api/pos/loc-center/payment-methods"_s;
const QString kMethodsNoConnection = u"Нет связи с сервером"_s;

// The role is owner throughout, so when access is refused the cause can only be the permission
// list.
RosterUser methodsUser(QStringList permissions)
{
    return {.id = u"u-owner"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

std::unique_ptr<PaymentMethodList> methodsOf(const RosterUser &user)
{
    return std::make_unique<PaymentMethodList>(
        ServiceClient(kMethodsLocation), user,
        PaymentMethodList::Texts{.noAccess = u"Нет доступа"_s, .noConnection = kMethodsNoConnection});
}

// The usual case: a user who holds the permission the list asks for.
std::unique_ptr<PaymentMethodList> methodsOf()
{
    return methodsOf(methodsUser({u"settings.manage"_s}));
}

QStringList labels(const PaymentMethodList &list)
{
    QStringList out;
    for (const Json &row : list.rows())
        out.append(PaymentMethodList::label(row));
    return out;
}

// Returns a copy of the row as it is now, so ask again after each action. The callers dereference
// the result at once, which is undefined for an empty optional: pass only ids that the list holds
// at that point.
std::optional<Json> rowOf(const PaymentMethodList &list, const QString &id)
{
    for (const Json &row : list.rows()) {
        if (PaymentMethodList::id(row) == id)
            return row;
    }
    return std::nullopt;
}

// The order the service starts with after a reset. moves() also uses it to tell rows where nothing
// should be sent.
const QStringList kSeedLabels{u"Наличные"_s, u"Карта"_s, u"Click"_s, u"Перевод"_s};

} // namespace

// The payment methods' row actions against the stand-in: each is one request
// whose answer replaces the row, with no reload.
class PaymentMethodListTest : public QObject
{
    Q_OBJECT

    InstalledStores m_stores;
    StandIn m_service;

private Q_SLOTS:
    void initTestCase()
    {
        // The service has to be listening before its base address is read. The address is set once
        // for the class, while the token is issued anew after each reset.
        QVERIFY(m_service.listen());
        velkHttp().identity().setBase(m_service.baseUrl());
    }

    void init()
    {
        m_service.reset();
        velkHttp().identity().setToken(m_service.issueToken(kMethodsLocation));
    }

    // The rows in till order with every key; an owner without the
    // permission sends nothing.
    void loads()
    {
        const auto list = methodsOf();
        velktest::await(list->load());
        QCOMPARE(labels(*list), kSeedLabels);
        QVERIFY(PaymentMethodList::isBuiltIn(*rowOf(*list, u"pm-cash"_s)));
        QVERIFY(!PaymentMethodList::isBuiltIn(*rowOf(*list, u"pm-transfer"_s)));
        QVERIFY(!PaymentMethodList::isShown(*rowOf(*list, u"pm-transfer"_s)));
        QVERIFY(!PaymentMethodList::canDelete(*rowOf(*list, u"pm-cash"_s)));
        QVERIFY(PaymentMethodList::canDelete(*rowOf(*list, u"pm-click"_s)));

        // Forgets the first list's requests, so that an empty log below proves the second list
        // sent nothing.
        m_service.clearLog();
        const auto without = methodsOf(methodsUser({u"menu.manage"_s}));
        velktest::await(without->load());
        QCOMPARE(without->error().value_or(QString()), u"Нет доступа"_s);
        QVERIFY(m_service.log().isEmpty());
    }

    // Hiding strikes the row from the service's answer; two quick taps on one
    // row send one request, while another row stays free.
    void toggles()
    {
        const auto list = methodsOf();
        velktest::await(list->load());
        m_service.script("POST", kMethodsPath, {.applyFirst = true, .held = true});
        // These calls are not awaited: their answers are held, so waiting for one here would block
        // the test before the later taps.
        list->toggleActive(u"pm-click"_s);
        list->toggleActive(u"pm-click"_s);
        list->toggleActive(u"pm-card"_s);
        // Three taps make two requests, one for pm-click and one for pm-card; the second tap on
        // pm-click is dropped while the first is under way.
        QTRY_COMPARE(m_service.count("POST", kMethodsPath), 2);
        QVERIFY(list->isToggling(u"pm-click"_s));
        // The row still counts as shown while its request is open: a toggle changes the list only
        // when the answer arrives, unlike a move, which shows at once.
        QVERIFY(PaymentMethodList::isShown(*rowOf(*list, u"pm-click"_s)));
        QCOMPARE(m_service.releaseHeld(), 2);
        QTRY_VERIFY(!list->isToggling(u"pm-click"_s) && !list->isToggling(u"pm-card"_s));
        QVERIFY(!PaymentMethodList::isShown(*rowOf(*list, u"pm-click"_s)));
        QVERIFY(!PaymentMethodList::isShown(*rowOf(*list, u"pm-card"_s)));
        // The single GET is the load at the start, so both rows were updated from the answers to
        // their own requests.
        QCOMPARE(m_service.count("GET", kMethodsPath), 1);
        // The script would hold the next answer too, and the awaited toggle below would then not
        // return.
        m_service.clearScripts();

        // And shown again from the service's answer.
        velktest::await(list->toggleActive(u"pm-click"_s));
        QVERIFY(PaymentMethodList::isShown(*rowOf(*list, u"pm-click"_s)));
    }

    void renames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("whileLoading");
        QTest::addColumn<bool>("sent");
        QTest::newRow("a new name, trimmed") << u"  Карта Humo "_s << false << true;
        QTest::newRow("blank") << u"   "_s << false << false;
        QTest::newRow("while a load runs") << u"Карта Humo"_s << true << false;
    }

    // A rename sends the trimmed label and closes on success; a blank one or
    // one during a load sends nothing and stays open.
    void renames()
    {
        QFETCH(QString, typed);
        QFETCH(bool, whileLoading);
        QFETCH(bool, sent);
        const auto list = methodsOf();
        velktest::await(list->load());
        list->openRename(u"pm-click"_s);
        QCOMPARE(list->renameText(), u"Click"_s);
        // Opening another row replaces the rename that was open, text included; only one row is
        // edited at a time.
        list->openRename(u"pm-card"_s);
        QCOMPARE(list->renameText(), u"Карта"_s);
        list->setRenameText(typed);
        if (whileLoading) {
            // Holds the second load open so that saveLabel() runs in the middle of it. The wait
            // for two GETs, the first load and this one, makes sure it has really begun.
            m_service.script("GET", kMethodsPath, {.held = true});
            list->load();
            QTRY_COMPARE(m_service.count("GET", kMethodsPath), 2);
        }
        velktest::await(list->saveLabel());
        QCOMPARE(m_service.count("POST", kMethodsPath), sent ? 1 : 0);
        if (sent) {
            QVERIFY(!list->editedId());
            QCOMPARE(PaymentMethodList::label(*rowOf(*list, u"pm-card"_s)), u"Карта Humo"_s);
        } else {
            QCOMPARE(list->editedId().value_or(QString()), u"pm-card"_s);
            // The text stays exactly as typed, blanks included; trimming applies to what is sent,
            // not to the field.
            QCOMPARE(list->renameText(), typed);
        }
        // Lets a held load finish, so the list is idle before it goes out of scope.
        m_service.releaseHeld();
        QTRY_VERIFY(!list->isBusy());
    }

    // A refused rename toasts and stays open with its text.
    void refusedRename()
    {
        const auto list = methodsOf();
        velktest::await(list->load());
        m_service.script("POST", kMethodsPath, {.status = 422, .body = R"({"error":"Такое имя уже есть"})"});
        // The spy must be connected before the save, since it records only signals emitted after
        // that.
        QSignalSpy toasts(list.get(), &PaymentMethodList::failed);
        list->openRename(u"pm-card"_s);
        list->setRenameText(u"Click"_s);
        velktest::await(list->saveLabel());
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.at(0).at(0).toString(), u"Такое имя уже есть"_s);
        QCOMPARE(list->editedId().value_or(QString()), u"pm-card"_s);
        QCOMPARE(list->renameText(), u"Click"_s);
        QVERIFY(!list->isBusy());
    }

    void moves_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("shown");
        // The step is added to the index: 2 and -1 swap Click with the card above it, giving cash,
        // Click, card, transfer.
        QTest::newRow("up") << 2 << -1 << QStringList{u"Наличные"_s, u"Click"_s, u"Карта"_s, u"Перевод"_s};
        QTest::newRow("down") << 0 << 1 << QStringList{u"Карта"_s, u"Наличные"_s, u"Click"_s, u"Перевод"_s};
        QTest::newRow("up from the first") << 0 << -1 << kSeedLabels;
        QTest::newRow("down from the last") << 3 << 1 << kSeedLabels;
    }

    // A move shows at once and posts the whole order; past an end nothing.
    void moves()
    {
        QFETCH(int, index);
        QFETCH(int, step);
        QFETCH(QStringList, shown);
        const auto list = methodsOf();
        velktest::await(list->load());
        m_service.script("POST", kMethodsPath, {.applyFirst = true, .held = true});
        list->move(index, step);
        // The answer is still held at this point, so the new order on screen cannot have come from
        // the service.
        QCOMPARE(labels(*list), shown);
        const bool moved = shown != kSeedLabels;
        QTRY_COMPARE(m_service.count("POST", kMethodsPath), moved ? 1 : 0);
        m_service.releaseHeld();
        m_service.clearScripts();
        // A second list starts without the first one's rows, so its order shows what the service
        // stored rather than what the first list displayed.
        const auto fresh = methodsOf();
        velktest::await(fresh->load());
        QCOMPARE(labels(*fresh), shown);
    }

    // A refused move toasts its text and the list returns to the service's
    // order.
    void refusedMove()
    {
        const auto list = methodsOf();
        velktest::await(list->load());
        m_service.script("POST", kMethodsPath, {.status = 409, .body = R"({"error":"Порядок изменён"})"});
        QSignalSpy toasts(list.get(), &PaymentMethodList::failed);
        // Moves the card below Click. The refusal has to undo a change the list has already made.
        velktest::await(list->move(1, 1));
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.at(0).at(0).toString(), u"Порядок изменён"_s);
        // The first GET is the initial load and the second is the reload that brings back the
        // service's order. Both checks keep polling because the reload may still be running when
        // move() returns.
        QTRY_COMPARE(m_service.count("GET", kMethodsPath), 2);
        QTRY_COMPARE(labels(*list), kSeedLabels);
    }

    // The bin deletes at the first tap; the service keeps cash, and so does
    // the list.
    void removes()
    {
        const auto list = methodsOf();
        velktest::await(list->load());
        velktest::await(list->remove(u"pm-transfer"_s));
        QCOMPARE(labels(*list), (QStringList{u"Наличные"_s, u"Карта"_s, u"Click"_s}));
        QSignalSpy toasts(list.get(), &PaymentMethodList::failed);
        // Cash cannot be deleted: the attempt emits failed once, and the three remaining rows stay
        // in place.
        velktest::await(list->remove(u"pm-cash"_s));
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(labels(*list), (QStringList{u"Наличные"_s, u"Карта"_s, u"Click"_s}));
        // Neither the deletion nor the refusal loads the list again. A refused move does, because
        // there the rows had already been changed.
        QCOMPARE(m_service.count("GET", kMethodsPath), 1);
    }
};

VELK_TEST(PaymentMethodListTest)
#include "payment_method_list_test.moc"
