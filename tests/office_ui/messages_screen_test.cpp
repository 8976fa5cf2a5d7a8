#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/widget_input.h"

#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "office/ui/message_detail_sheet.h"
#include "office/ui/message_row.h"
#include "office/ui/messages_envelope_button.h"
#include "office/ui/messages_screen.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/till_messages.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::office;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

// The store's user, the widgets' user and the readBy entries all use this id; unread counts only
// make sense while they agree.
const QString kCashier = u"u-cashier"_s;

RosterUser cashier()
{
    return {.id = kCashier, .name = u"Тимур Юсупов"_s, .role = u"cashier"_s};
}

} // namespace

// The envelope and the messages list over the store's copy: the badge, the
// rows, and a message opened without the service marked read at once and
// told to the service once it is back.
class MessagesScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;
    std::unique_ptr<Navigator> m_nav;

    // The cashier's messages fetched into the store.
    void fetchMessages()
    {
        // The sync finishes before the spy exists, so signals it emits are not counted as the
        // cashier's fetch.
        velktest::await(OfflineStore::instance().sync());
        QSignalSpy fetched(&OfflineStore::instance().messages(), &TillMessages::changed);
        OfflineStore::instance().messages().setUser(kCashier);
        // A matching user alone does not show that messages came; at least one changed() after the
        // spy was made is needed too.
        QTRY_VERIFY(OfflineStore::instance().messages().user() == kCashier && fetched.size() > 0);
        settle();
    }

    void showStage()
    {
        m_nav = std::make_unique<Navigator>();
        m_nav->resize(1280, 800);
        // A plain base page, so the tests' own pages are pushed over something.
        m_nav->push(new QWidget);
        m_nav->show();
    }

private Q_SLOTS:
    void initTestCase()
    {
        installVelkTheme(*qApp);
        QVERIFY(m_service.listen());
    }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, u"loc-center"_s);
    }
    void cleanup()
    {
        // Widgets go before the location whose store they show; settle() gives the event loop a
        // turn in between.
        m_nav.reset();
        settle();
        m_location.reset();
    }

    // The badge counts every unread message, uncapped; with hide-when-none
    // and nothing unread the envelope takes no room.
    void envelope_data()
    {
        QTest::addColumn<int>("unread");
        QTest::addColumn<bool>("hideWhenNone");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("tooltip");
        // The tooltip is compared for the hidden envelope as well: with nothing unread it carries
        // no number.
        QTest::newRow("none, hidden when none") << 0 << true << false << u"Сообщения"_s;
        QTest::newRow("none, kept") << 0 << false << true << u"Сообщения"_s;
        QTest::newRow("three") << 3 << true << true << u"Непрочитанных: 3"_s;
        QTest::newRow("120, not capped") << 120 << false << true << u"Непрочитанных: 120"_s;
    }
    void envelope()
    {
        QFETCH(int, unread);
        QFETCH(bool, hideWhenNone);
        QFETCH(bool, shown);
        QFETCH(QString, tooltip);
        standin::Json messages = standin::Json::array();
        // With unread 0 the loop still makes two messages, both read by the cashier, so the zero
        // comes from readBy and not from an empty list. With 3 it makes three, all unread.
        for (int i = 0; i < std::max(unread, 2); ++i) {
            messages.push_back(
                {{"id", "m-" + std::to_string(i)},
                 {"locationId", "loc-center"},
                 {"title", "Сообщение"},
                 {"readBy", i < unread ? standin::Json::array() : standin::Json{kCashier.toStdString()}}});
        }
        m_service.state()["tillMessages"] = messages;
        fetchMessages();
        showStage();
        auto *bar = new QWidget;
        auto *envelope =
            new MessagesEnvelopeButton(ServiceClient(u"loc-center"_s), cashier(), false, hideWhenNone, bar);
        // isVisible() also needs visible ancestors, so the bar is shown first; a false then comes
        // from the envelope itself.
        m_nav->push(bar);
        settle();
        QCOMPARE(envelope->unread(), unread);
        QCOMPARE(envelope->isVisible(), shown);
        QCOMPARE(envelope->toolTip(), tooltip);
    }

    // With the service down, opening an unread message drops the bold, the
    // dot and the badge at once; its one mark reaches the service once it
    // is back and the store syncs.
    void openOffline()
    {
        fetchMessages();
        QCOMPARE(OfflineStore::instance().messages().unreadCount(), 3);
        showStage();
        auto *envelope = new MessagesEnvelopeButton(ServiceClient(u"loc-center"_s), cashier(), false, false);
        m_nav->push(envelope);
        settle();
        QTest::mouseClick(envelope, Qt::LeftButton);
        settle();
        auto *screen = qobject_cast<MessagesScreen *>(m_nav->top());
        QVERIFY(screen);
        QCOMPARE(screen->rows().size(), 3);
        // The second row is msg-2, the id expected in the mark below.
        MessageRow *important = screen->rows()[1];
        QVERIFY(important->message().important);
        QVERIFY(important->titleBold());
        QVERIFY(important->showsDot());
        QCOMPARE(screen->rows()[2]->message().detailLine(), u"03.03.2026 09:15 · Все точки · Система"_s);

        m_service.setDown(true);
        QTest::mouseClick(important, Qt::LeftButton);
        // Checked without waiting: the row and the badge, 3 down to 2, must change within the
        // click itself.
        QVERIFY(!important->titleBold());
        QVERIFY(!important->showsDot());
        QCOMPARE(envelope->unread(), 2);
        QTRY_VERIFY(qobject_cast<ModalRoute *>(m_nav->top()));
        auto *sheet = m_nav->top()->findChild<MessageDetailSheet *>();
        QVERIFY(sheet);
        QCOMPARE(sheet->timeLabel()->text(), u"02.03.2026 14:30"_s);
        QCOMPARE(m_service.count("POST", u"/api/pos/loc-center/messages/read"_s), 0);

        m_service.setDown(false);
        velktest::await(OfflineStore::instance().sync());
        // Waiting for the count also makes sure the log has an entry before [0] reads it.
        QTRY_COMPARE(m_service.count("POST", u"/api/pos/loc-center/messages/read"_s), 1);
        const standin::Json mark = m_service.logFor("POST", u"/api/pos/loc-center/messages/read"_s)[0].json();
        QCOMPARE(QString::fromStdString(mark.dump()), uR"({"userId":"u-cashier","ids":["msg-2"]})"_s);
        // Still 2 after the sync: the fetched copy must not turn the opened message back to
        // unread.
        QCOMPARE(OfflineStore::instance().messages().unreadCount(), 2);
    }

    // No messages: the grey text instead of the list.
    void empty()
    {
        // Replaced before the fetch, so the store receives an empty list instead of the three
        // default messages.
        m_service.state()["tillMessages"] = standin::Json::array();
        fetchMessages();
        showStage();
        auto *screen = new MessagesScreen(ServiceClient(u"loc-center"_s), cashier(), true);
        m_nav->push(screen);
        settle();
        QVERIFY(screen->emptyText()->isVisible());
        QCOMPARE(screen->emptyText()->text(),
                 u"Сообщений нет. Новости из Velk Office и важные события точки появятся здесь"_s);
        QVERIFY(screen->rows().isEmpty());
    }
};

VELK_TEST(MessagesScreenTest)
#include "messages_screen_test.moc"
