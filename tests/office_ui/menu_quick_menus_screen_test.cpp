#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "office/quick_menu_runner.h"
#include "office/ui/menu_quick_menus_screen.h"
#include "office/ui/quick_menu_chip_flow.h"
#include "office/ui/quick_menu_row.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kQuickScreenLocation = u"loc-center"_s;
const QString kQuickScreenPath = u"/api/pos/loc-center/quick-menus"_s;
const QString kMenuPath = u"/api/pos/loc-center/menu"_s;

RosterUser quickManager(QStringList permissions)
{
    return {.id = u"u-owner"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser quickManager()
{
    return quickManager({u"menu.manage"_s});
}

struct Shown : velktest::ShownPage<MenuQuickMenusScreen>
{
    explicit Shown(RosterUser user)
        : ShownPage(new MenuQuickMenusScreen(ServiceClient(kQuickScreenLocation), std::move(user)))
    {}
    Shown()
        : Shown(quickManager())
    {}
    QLineEdit *nameField() const { return navigator->top()->findChild<QLineEdit *>(u"quickMenuName"_s); }
    QStringList names() const
    {
        QStringList out;
        for (QuickMenuRow *row : page->rowViews())
            out.append(row->nameText());
        return out;
    }
    QStringList chips(const QString &id, bool chosen) const
    {
        QStringList out;
        QuickMenuRow *row = page->rowView(id);
        if (!row)
            return out;
        const QuickMenuChipFlow *flow = chosen ? row->chosenChips() : row->offerChips();
        for (const QuickMenuChipFlow::Section &section : flow->sections()) {
            if (!section.caption.isEmpty())
                out.append(u"["_s + section.caption + u"]"_s);
            for (const QuickMenuChipFlow::Chip &chip : section.chips)
                out.append(chip.caption);
        }
        return out;
    }
    // Taps the chip of `productId` in the open quick menu's chosen or offered chips.
    void tapChip(const QString &id, const QString &productId, bool chosen) const
    {
        QuickMenuChipFlow *flow = chosen ? page->rowView(id)->chosenChips() : page->rowView(id)->offerChips();
        const auto &sections = flow->sections();
        for (int s = 0; s < sections.size(); ++s) {
            for (int c = 0; c < sections[s].chips.size(); ++c) {
                if (sections[s].chips[c].id == productId) {
                    const QPoint at = flow->entryRect(s, c).center();
                    QTest::mouseClick(flow, Qt::LeftButton, {}, at);
                    return;
                }
            }
        }
        QFAIL(qPrintable(u"no chip "_s + productId));
    }
};

} // namespace

// The quick menus' page over the stand-in, with the till's snapshot as its
// catalogue: what it shows before and after the service answers, the rows'
// arrows, an open quick menu's chips, and the requests its taps send.
class MenuQuickMenusScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    // The location started; with `withMenu` its snapshot read, else none.
    void start(bool withMenu)
    {
        if (!withMenu)
            m_service.script("GET", kMenuPath, {.status = 500});
        m_location = std::make_unique<StartedLocation>(m_service, kQuickScreenLocation);
        velktest::await(sync::OfflineStore::instance().sync());
        QCOMPARE(bool(sync::OfflineStore::instance().menu()), withMenu);
    }
    standin::Json &quickMenus() { return m_service.state()["store"]["loc-center"]["quickMenus"]; }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init() { m_service.reset(); }
    void cleanup() { m_location.reset(); }

    // An empty list says so in the panel, and "Добавить" stays; a snapshot
    // without quick menus says it before the service answers.
    void emptyList()
    {
        quickMenus() = standin::Json::array();
        start(true);
        m_service.script("GET", kQuickScreenPath, {.times = 1, .held = true});
        Shown shown;
        QCOMPARE(shown.page->showing(), u"list"_s);
        QVERIFY(shown.page->emptyLabel()->isVisible());
        QCOMPARE(shown.page->emptyLabel()->text(), u"Наборов пока нет. Добавьте первый"_s);
        QTRY_COMPARE(m_service.count("GET", kQuickScreenPath), 1);
        QVERIFY(shown.page->progressBar()->isVisible());
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(!shown.page->runner()->isBusy());
        QVERIFY(shown.page->emptyLabel()->isVisible());
        QVERIFY(shown.page->addButton()->isVisible());
        QVERIFY(shown.page->addButton()->isActive());
        QVERIFY(!shown.page->progressBar()->isVisible());
    }

    void failedLoad_data()
    {
        QTest::addColumn<bool>("withMenu");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("page"); // "list" or the error text
        QTest::addColumn<bool>("retry");
        QTest::addColumn<QString>("toast");
        QTest::newRow("seeded, the load fails") << true << QStringList{u"menu.manage"_s} << u"list"_s << false
                                                << u"Нет связи с сервером: наборы правятся онлайн"_s;
        QTest::newRow("nothing seeded, the load fails")
            << false << QStringList{u"menu.manage"_s} << u"Нет связи с сервером: наборы правятся онлайн"_s
            << true << QString();
        QTest::newRow("seeded, no permission") << true << QStringList{u"settings.manage"_s}
                                               << u"У вашей роли нет доступа к меню"_s << false << QString();
    }

    // A failed load over seeded rows keeps them and toasts; without rows it
    // is the page's error with a retry; without the permission nothing is
    // asked and no retry offered, seeded rows or not.
    void failedLoad()
    {
        QFETCH(bool, withMenu);
        QFETCH(QStringList, permissions);
        QFETCH(QString, page);
        QFETCH(bool, retry);
        QFETCH(QString, toast);
        start(withMenu);
        m_service.script("GET", kQuickScreenPath, {.status = 500, .times = 1});
        Shown shown(quickManager(permissions));
        if (page == u"list") {
            QTRY_COMPARE(velktest::shownToastText(shown.navigator), toast);
            QCOMPARE(shown.page->showing(), u"list"_s);
            QCOMPARE(shown.names(), (QStringList{u"Завтрак"_s, u"Обед"_s}));
            return;
        }
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->errorPanel()->message(), page);
        QCOMPARE(bool(shown.page->errorPanel()->retryButton()), retry);
        QVERIFY(!shown.page->addButton()->isVisible());
        if (!retry) {
            QCOMPARE(m_service.count("GET", kQuickScreenPath), 0);
            return;
        }
        // The retry clears the error: the spinner, then the list.
        QTest::mouseClick(shown.page->errorPanel()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        QCOMPARE(shown.names(), (QStringList{u"Завтрак"_s, u"Обед"_s}));
    }

    void arrows_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }

    // The first row's up arrow and the last row's down arrow are off.
    void arrows()
    {
        QFETCH(int, count);
        standin::Json rows = standin::Json::array();
        for (int i = 0; i < count; ++i)
            rows.push_back({{"id", "qm-" + std::to_string(i)},
                            {"name", "Набор " + std::to_string(i)},
                            {"productIds", standin::Json::array()}});
        quickMenus() = rows;
        start(true);
        Shown shown;
        QTRY_VERIFY(!shown.page->runner()->isBusy());
        QCOMPARE(shown.page->rowViews().size(), count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(shown.page->rowViews()[i]->upButton()->isEnabled(), i > 0);
            QCOMPARE(shown.page->rowViews()[i]->downButton()->isEnabled(), i < count - 1);
            QCOMPARE(shown.page->rowViews()[i]->countText(), u"пусто"_s);
        }
    }

    // Opening shows the chosen products (an id the snapshot lacks by its
    // raw id) and, by top-level category, what may be added: nothing of a
    // sub-category. Opening another closes the first and empties the search.
    void openQuickMenu()
    {
        quickMenus()[0]["productIds"].push_back("p-ghost");
        quickMenus().push_back({{"id", "qm-bar"}, {"name", "Бар"}, {"productIds", standin::Json::array()}});
        start(true);
        Shown shown;
        QTRY_VERIFY(!shown.page->runner()->isBusy());
        QCOMPARE(shown.page->rowView(u"qm-breakfast"_s)->countText(), u"· 5"_s);
        QTest::mouseClick(shown.page->rowView(u"qm-breakfast"_s)->line(), Qt::LeftButton);
        QCOMPARE(shown.page->openId(), std::optional(u"qm-breakfast"_s));
        QVERIFY(shown.page->rowView(u"qm-breakfast"_s)->picker()->isVisible());
        QCOMPARE(
            shown.chips(u"qm-breakfast"_s, true),
            (QStringList{u"Латте"_s, u"Круассан"_s, u"Чай зелёный"_s, u"Сок апельсиновый"_s, u"p-ghost"_s}));
        const QStringList offered = shown.chips(u"qm-breakfast"_s, false);
        QCOMPARE(offered.mid(0, 4),
                 (QStringList{u"[Выпечка]"_s, u"Самса"_s, u"[Холодные напитки]"_s, u"Вода 0,5 л"_s}));
        QVERIFY(!offered.contains(u"[Горячие напитки]"_s));
        QVERIFY(!offered.contains(u"Сок яблочный"_s));
        QVERIFY(!shown.page->rowView(u"qm-breakfast"_s)->searchField()->editor()->hasFocus());

        typeText(shown.page->rowView(u"qm-breakfast"_s)->searchField()->editor(), u"ЛАГ"_s);
        QCOMPARE(shown.chips(u"qm-breakfast"_s, false), (QStringList{u"[Кухня]"_s, u"Лагман"_s}));

        // The raw id is removable like any other.
        shown.tapChip(u"qm-breakfast"_s, u"p-ghost"_s, true);
        QTRY_COMPARE(shown.page->rowView(u"qm-breakfast"_s)->countText(), u"· 4"_s);
        QTRY_VERIFY(!shown.page->runner()->waitingTaps(u"qm-breakfast"_s));
        QVERIFY(m_service.logFor("PATCH", kQuickScreenPath).last().json()["productIds"] ==
                (standin::Json{"p-latte", "p-croissant", "p-tea", "p-orange-juice"}));

        // "пусто": the search and the groups alone.
        QTest::mouseClick(shown.page->rowView(u"qm-bar"_s)->line(), Qt::LeftButton);
        QCOMPARE(shown.page->openId(), std::optional(u"qm-bar"_s));
        QVERIFY(!shown.page->rowView(u"qm-breakfast"_s)->picker()->isVisible());
        QVERIFY(shown.page->rowView(u"qm-bar"_s)->picker()->isVisible());
        QCOMPARE(shown.page->searchText(), QString());
        QVERIFY(shown.page->rowView(u"qm-breakfast"_s)->searchField()->text().isEmpty());
        QVERIFY(!shown.page->rowView(u"qm-bar"_s)->chosenChips()->isVisible());
        QCOMPARE(shown.chips(u"qm-bar"_s, false).first(), u"[Горячие напитки]"_s);

        // A second tap closes it.
        QTest::mouseClick(shown.page->rowView(u"qm-bar"_s)->line(), Qt::LeftButton);
        QVERIFY(!shown.page->openId());
        QVERIFY(!shown.page->rowView(u"qm-bar"_s)->picker()->isVisible());
    }

    // Without a snapshot an open quick menu offers nothing; its ids are their
    // own captions.
    void withoutSnapshot()
    {
        start(false);
        Shown shown;
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        shown.page->tap(u"qm-lunch"_s);
        QCOMPARE(shown.chips(u"qm-lunch"_s, true),
                 (QStringList{u"p-plov"_s, u"p-lagman"_s, u"p-shashlik"_s, u"p-water"_s}));
        QVERIFY(shown.chips(u"qm-lunch"_s, false).isEmpty());
    }

    // Two quick taps while the first answer is held: the second request
    // leaves after it with both changes; the till syncs once for each
    // change taken and never for the load.
    void toggleRace()
    {
        start(true);
        Shown shown;
        QTRY_VERIFY(!shown.page->runner()->isBusy());
        const int menus = m_service.count("GET", kMenuPath);
        shown.page->tap(u"qm-lunch"_s);
        m_service.script("PATCH", kQuickScreenPath, {.delayMs = 1000, .times = 1, .applyFirst = true});
        shown.tapChip(u"qm-lunch"_s, u"p-samsa"_s, false);
        shown.tapChip(u"qm-lunch"_s, u"p-plov"_s, true);
        QCOMPARE(shown.chips(u"qm-lunch"_s, true),
                 (QStringList{u"Лагман"_s, u"Шашлык из баранины"_s, u"Вода 0,5 л"_s, u"Самса"_s}));
        QTRY_COMPARE(m_service.count("PATCH", kQuickScreenPath), 1);
        QCOMPARE(m_service.count("PATCH", kQuickScreenPath), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_service.count("PATCH", kQuickScreenPath), 2, 10000);
        QTRY_VERIFY(!shown.page->runner()->waitingTaps(u"qm-lunch"_s));
        QVERIFY(m_service.logFor("PATCH", kQuickScreenPath).last().json()["productIds"] ==
                (standin::Json{"p-lagman", "p-shashlik", "p-water", "p-samsa"}));
        QCOMPARE(shown.chips(u"qm-lunch"_s, true),
                 (QStringList{u"Лагман"_s, u"Шашлык из баранины"_s, u"Вода 0,5 л"_s, u"Самса"_s}));
        QTRY_COMPARE(m_service.count("GET", kMenuPath), menus + 2);
        QTRY_VERIFY(!sync::OfflineStore::instance().isSyncing());
        QCOMPARE(m_service.count("GET", kMenuPath), menus + 2);
    }

    // Delete asks first; "Оставить" sends nothing, "Удалить" sends the id.
    void deleteAsks()
    {
        start(true);
        Shown shown;
        QTRY_VERIFY(!shown.page->runner()->isBusy());
        shown.page->rowView(u"qm-lunch"_s)->deleteButton()->click();
        QTRY_VERIFY(shown.topButton(u"Оставить"_s));
        shown.topButton(u"Оставить"_s)->click();
        QTRY_VERIFY(!shown.topButton(u"Оставить"_s));
        QCOMPARE(m_service.count("DELETE", kQuickScreenPath), 0);
        shown.page->rowView(u"qm-lunch"_s)->deleteButton()->click();
        QTRY_VERIFY(shown.topButton(u"Удалить"_s));
        shown.topButton(u"Удалить"_s)->click();
        QTRY_COMPARE(shown.names(), QStringList{u"Завтрак"_s});
        QCOMPARE(m_service.count("DELETE", kQuickScreenPath), 1);
    }

    void nameDialog_data()
    {
        QTest::addColumn<int>("row"); // -1: a new set
        QTest::addColumn<QString>("starts");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("new") << -1 << QString() << u" Бар "_s << QByteArray("POST") << 1 << u"Бар"_s;
        QTest::newRow("new of spaces") << -1 << QString() << u"   "_s << QByteArray("POST") << 0 << QString();
        QTest::newRow("the same name")
            << 1 << u"Обед"_s << QString() << QByteArray("PATCH") << 1 << u"Обед"_s;
        QTest::newRow("renamed") << 1 << u"Обед"_s << u"Ланч"_s << QByteArray("PATCH") << 1 << u"Ланч"_s;
    }

    // The dialog starts at the set's name; Save gives the trimmed text, an
    // empty one sends nothing.
    void nameDialog()
    {
        QFETCH(int, row);
        QFETCH(QString, starts);
        QFETCH(QString, typed);
        QFETCH(QByteArray, method);
        QFETCH(int, sent);
        QFETCH(QString, shown);
        start(true);
        Shown page;
        QTRY_VERIFY(!page.page->runner()->isBusy());
        QCOMPARE(page.names().value(1), u"Обед"_s);
        page.page->addOrRename(row < 0 ? std::nullopt : std::optional<qsizetype>(row));
        QTRY_VERIFY(page.nameField());
        QCOMPARE(page.nameField()->text(), starts);
        if (!typed.isEmpty()) {
            page.nameField()->clear();
            typeText(page.nameField(), typed);
        }
        page.navigator->top()->findChild<QAbstractButton *>(u"quickMenuNameSave"_s)->click();
        QTRY_VERIFY(!page.nameField());
        if (!sent) {
            // What the dialog gave is handled on the next turn of the loop.
            settle();
            QVERIFY(!page.page->runner()->isBusy());
            QCOMPARE(m_service.count(method, kQuickScreenPath), 0);
            return;
        }
        QTRY_COMPARE(m_service.count(method, kQuickScreenPath), sent);
        const int at = row < 0 ? 2 : row;
        QTRY_COMPARE(page.names().value(at), shown);
    }
};

VELK_TEST(MenuQuickMenusScreenTest)
#include "menu_quick_menus_screen_test.moc"
