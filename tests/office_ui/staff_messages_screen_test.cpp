#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_form_page.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_refresh_action.h"
#include "kit/office/office_search_field.h"
#include "kit/press_ink.h"
#include "kit/theme.h"
#include "office/staff_message_list.h"
#include "office/ui/message_compose_page.h"
#include "office/ui/messages_screen.h"
#include "office/ui/staff_messages_screen.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/till_messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace velk::sync;
using namespace Qt::StringLiterals;

namespace {

const QString kStaffLocation = u"loc-center"_s;
const QString kOfficePath = u"/api/pos/loc-center/messages/office"_s;

RosterUser staffUser(QString role, QStringList permissions)
{
    return {.id = u"u-owner"_s,
            .name = u"Азиза Каримова"_s,
            .role = std::move(role),
            .permissions = std::move(permissions)};
}

QString subOf(QWidget *row)
{
    return row->findChild<QLabel *>(u"staffMessageSub"_s)->text();
}

} // namespace

// The manager's messages to the tills over the stand-in: the list with its
// readers, a message opened and deleted, a new one written, and what the
// tills see of both.
class StaffMessagesScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Held by pointer so that init() can build it anew for each test and cleanup() can end it
    // while m_service still exists.
    std::unique_ptr<StartedLocation> m_location;

    struct Shown : velktest::ShownPage<StaffMessagesScreen>
    {
        explicit Shown(RosterUser user)
            : ShownPage(new StaffMessagesScreen(ServiceClient(kStaffLocation), std::move(user)))
        {}
        MessageComposePage *compose() const { return onTop<MessageComposePage>(); }
        // Null while the top page is not a form, so use it after compose() has been waited for.
        // The save button belongs to this form, the text fields to the compose page.
        OfficeFormPage *form() const { return qobject_cast<OfficeFormPage *>(navigator->top()); }
    };

    // The answer of the list, as the service would give it.
    void answerList(const standin::Json &answer)
    {
        m_service.script("GET", kOfficePath, {.body = QByteArray::fromStdString(answer.dump())});
    }

    // Writes a message on the open compose page and sends it.
    static void write(Shown &shown, const QString &title, const QString &body)
    {
        // Fills the two fields and leaves send() to the caller, which lets a test look at the save
        // button in between. A failed wait returns from this helper alone; the calling test
        // carries on with the failure recorded.
        QTRY_VERIFY(shown.compose());
        shown.compose()->titleEdit()->setText(title);
        shown.compose()->bodyEdit()->setPlainText(body);
    }

