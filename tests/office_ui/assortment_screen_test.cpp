#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/press_ink.h"
#include "kit/text_block.h"
#include "office/assortment_editor.h"
#include "office/ui/assortment_card_list.h"
#include "office/ui/assortment_screen.h"
#include "office/ui/menu_categories_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kAssortmentScreenLocation = u"loc-center"_s;
const QString kAssortmentScreenPath = u"/api/pos/loc-center/assortment"_s;

RosterUser assortmentUser(QStringList permissions)
{
    return RosterUser{.id = u"u-owner"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

} // namespace

// The assortment page over the stand-in: its cards, the footer's counts and
// labels, the search, the save and the question before leaving.
class AssortmentScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    struct Shown : velktest::ShownPage<AssortmentScreen>
    {
        explicit Shown(QStringList permissions)
            : ShownPage(new AssortmentScreen(ServiceClient(kAssortmentScreenLocation),
                                             assortmentUser(std::move(permissions))))
        {}
        Shown()
            : Shown(QStringList{u"menu.manage"_s})
        {}
        AssortmentCardList *list() const { return page->cardList(); }
        // The shown card of that category; -1 while it does not show.
        int card(const QString &name) const
        {
            // A hidden list counts as having no cards, so a test cannot read a card that the user
            // would not see.
            return list()->isVisibleTo(page) ? list()->cardNamed(name) : -1;
        }
        const AssortmentCardList::Card &shown(const QString &name) const
        {
            // Static because a reference is returned: it has to outlive the call when the card is
            // not found. Tests that rely on a card being there check card() first or wait for a
            // value.
            static const AssortmentCardList::Card none;
            const int at = card(name);
            return at < 0 ? none : list()->cards()[at];
        }
        // What a screen reader says of the category's box.
        QString spoken(const QString &name) const
        {
            // The list's accessible children are numbered like its cards, so the card's index
            // picks its box. If there is no such child the text is empty, and the comparison in
            // the test fails without a null being followed.
            QAccessibleInterface *box = QAccessible::queryAccessibleInterface(list())->child(card(name));
            return box ? box->text(QAccessible::Name) : QString();
        }
        void tapBox(const QString &name) const
        {
            const int at = card(name);
            // QVERIFY leaves with a plain return, which is why these helpers return void. A
            // failure ends only the helper: it is recorded against the test, whose own body goes
            // on.
            QVERIFY(at >= 0);
            QTest::mouseClick(list(), Qt::LeftButton, {}, list()->boxRect(at).center());
        }
        // Taps the product row of an open card.
        void tapProduct(const QString &category, const QString &name) const
        {
            const int at = card(category);
            QVERIFY(at >= 0 && list()->cards()[at].open);
            // The same index serves twice: the name is looked up in the card's products, and
            // productRect() takes the product's place in that list.
            const auto &products = list()->cards()[at].products;
            for (int i = 0; i < products.size(); ++i) {
                if (products[i].name == name) {
                    QTest::mouseClick(list(), Qt::LeftButton, {}, list()->productRect(at, i).center());
                    return;
                }
            }
            QFAIL(qPrintable(name));
        }
        // Taps the card's header beside its box.
        void tapHeader(const QString &category) const
        {
            const int at = card(category);
            QVERIFY(at >= 0);
            QTest::mouseClick(list(), Qt::LeftButton, {}, list()->headerRect(at).center());
        }
        void openCard(const QString &category) const
        {
            tapHeader(category);
            QTRY_VERIFY(shown(category).open);
        }
        QString unsaved() const
        {
            // A hidden label reads as empty text, so comparing with QString() checks that no
            // unsaved count is on show.
            return page->unsavedLabel()->isVisibleTo(page) ? page->unsavedLabel()->text() : QString();
        }
        ModalRoute *modal() const { return qobject_cast<ModalRoute *>(navigator->top()); }
        void answer(const char *button) const
        {
            QTRY_VERIFY(modal());
            auto *pressed = modal()->findChild<QAbstractButton *>(QString::fromLatin1(button));
            QVERIFY(pressed);
            QTest::mouseClick(pressed, Qt::LeftButton);
        }
    };

    Json &scope() { return m_service.state()["store"]["loc-center"]; }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kAssortmentScreenLocation);
        // Assigned here: a latte and a green tea, and a water.
        scope()["assortment"] = Json::array({"p-latte", "p-tea", "p-water"});
    }
    void cleanup() { m_location.reset(); }

    // Closed cards with their counts; the box's spoken label; ticks through
    // the open card counted in the footer, and undone.
    void ticking()
    {
        Shown page;
        QTRY_COMPARE(page.page->showing(), u"list"_s);
        const QString hot = u"Горячие напитки"_s;
        QVERIFY(page.card(hot) >= 0);
        QVERIFY(!page.shown(hot).open);
        QCOMPARE(page.shown(hot).summary, u"2 из 2 выбрано"_s);
        QCOMPARE(page.spoken(hot), u"Горячие напитки: Снять всё. 2 из 2 выбрано"_s);
        QCOMPARE(page.page->selectedLabel()->text(), u"3 выбрано"_s);
        QCOMPARE(page.unsaved(), QString());
        QVERIFY(!page.page->saveButton()->isActive());
        QCOMPARE(page.page->saveButton()->label(), u"Сохранить"_s);

        page.openCard(u"Выпечка"_s);
        page.tapProduct(u"Выпечка"_s, u"Самса"_s);
        page.openCard(u"Горячие напитки"_s);
        page.tapProduct(u"Горячие напитки"_s, u"Латте"_s);
        // Samsa was added and the latte dropped, so the total is again 3 - 1 + 1 = 3, yet the
        // count is 2: it is the number of products that differ from the saved set. Undoing both
        // brings it to 0 and hides the label.
        QCOMPARE(page.unsaved(), u"Не сохранено: 2"_s);
        QVERIFY(page.page->saveButton()->isActive());
        // The spoken action is what a tap on the box would do next: clear all at 2 of 2, select
        // all at 1 of 2.
        QCOMPARE(page.spoken(hot), u"Горячие напитки: Выбрать всё. 1 из 2 выбрано"_s);
        page.tapProduct(u"Горячие напитки"_s, u"Латте"_s);
        page.tapProduct(u"Выпечка"_s, u"Самса"_s);
        QCOMPARE(page.unsaved(), QString());
        QVERIFY(!page.page->saveButton()->isActive());
    }

    // A category's box: all ticked unticks them all; some: ticks them all.
    void categoryBox()
    {
        Shown page;
        QTRY_COMPARE(page.page->showing(), u"list"_s);
        const QString hot = u"Горячие напитки"_s;
        page.tapBox(hot);
        QCOMPARE(page.shown(hot).ticked, AssortmentEditor::Ticked::None);
        QCOMPARE(page.shown(hot).summary, u"0 из 2 выбрано"_s);
        page.openCard(hot);
        page.tapProduct(hot, u"Латте"_s);
        QCOMPARE(page.shown(hot).ticked, AssortmentEditor::Ticked::Some);
        page.tapBox(hot);
        QCOMPARE(page.shown(hot).ticked, AssortmentEditor::Ticked::All);
        // The ticks went from 2 to 0, to 1 and back to 2, which is the set as loaded, so nothing
        // is left to save.
        QCOMPARE(page.unsaved(), QString());
    }

    // A search hides the cards without a match and opens the others, their
    // counts over the matches; the header then does not close them.
    void search()
    {
        Shown page;
        QTRY_COMPARE(page.page->showing(), u"list"_s);
        typeText(page.page->searchField()->editor(), u"сок"_s);
        const QString juices = u"Соки"_s;
        QVERIFY(page.card(juices) >= 0);
        QCOMPARE(page.card(u"Горячие напитки"_s), -1);
        QVERIFY(page.shown(juices).open);
        // Only the found products are counted: two match, and neither is among the three assigned.
        // The spoken text has the same count without the words about found products.
        QCOMPARE(page.shown(juices).summary, u"Найденные товары: 0 из 2 выбрано"_s);
        QCOMPARE(page.spoken(juices), u"Соки: Выбрать всё. 0 из 2 выбрано"_s);
        page.tapHeader(juices);
        QVERIFY(page.shown(juices).open);
        typeText(page.page->searchField()->editor(), u"ъъ"_s);
        QVERIFY(page.page->nothingFound()->isVisibleTo(page.page));
    }

    // Saved: the button says so and waits for the next tick; the till's
    // snapshot is fetched again.
    void save()
    {
        Shown page;
        QTRY_COMPARE(page.page->showing(), u"list"_s);
        // The location's start may still be fetching the menu. The count is taken once that sync
        // has ended, so that a larger count later can be put down to the save and not to a late
        // answer from the start.
        QTRY_VERIFY(!sync::OfflineStore::instance().isSyncing());
        const int menus = m_service.count("GET", u"/api/pos/loc-center/menu"_s);
        page.openCard(u"Горячие напитки"_s);
        page.tapProduct(u"Горячие напитки"_s, u"Латте"_s);
        QTest::mouseClick(page.page->saveButton()->ink(), Qt::LeftButton);
        QTRY_COMPARE(page.page->saveButton()->label(), u"Сохранено"_s);
        QVERIFY(!page.page->saveButton()->isActive());
        const Json sent = m_service.logFor("PUT", kAssortmentScreenPath).last().json();
        // The whole remaining selection is sent, not just the change: the latte is gone, and the
        // untouched water is still there. Arrays compare by order too, so the ids have to come in
        // this order.
        QVERIFY2(sent["productIds"] == (Json{"p-tea", "p-water"}), sent.dump().c_str());
        QTRY_VERIFY(m_service.count("GET", u"/api/pos/loc-center/menu"_s) > menus);
        // This restores the set the page was opened with, yet the label offers a save again,
        // because the set just saved is now the one to compare with.
        page.tapProduct(u"Горячие напитки"_s, u"Латте"_s);
        QCOMPARE(page.page->saveButton()->label(), u"Сохранить"_s);
    }

    // Back with unsaved ticks asks; "Продолжить" stays with them, "Выйти
    // без сохранения" leaves and sends nothing.
    void leaving()
    {
        Shown page;
        QTRY_COMPARE(page.page->showing(), u"list"_s);
        page.tapBox(u"Горячие напитки"_s);
        page.tapBox(u"Выпечка"_s);
        // The first box was full, so its tap drops 2 products; the second had none of the assigned
        // ones, so its tap adds its 2. Together that makes 4 changes, though the total stays at 3.
        QCOMPARE(page.unsaved(), u"Не сохранено: 4"_s);
        page.page->back();
        QTRY_VERIFY(page.modal());
        QCOMPARE(page.modal()->findChild<TextBlock *>(u"confirmMessage"_s)->text(),
                 u"Изменения ассортимента ещё не сохранены."_s);
        // A second back while the question is open opens no other.
        page.page->back();
        page.answer("confirmCancel");
        QTRY_COMPARE(page.navigator->top(), page.page.data());
        // The question's answer reaches the page once its route has closed.
        settle();
        QCOMPARE(page.unsaved(), u"Не сохранено: 4"_s);
        // The system back asks too.
        page.navigator->maybePop();
        page.answer("confirmOk");
        // The page pointer turns null when the screen is destroyed, so this waits until the page
        // is really gone, not just covered by another route.
        QTRY_VERIFY(!page.page);
        QCOMPARE(m_service.count("PUT", kAssortmentScreenPath), 0);
    }

    // Qt Test runs errors() once for each row here, with init() and cleanup() around it, so
    // scripts and counts do not carry over between rows. A status of 0 means that no failure is
    // scripted.
    void errors_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("retry");
        QTest::newRow("no access") << QStringList{u"reports.view"_s} << 0
                                   << u"У вашей роли нет доступа к меню"_s << false;
        QTest::newRow("offline") << QStringList{u"menu.manage"_s} << 503
                                 << u"Нет связи с сервером: ассортимент правится онлайн"_s << true;
    }

    void errors()
    {
        QFETCH(QStringList, permissions);
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(bool, retry);
        // The failure is scripted for a single request, so the retry at the end meets the
        // service's usual answer and the list appears.
        if (status)
            m_service.script("GET", kAssortmentScreenPath, {.status = status, .times = 1});
        Shown page(permissions);
        QTRY_COMPARE(page.page->showing(), u"error"_s);
        QCOMPARE(page.page->errorPanel()->message(), text);
        QCOMPARE(page.page->errorPanel()->retryButton() != nullptr, retry);
        QVERIFY(!page.page->saveButton()->isVisibleTo(page.page));
        // Without the right the page refuses on its own: no request has gone out, and there is
        // nothing to retry.
        if (!retry) {
            QCOMPARE(m_service.count("GET", kAssortmentScreenPath), 0);
            return;
        }
        QTest::mouseClick(page.page->errorPanel()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(page.page->showing(), u"list"_s);
    }

    // The categories screen of a scoped location leads here.
    void fromTheCategories()
    {
        // Set before the screen is built, so that its first load already finds a scoped location.
        scope()["menuScoped"] = true;
        velktest::ShownPage<MenuCategoriesScreen> categories(new MenuCategoriesScreen(
            ServiceClient(kAssortmentScreenLocation), assortmentUser(QStringList{u"menu.manage"_s})));
        QTRY_VERIFY(categories.page->assortmentButton()->isVisible());
        QVERIFY(categories.page->assortmentButton()->isEnabled());
        QTest::mouseClick(categories.page->assortmentButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AssortmentScreen *>(categories.navigator->top()));
    }
};

VELK_TEST(AssortmentScreenTest)
#include "assortment_screen_test.moc"
