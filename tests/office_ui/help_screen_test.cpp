#include "kit/office/office_app_bar.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/widget_input.h"

#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/theme.h"
#include "office/ui/help_article_screen.h"
#include "office/ui/help_screen.h"
#include "office/ui/help_text_view.h"
#include "standin.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace velk;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kHelpPath = u"/api/help"_s;

QString titleOf(QWidget *page)
{
    return page->findChild<QLabel *>(u"helpArticleTitle"_s)->text();
}

} // namespace

// The help centre over the stand-in's help content: loading, failing and
// retrying, browsing and searching, and the article pages with their links.
class HelpScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    struct Shown : velktest::ShownPage<HelpScreen>
    {
        Shown()
            : ShownPage(new HelpScreen(u"Справочный центр"_s), QSize(1024, 1400))
        {}
        HelpArticleScreen *article() const { return qobject_cast<HelpArticleScreen *>(navigator->top()); }
    };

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
    void cleanup() { m_location.reset(); }

    // A failure shows the one text with a retry; the retry spins, then loads.
    void failureThenRetry()
    {
        m_service.script("GET", kHelpPath, {.status = 404, .times = 1});
        m_service.script("GET", kHelpPath, {.delayMs = 300, .times = 1, .applyFirst = true});
        Shown shown;
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->loadError()->message(), u"Нет связи с сервером"_s);
        QTest::mouseClick(shown.page->loadError()->retryButton(), Qt::LeftButton);
        QCOMPARE(shown.page->showing(), u"loading"_s);
        QTRY_COMPARE(shown.page->showing(), u"browse"_s);
        QCOMPARE(m_service.logFor("GET", kHelpPath).last().queryValue(u"locale"_s), u"ru"_s);
    }

    // Folded cards, several open at once, a card without articles; search
    // results with their collection; nothing found; blanks browse again.
    void browseAndSearch()
    {
        Shown shown;
        QTRY_COMPARE(shown.page->showing(), u"browse"_s);
        const QList<QWidget *> cards = shown.page->rows(u"helpCollection"_s);
        QCOMPARE(cards.size(), 13);
        QCOMPARE(shown.page->rows(u"helpArticleRow"_s).size(), 0);
        QVERIFY(cards[12]->findChild<QLabel *>(u"helpCollectionCount"_s)->text() == u"0 статей"_s);
        shown.page->toggle(0);
        shown.page->toggle(1);
        shown.page->toggle(12);
        QCOMPARE(shown.page->rows(u"helpArticleRow"_s).size(), 4);

        QLineEdit *field = shown.page->searchField()->editor();
        field->setText(u"смена"_s);
        QCOMPARE(shown.page->showing(), u"results"_s);
        const QList<QWidget *> found = shown.page->rows(u"helpArticleRow"_s);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0]->findChild<QLabel *>(u"helpArticleRowSub"_s)->text(),
                 u"Начало работы · Как открыть кассовую смену и внести размен."_s);
        field->setText(u"нет такого слова"_s);
        QCOMPARE(shown.page->showing(), u"nothing"_s);
        field->setText(u"   "_s);
        QCOMPARE(shown.page->showing(), u"browse"_s);
        QVERIFY(shown.page->isOpen(1));
    }

    // A cross-collection link opens the article under this page's
    // collection; a related tap replaces the page, and back from it comes
    // to the page below; back to the centre keeps the query and the scroll.
    void articles()
    {
        Shown shown;
        QTRY_COMPARE(shown.page->showing(), u"browse"_s);
        shown.page->searchField()->editor()->setText(u"смена"_s);
        QTest::mouseClick(shown.page->rows(u"helpArticleRow"_s)[0], Qt::LeftButton);
        QTRY_VERIFY(shown.article());
        HelpArticleScreen *first = shown.article();
        QCOMPARE(titleOf(first), u"Открытие смены"_s);
        QStringList targets;
        for (HelpTextView *view : first->textViews())
            targets += view->targets();
        QCOMPARE(targets, QStringList({u"close-shift"_s, u"https://example.com/help"_s}));
        QCOMPARE(first->related(), QStringList(u"Первые шаги"_s));

        first->followLink(u"https://example.com/help"_s);
        QCOMPARE(shown.article(), first);
        first->followLink(u"close-shift"_s);
        QTRY_VERIFY(shown.article() != first);
        HelpArticleScreen *linked = shown.article();
        QCOMPARE(titleOf(linked), u"Закрытие смены"_s);
        QCOMPARE(linked->findChild<OfficeAppBar *>()->title(), u"Начало работы"_s);
        QCOMPARE(linked->related(), QStringList({u"Первые шаги"_s, u"Открытие смены"_s}));

        linked->openRelated(0);
        QTRY_VERIFY(shown.article() != linked);
        QCOMPARE(titleOf(shown.article()), u"Первые шаги"_s);
        shown.article()->leave();
        QTRY_COMPARE(shown.article(), first);
        first->leave();
        QTRY_COMPARE(shown.navigator->top(), static_cast<QWidget *>(shown.page.data()));
        QCOMPARE(shown.page->searchField()->editor()->text(), u"смена"_s);
    }

    // Markup of other kinds in a body is shown as its characters, and
    // nothing is fetched for it.
    void markupIsText()
    {
        m_service.script("GET", kHelpPath,
                         {.body =
                              // moc reads no raw strings that hold an escaped quote
                          "{\"collections\":[{\"title\":\"A\",\"articles\":[{\"slug\":\"x\",\"title\":\"X\","
                          "\"body\":\"<b>x</b> <img src=\\\"http://127.0.0.1:9/x.png\\\"> <a "
                          "href=\\\"https://e\\\">e</a>\"}]}]}"});
        Shown shown;
        QTRY_COMPARE(shown.page->showing(), u"browse"_s);
        shown.page->toggle(0);
        QTest::mouseClick(shown.page->rows(u"helpArticleRow"_s)[0], Qt::LeftButton);
        QTRY_VERIFY(shown.article());
        const QList<HelpTextView *> views = shown.article()->textViews();
        QCOMPARE(views.size(), 1);
        QCOMPARE(views[0]->toPlainText(),
                 u"<b>x</b> <img src=\"http://127.0.0.1:9/x.png\"> <a href=\"https://e\">e</a>"_s);
        QVERIFY(views[0]->targets().isEmpty());
    }

    // Closed while the request runs: nothing changes, nothing fails.
    void closedWhileLoading()
    {
        m_service.script("GET", kHelpPath, {.held = true});
        auto shown = std::make_unique<Shown>();
        QTRY_COMPARE(m_service.count("GET", kHelpPath), 1);
        shown.reset();
        QCOMPARE(m_service.releaseHeld(), 1);
        settle();
    }
};

VELK_TEST(HelpScreenTest)
#include "help_screen_test.moc"