private Q_SLOTS:
    void initTestCase()
    {
        installVelkTheme(*qApp);
        QVERIFY(m_service.listen());
    }
    void init()
    {
        // The reset has to come before the location starts, so that the location meets the fresh
        // state. Tests rely on this: several expect exactly three messages, though others add or
        // delete one.
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kStaffLocation);
    }
    void cleanup()
    {
        // Comes before the location is destroyed, while what the test left behind can still reach
        // it.
        settle();
        m_location.reset();
    }

    // An owner without messages.send in the list loads (newest first, with
    // the readers counted); a manager without it sees only the refusal, and
    // nothing is asked.
    void permission()
    {
        // Two reader ids on the second message give "Прочитали: 2" in the second row. Set before
        // the page exists, because the count comes with the loaded list.
        m_service.state()["tillMessages"][1]["readBy"] = {"u-cashier", "u-waiter"};
        Shown owner(staffUser(u"owner"_s, {}));
        QTRY_COMPARE(owner.page->showing(), u"list"_s);
        const QList<QWidget *> rows = owner.page->rows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0]->findChild<QLabel *>(u"staffMessageTitle"_s)->text(), u"Обновление программы"_s);
        // The grey line joins time, place and author with a dot. This message goes to all
        // locations and has no person as author, so it reads "Все точки" and "Системное"; the next
        // row has a location's name and a person's.
        QCOMPARE(subOf(rows[0]), u"03.03.2026 09:15 · Все точки · Системное"_s);
        QCOMPARE(subOf(rows[1]), u"02.03.2026 14:30 · Велк Центр · Азиза Каримова"_s);
        QCOMPARE(rows[1]->findChild<QLabel *>(u"staffMessageRead"_s)->text(), u"Прочитали: 2"_s);
        QVERIFY(owner.page->writeButton()->isVisibleTo(owner.page));
        QVERIFY(owner.page->hint()->isVisibleTo(owner.page));

        // Taken after the owner's list has loaded, so that an unchanged count at the end proves
        // that the manager's page sent no request.
        const int asked = m_service.count("GET", kOfficePath);
        Shown manager(staffUser(u"manager"_s, {u"staff.manage"_s}));
        QTRY_COMPARE(manager.page->showing(), u"error"_s);
        QCOMPARE(manager.page->loadError()->message(), u"Нет права «Сообщения на кассы»"_s);
        // The refusal comes from the page's own look at the user's permissions, not from an answer
        // of the service, so there is no request to repeat.
        QVERIFY(!manager.page->loadError()->retryButton());
        QVERIFY(!manager.page->writeButton()->isVisibleTo(manager.page));
        QVERIFY(!manager.page->refreshAction()->isVisibleTo(manager.page));
        QCOMPARE(m_service.count("GET", kOfficePath), asked);
    }

    // The answer's shapes: what the rows and the compose page make of them.
    void answers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("showing");
        // Compared only where a list shows; the empty case leaves it blank. The column after it
        // tells whether the compose page offers a choice of location.
        QTest::addColumn<QString>("sub");
        QTest::addColumn<bool>("to");
        QTest::newRow("no messages") << QByteArray(R"({"locations":[]})") << u"empty"_s << QString() << false;
        // The message names loc-x, but without a list of locations the place is left out rather
        // than shown as "?". With no author and no kind either, the line falls back to "Новость"
        // alone.
        QTest::newRow("no locations: no place, no Кому")
            << QByteArray(R"({"messages":[{"id":"m1","title":"A","locationId":"loc-x"}]})") << u"list"_s
            << u"Новость"_s << false;
        // Here locations are listed and loc-x is not among them, so the place becomes "?". The
        // author's name takes the spot where the previous case had "Новость".
        QTest::newRow("an unknown location: ?")
            << QByteArray(R"({"messages":[{"id":"m1","title":"A","locationId":"loc-x","authorName":"Ира"}],)"
                          R"("locations":[{"id":"a","name":"A"},{"id":"b","name":"B"}]})")
            << u"list"_s << u"? · Ира"_s << true;
        // The number 7 as a name must come out as "7" and not as a blank or "?". The message also
        // lacks a title and must still get its row.
        QTest::newRow("a name of another type, in its text form")
            << QByteArray(R"({"messages":[{"id":"m1","locationId":"b","kind":"system"}],)"
                          R"("locations":[{"id":"a","name":"A"},{"id":"b","name":7}]})")
            << u"list"_s << u"7 · Системное"_s << true;
    }
    void answers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, showing);
        QFETCH(QString, sub);
        QFETCH(bool, to);
        m_service.script("GET", kOfficePath, {.body = answer});
        Shown shown(staffUser(u"owner"_s, {}));
        QTRY_COMPARE(shown.page->showing(), showing);
        if (showing == u"empty") {
            QCOMPARE(shown.page->findChild<QLabel *>(u"staffMessagesEmpty"_s)->text(),
                     u"Сообщений пока нет. Напишите первое: его увидят все кассы"_s);
        } else {
            QCOMPARE(subOf(shown.page->rows()[0]), sub);
        }
        // Called directly, so the compose page is tested from the empty page as well as from the
        // list.
        shown.page->compose();
        QTRY_VERIFY(shown.compose());
        QCOMPARE(shown.compose()->target()->isVisibleTo(shown.compose()), to);
        if (to) {
            // The two locations of the answer plus "Все точки", which stands first.
            QCOMPARE(shown.compose()->target()->count(), 3);
            QCOMPARE(shown.compose()->target()->itemText(0), u"Все точки"_s);
        }
    }

    // A query that matches nothing hides the hint and the rows; clearing it
    // brings them back.
    void search()
    {
        Shown shown(staffUser(u"owner"_s, {}));
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        QLineEdit *field = shown.page->listBody()->searchField()->editor();
        field->setText(u"ПЯТНИЦ"_s);
        // Compared at once, without a wait: the list filters while setText() runs. A delay added
        // to the search field would break this line and those below.
        QCOMPARE(shown.page->rows().size(), 1);
        field->setText(u"нет такого"_s);
        QVERIFY(shown.page->listBody()->noMatchesLabel()->isVisibleTo(shown.page));
        QVERIFY(!shown.page->hint()->isVisibleTo(shown.page));
        field->clear();
        QVERIFY(shown.page->hint()->isVisibleTo(shown.page));
        QCOMPARE(shown.page->rows().size(), 3);
    }

    // Sending: blank texts keep "Отправить" off; trimmed texts go out to
    // every location; the message tops the list without a reload.
    void send()
    {
        Shown shown(staffUser(u"owner"_s, {}));
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        shown.page->compose();
        // Each of the first two writes leaves one field blank, once with spaces and once with a
        // line break among them, so neither field alone can switch the button on.
        write(shown, u"   "_s, u"Текст"_s);
        QVERIFY(!shown.form()->saveButton()->isActive());
        write(shown, u"Заголовок"_s, u" \n "_s);
        QVERIFY(!shown.form()->saveButton()->isActive());
        write(shown, u"  Собрание  "_s, u"  В пятницу в 9:00 \n"_s);
        QVERIFY(shown.form()->saveButton()->isActive());
        // Counted before sending; the same count afterwards shows that the new row did not come
        // from another load.
        const int loads = m_service.count("GET", kOfficePath);
        shown.compose()->send();
        // The cast gives both sides the same type, which QCOMPARE requires.
        QTRY_COMPARE(shown.navigator->top(), static_cast<QWidget *>(shown.page.data()));
        const standin::Json sent = m_service.logFor("POST", kOfficePath).last().json();
        // Comparing the dumped text checks the order of the keys too. Outer spaces and the line
        // break are gone, those inside the body stay, and the untouched choice of location goes
        // out as null, meaning all of them.
        QCOMPARE(
            QString::fromStdString(sent.dump()),
            uR"({"userId":"u-owner","title":"Собрание","body":"В пятницу в 9:00","important":false,"locationId":null})"_s);
        // The page takes the sent message once the push it awaited has ended.
        QTRY_COMPARE(shown.page->rows().size(), 4);
        QCOMPARE(shown.page->rows()[0]->findChild<QLabel *>(u"staffMessageTitle"_s)->text(), u"Собрание"_s);
        QCOMPARE(m_service.count("GET", kOfficePath), loads);
        QTRY_COMPARE(velktest::shownToastText(shown.page), u"Сообщение отправлено"_s);
    }

    // Refusals: of a send, its text or "Не удалось отправить", the texts
    // kept; of a delete, the status text, the row kept.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("sendToast");
        QTest::addColumn<QString>("deleteToast");
        // An answer without an error text makes the two actions differ: sending has a fixed
        // sentence of its own, deleting names the status, here 400.
        QTest::newRow("without a text")
            << QByteArray("{}") << u"Не удалось отправить"_s << u"Ошибка сервера (400)"_s;
        QTest::newRow("with its text")
            << QByteArray(R"({"error":"Слишком часто"})") << u"Слишком часто"_s << u"Слишком часто"_s;
    }
    void refusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, sendToast);
        QFETCH(QString, deleteToast);
        m_service.script("POST", kOfficePath, {.status = 400, .body = body});
        m_service.script("DELETE", kOfficePath, {.status = 400, .body = body});
        Shown shown(staffUser(u"owner"_s, {}));
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        shown.page->open(shown.page->list()->messages()->first());
        QTRY_VERIFY(shown.topButton(u"Удалить"_s));
        shown.topButton(u"Удалить"_s)->click();
        // The first click only asks for confirmation. Both pages have a button "Удалить", so
        // waiting for "Отмена" is what tells that the question is on top; the button is then
        // looked up again to get the right one.
        QTRY_VERIFY(shown.topButton(u"Отмена"_s));
        shown.topButton(u"Удалить"_s)->click();
        QTRY_COMPARE(velktest::shownToastText(shown.page), deleteToast);
        QCOMPARE(shown.page->rows().size(), 3);
        // Needed before the second half: with the service's own text both toasts read "Слишком
        // часто", and the later check would pass on the toast left from the delete.
        velktest::shownToast(shown.page)->dismiss();

        shown.page->compose();
        write(shown, u"Собрание"_s, u"В пятницу"_s);
        shown.compose()->send();
        QTRY_COMPARE(velktest::shownToastText(shown.page), sendToast);
        // The toast may show before the page has finished sending, so the fields and the button
        // are checked after this wait.
        QTRY_VERIFY(!shown.compose()->isSending());
        QCOMPARE(shown.compose()->titleEdit()->text(), u"Собрание"_s);
        QVERIFY(shown.form()->saveButton()->isActive());
    }

    // A message to every location reaches the cashier's envelope after the
    // sync; deleted, it leaves it after the next one. Written from the
    // till's messages screen it is left to the sync.
    void reachesTheTills()
    {
        // The first sync is awaited so that the three stock messages are there to compare with.
        // The store's user is the cashier, while the screens below act for the owner: the writer
        // and the reader are different people.
        velktest::await(OfflineStore::instance().sync());
        OfflineStore::instance().messages().setUser(u"u-cashier"_s);
        QTRY_COMPARE(OfflineStore::instance().messages().items().size(), 3);

        velktest::ShownPage<MessagesScreen> till(new MessagesScreen(
            ServiceClient(kStaffLocation), staffUser(u"owner"_s, {u"messages.send"_s}), true));
        QVERIFY(till.page->writeButton());
        till.page->compose();
        QTRY_VERIFY(till.onTop<MessageComposePage>());
        MessageComposePage *compose = till.onTop<MessageComposePage>();
        // No list given: the page asks for the locations itself.
        QTRY_COMPARE(compose->target()->count(), 3);
        compose->titleEdit()->setText(u"Всем"_s);
        compose->bodyEdit()->setPlainText(u"Смена начинается в 8:00"_s);
        compose->send();
        QTRY_COMPARE(till.navigator->top(), static_cast<QWidget *>(till.page.data()));
        QTRY_COMPARE(velktest::shownToastText(till.page), u"Сообщение отправлено"_s);
        // No sync is started here by hand; the wait covers the one that brings the fourth message
        // to the cashier, and the till's rows follow the store.
        QTRY_COMPARE(OfflineStore::instance().messages().items().size(), 4);
        QTRY_COMPARE(till.page->rows().size(), 4);

        Shown staff(staffUser(u"owner"_s, {}));
        QTRY_COMPARE(staff.page->showing(), u"list"_s);
        // The newest message is first in the list, so this opens the one just sent and the
        // deletion brings the counts from four back to three.
        staff.page->open(staff.page->list()->messages()->first());
        QTRY_VERIFY(staff.topButton(u"Удалить"_s));
        staff.topButton(u"Удалить"_s)->click();
        QTRY_VERIFY(staff.topButton(u"Отмена"_s));
        staff.topButton(u"Удалить"_s)->click();
        QTRY_COMPARE(velktest::shownToastText(staff.page), u"Сообщение удалено"_s);
        QCOMPARE(staff.page->rows().size(), 3);
        QTRY_COMPARE(OfflineStore::instance().messages().items().size(), 3);
    }
};

// The class has Q_OBJECT in a .cpp file, so its generated moc file has to be included after it.
VELK_TEST(StaffMessagesScreenTest)
#include "staff_messages_screen_test.moc"
