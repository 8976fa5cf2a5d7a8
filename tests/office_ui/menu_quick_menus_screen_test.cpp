#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/office_table_rows.h"
#include "office/quick_menu_runner.h"
#include "office/ui/menu_quick_menus_screen.h"
#include "standin.h"

#include <QAbstractButton>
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

} // namespace

// The quick menus' page and its name dialog over the stand-in.
class MenuQuickMenusScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    struct Shown : velktest::ShownPage<MenuQuickMenusScreen>
    {
        Shown()
            : ShownPage(new MenuQuickMenusScreen(
                  ServiceClient(kQuickScreenLocation),
                  RosterUser{.id = u"u-owner"_s, .role = u"owner"_s, .permissions = {u"menu.manage"_s}}))
        {}
        QLineEdit *nameField() const { return navigator->top()->findChild<QLineEdit *>(u"quickMenuName"_s); }
    };

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kQuickScreenLocation);
    }
    void cleanup() { m_location.reset(); }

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
        Shown page;
        QTRY_COMPARE(page.page->showing(), u"list"_s);
        QCOMPARE(page.page->rows()->shown(1).cells[0].text, u"Обед"_s);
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
        QTRY_COMPARE(page.page->rows()->shown(at).cells[0].text, shown);
    }
};

VELK_TEST(MenuQuickMenusScreenTest)
#include "menu_quick_menus_screen_test.moc"
