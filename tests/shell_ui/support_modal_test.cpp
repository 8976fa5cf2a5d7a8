/*
 * Clicks through the support dialog and checks which link, if any, it passes on. For every data
 * row a fresh navigator is shown and a recording opener is installed, so links end in a list. Each
 * test starts the dialog as a coroutine, clicks on its route, then runs the event loop until the
 * coroutine has finished.
 */
#include "test_main.h"

#include "i18n/l.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "shell/ui/support_modal.h"
#include "shell_ui_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::core;
using namespace velk::shell;
using namespace velk::kit;

class SupportModalTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Navigator> m_navigator;
    QList<QUrl> m_opened;

private slots:
    void init()
    {
        m_opened.clear();
        setExternalLinkOpener([this](const QUrl &url) { m_opened << url; });
        m_navigator = std::make_unique<Navigator>();
        m_navigator->resize(900, 700);
        // With this page at the bottom, a depth of 1 after the click means the dialog's route is
        // gone.
        m_navigator->push(new QWidget);
        m_navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
    }

    void cleanup()
    {
        m_navigator.reset();
        // The recording opener captures this object, so it must not stay installed once the test
        // is over.
        setExternalLinkOpener({});
    }

    void rowsOpenTheirLinks_data()
    {
        const SupportContacts contacts = SupportContacts::built();
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QUrl>("link");
        QTest::newRow("chat") << "supportChat" << contacts.chatHandle << l().supportChat << contacts.chatUrl;
        QTest::newRow("telephone") << "supportCall" << contacts.phoneShown << l().supportCall
                                   << QUrl(QStringLiteral("tel:") + contacts.phoneDial);
    }
    void rowsOpenTheirLinks()
    {
        QFETCH(QString, row);
        QFETCH(QString, main);
        QFETCH(QString, second);
        QFETCH(QUrl, link);
        bool closed = false;
        // The coroutine reaches its captures through the closure, so the lambda is a named local
        // that outlives the wait rather than a temporary.
        auto watch = [&]() -> QCoro::Task<> {
            co_await showSupportModal(m_navigator.get());
            closed = true;
        };
        auto running = watch();
        // A QCoro task runs at once up to its first suspension, so the route is looked up without
        // turning the event loop.
        auto *modal = qobject_cast<ModalRoute *>(m_navigator->top());
        QVERIFY(modal);
        QCOMPARE(modal->card()->width(), 360);
        QCOMPARE(modal->findChild<QLabel *>(QStringLiteral("modalTitle"))->text(), l().support);
        auto *button = modal->findChild<QAbstractButton *>(row);
        QVERIFY(button);
        QString texts;
        for (QLabel *label : button->findChildren<QLabel *>())
            texts += label->text() + u'\n';
        QVERIFY(texts.contains(main));
        QVERIFY(texts.contains(second));

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(settle([&] { return closed; }));
        QCOMPARE(m_navigator->depth(), 1);
        QCOMPARE(m_opened, QList<QUrl>{link});
        // Applies to tel links alone: the number must start with a plus and hold no space; another
        // scheme passes as true.
        QVERIFY(link.scheme() == u"tel" ? link.path().startsWith(u'+') && !link.path().contains(u' ') : true);
    }

    void closingOpensNothing_data()
    {
        QTest::addColumn<bool>("byCross");
        QTest::newRow("close button") << true;
        QTest::newRow("tap outside") << false;
    }
    void closingOpensNothing()
    {
        QFETCH(bool, byCross);
        bool closed = false;
        auto watch = [&]() -> QCoro::Task<> {
            co_await showSupportModal(m_navigator.get(), true);
            closed = true;
        };
        auto running = watch();
        auto *modal = qobject_cast<ModalRoute *>(m_navigator->top());
        QVERIFY(modal);
        // The second way clicks the route itself at (5, 5), near its corner, instead of a child
        // widget.
        if (byCross)
            QTest::mouseClick(modal->findChild<QAbstractButton *>(QStringLiteral("modalClose")),
                              Qt::LeftButton);
        else
            QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(settle([&] { return closed; }));
        QVERIFY(m_opened.isEmpty());
    }
};

VELK_TEST(SupportModalTest)

#include "support_modal_test.moc"
