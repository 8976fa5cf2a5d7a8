/*
 * Locks, unlocks and operates whole office pages, one an edit form and one a report, inside a
 * navigator. Each lock test needs a device first, then the store at a location, then the named
 * screens, and pushes its pages last; the screens are recognised by object name alone. The footer
 * tests work on the bar's buttons directly and switch typing on and off by hand. The signed-in
 * user is shared by the whole process and is cleared after each test.
 */
#include "shell_ui_fixture.h"
#include "test_main.h"

#include "await.h"
#include "core/roster_user.h"
#include "i18n/l.h"
#include "kit/edge_fade_scroll.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_form_page.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_report_scaffold.h"
#include "kit/press_ink.h"
#include "shell/pin_sign_in.h"
#include "shell/ui/shell_screens.h"
#include "sync/offline_store.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::kit;

namespace {

class NamedPage : public QWidget
{
public:
    explicit NamedPage(const QString &name) { setObjectName(name); }
};

// An edit page over one text field, or a report page; both as the office
// builds them, named "page".
struct BuiltPage
{
    // For a form, page and form point to the same object; for a report, form stays null. The
    // pointers own nothing: once pushed, the page belongs to the navigator and may be deleted
    // while this struct still names it.
    QWidget *page = nullptr;
    QLineEdit *field = nullptr;
    OfficeFormPage *form = nullptr;
};

BuiltPage buildPage(bool form)
{
    BuiltPage built;
    built.field = new QLineEdit;
    if (form) {
        // The form keeps the snapshot callback after this function returns. Capturing a copy of
        // the pointer avoids a reference to the local struct.
        QLineEdit *field = built.field;
        built.form = new OfficeFormPage({.snapshot = [field] { return Snapshot(field->text()); },
                                         .title = QStringLiteral("Сотрудник"),
                                         .saveLabel = QStringLiteral("Сохранить")},
                                        field);
        built.page = built.form;
    } else {
        built.page = new OfficeReportScaffold({.title = QStringLiteral("Отчёт")}, built.field);
    }
    // Both kinds get the same name so that one expected stack can describe either.
    built.page->setObjectName(QStringLiteral("page"));
    return built;
}

// The offline store at a location for the life of the test's device; it
// must go before the device's preferences do.
struct StoreAt
{
    explicit StoreAt(const QString &locationId)
    {
        // Waits for the start to finish, so a page built afterwards finds the location in place
        // and shows its lock at once.
        velktest::await(OfflineStore::instance().start(locationId));
    }
    ~StoreAt() { OfflineStore::instance().clear(); }
};

// Searches the whole widget tree under the page, so it doesn't depend on how the page nests its
// bars. The result is null when there is no footer.
OfficeFooterBar *footerOf(QWidget *page)
{
    return page->findChild<OfficeFooterBar *>();
}

} // namespace

// The kit's edit and report pages wear the office bars: the lock in the app
// bar, the footer with back, the page's commands and the keyboard toggle.
class OfficePagesTest : public QObject
{
    Q_OBJECT

private slots:
    // The test with nobody signed in sets no user itself and relies on this reset.
    void cleanup() { setSignedInUserId(std::nullopt); }

    // Locked by the signed-in user's pages; only that user finds the page
    // (and what was typed on it) again.
    void lockKeepsThePageForItsUser_data()
    {
        QTest::addColumn<bool>("form");
        QTest::addColumn<QString>("unlockedBy");
        QTest::addColumn<QStringList>("stack");
        // The stack is listed from the bottom up. With the same user the unlock screen goes and
        // both routes remain; with another user the landing screen is the sole route.
        QTest::newRow("form, same user") << true << "U1" << QStringList{"home", "page"};
        QTest::newRow("form, another user") << true << "U2" << QStringList{"landing U2"};
        QTest::newRow("report, same user") << false << "U1" << QStringList{"home", "page"};
        QTest::newRow("report, another user") << false << "U2" << QStringList{"landing U2"};
    }
    void lockKeepsThePageForItsUser()
    {
        QFETCH(bool, form);
        QFETCH(QString, unlockedBy);
        QFETCH(QStringList, stack);
        TestDevice device;
        // Locals are destroyed in reverse order, so standing after the device makes the store
        // clear itself while the device still exists.
        StoreAt store(QStringLiteral("L1"));
        NamedShellScreens screens;
        setSignedInUserId(QStringLiteral("U1"));

        Navigator navigator;
        navigator.resize(1024, 700);
        navigator.push(new NamedPage(QStringLiteral("home")));
        BuiltPage built = buildPage(form);
        navigator.push(built.page);
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        // Typed after the page was built with an empty field, so the form's snapshot now differs
        // from its first one and the form counts as changed.
        built.field->setText(QStringLiteral("Азиза"));
        // Turns null when the field is deleted. The test can then tell a kept page from a
        // destroyed one without touching a dangling pointer.
        QPointer<QLineEdit> field(built.field);

        auto *lock = built.page->findChild<OfficeLockAction *>();
        QVERIFY(lock);
        QVERIFY(lock->isVisible());
        QTest::mouseClick(lock->button(), Qt::LeftButton);
        QTRY_COMPARE(navigator.top()->objectName(), QStringLiteral("unlock L1"));
        navigator.popFromWith(navigator.top(), RosterUser{.id = unlockedBy, .name = unlockedBy});

        QStringList names;
        // The condition may be evaluated many times while the navigator works, so the list is
        // emptied first; otherwise the names would pile up and never match.
        QVERIFY(settle([&] {
            names.clear();
            for (int i = 0; i < navigator.depth(); ++i)
                names << navigator.routeAt(i)->objectName();
            return names == stack;
        }));
        // For the same user it must be the very same page, not a new one with the same name: the
        // field object still lives, and so does its text.
        if (unlockedBy == u"U1") {
            QVERIFY(field);
            QCOMPARE(field->text(), QStringLiteral("Азиза"));
            if (built.form)
                QVERIFY(built.form->guard()->isDirty()); // the edit is still there to save
        } else {
            // For another user the page has to be destroyed, not merely covered, so that nothing
            // typed on it remains.
            QVERIFY(!field);
        }
    }

    // With nobody signed in nobody carries a locked page on.
    void lockWithNobodySignedIn()
    {
        TestDevice device;
        StoreAt store(QStringLiteral("L1"));
        NamedShellScreens screens(false);
        Navigator navigator;
        navigator.resize(1024, 700);
        // The page is the sole route here, so the lock brings the depth to 2 and closing the
        // unlock screen brings it back to 1.
        BuiltPage built = buildPage(true);
        navigator.push(built.page);
        navigator.show();
        QTest::mouseClick(built.page->findChild<OfficeLockAction *>()->button(), Qt::LeftButton);
        QTRY_COMPARE(navigator.top()->objectName(), QStringLiteral("unlock"));
        navigator.popFromWith(navigator.top(), RosterUser{.id = QStringLiteral("U1")});
        // Depth 1 alone proves nothing, as it also holds while the locked page is on top again.
        // The name shows that the page gave way to the landing screen.
        QVERIFY(
            settle([&] { return navigator.depth() == 1 && navigator.top()->objectName() == u"landing U1"; }));
    }

    void formFooter()
    {
        OfficeFormSettings settings{.snapshot = [] { return Snapshot(); },
                                    .title = QStringLiteral("Должность"),
                                    .saveLabel = QStringLiteral("Сохранить"),
                                    .deleteLabel = QStringLiteral("Удалить"),
                                    .onDelete = [] {},
                                    .backLabel = QStringLiteral("К списку")};
        auto *field = new QLineEdit;
        OfficeFormPage page(settings, field);
        page.resize(1024, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        OfficeFooterBar *footer = footerOf(&page);
        QVERIFY(footer);
        QVERIFY(footer->isLight());
        QVERIFY(footer->keyboardToggle());
        QCOMPARE(page.backButton(), footer->backButton());
        QCOMPARE(page.backButton()->label(), QStringLiteral("К списку"));
        QCOMPARE(page.deleteButton()->label(), QStringLiteral("Удалить"));
        // Active because the settings carry a delete callback. The save command has none yet, and
        // that alone makes it inactive.
        QVERIFY(page.deleteButton()->isActive());
        QCOMPARE(page.deleteButton()->iconColour(), QColor::fromRgba(0xFFFF453A));
        // No save action: the save command is drawn disabled.
        QVERIFY(!page.saveButton()->isActive());

        int saves = 0;
        // The coroutine finishes without suspending, so replacing the action later can't leave a
        // running body that still uses the old capture.
        page.setSaveAction([&saves]() -> QCoro::Task<> {
            ++saves;
            co_return;
        });
        QVERIFY(page.saveButton()->isActive());
        QCOMPARE(page.saveButton()->iconColour(), QColor::fromRgba(0xFF0A84FF));
        QTest::mouseClick(page.saveButton()->ink(), Qt::LeftButton);
        QTRY_COMPARE(saves, 1);
        // An empty action disables the button again, so it follows the action in both directions.
        page.setSaveAction({});
        QVERIFY(!page.saveButton()->isActive());

        // Typing keeps the save command; back and delete step aside.
        footer->setTyping(true);
        // The save command has no action at this point and is still shown: being visible while
        // typing doesn't depend on being active.
        QVERIFY(page.saveButton()->isVisible());
        QVERIFY(!page.backButton()->isVisible());
        QVERIFY(!page.deleteButton()->isVisible());
        footer->setTyping(false);
        QVERIFY(page.backButton()->isVisible());
        QVERIFY(page.deleteButton()->isVisible());
    }

    void formWithoutDeleteOrBackLabel()
    {
        OfficeFormPage page({.snapshot = [] { return Snapshot(); }, .title = QStringLiteral("X")},
                            new QLineEdit);
        // Without a delete label no button is created, so callers of deleteButton() must expect
        // null. A missing back label falls back to the common translated one.
        QCOMPARE(page.deleteButton(), nullptr);
        QCOMPARE(page.backButton()->label(), l().back);
    }

    // A report page has no guard: back closes it at once; its trailing
    // commands step aside while typing.
    void reportFooter()
    {
        // The trailing underscore is there because export is a C++ keyword.
        auto *export_ =
            new BarButton(QChar(0xe2c4), QStringLiteral("Экспорт"), {.onTap = [] {}, .light = true});
        Navigator navigator;
        navigator.resize(1024, 700);
        navigator.push(new NamedPage(QStringLiteral("home")));
        auto *report =
            new OfficeReportScaffold({.title = QStringLiteral("Отчёт"), .trailing = {export_}}, nullptr);
        navigator.push(report);
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        OfficeFooterBar *footer = footerOf(report);
        QVERIFY(footer->isLight());
        QVERIFY(export_->isVisible());
        footer->setTyping(true);
        QVERIFY(!export_->isVisible());
        // The back button is hidden while typing, so typing has to end before the click.
        footer->setTyping(false);
        QTest::mouseClick(footer->backButton()->ink(), Qt::LeftButton);
        QVERIFY(settle([&] { return navigator.depth() == 1; }));
    }
};

VELK_TEST(OfficePagesTest)

#include "office_pages_test.moc"
