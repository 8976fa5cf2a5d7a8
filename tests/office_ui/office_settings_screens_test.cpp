/*
 * Works the settings and locations screens through clicks, typed text and picker signals, then
 * checks both the page's data and what the window shows. The served location starts once for the
 * class, while init() resets its service and issues a new token before each test. A test changes
 * the service's state first, builds its screen, and waits until the page is loaded and idle before
 * touching it. Dialogs are searched for from the window, and each effect that takes time is polled
 * with a QTRY macro.
 */
#include "../printing/office_screen_fixture.h"
#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "i18n/locations_l.h"
#include "i18n/settings_l.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/toggle_switch.h"
#include "office/locations_page.h"
#include "office/settings_page.h"
#include "office/ui/locations_screen.h"
#include "office/ui/settings_screen.h"
#include "sync/outbox_journal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::i18n;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kOfficeLocation = u"loc-center"_s;
// No role is set, so access here rests on the two listed permissions.
const RosterUser kOfficeManager{
    .id = u"u-owner"_s, .name = u"Азиза"_s, .permissions = {u"settings.manage"_s, u"locations.manage"_s}};

// Uses isVisible(), which also needs each ancestor to be shown, so children of a closed dialog are
// passed over. Gives null when none is visible, which lets callers poll until a dialog appears or
// check that there is none.
template <typename T> T *shownChild(const QWidget *root, const QString &name)
{
    for (T *child : root->findChildren<T *>(name)) {
        if (child->isVisible())
            return child;
    }
    return nullptr;
}

} // namespace

// The settings and locations screens driven as a person would, against the
// stand-in.
class OfficeSettingsScreensTest : public QObject
{
    Q_OBJECT

private:
    // Declared before m_location, so the folder's owner outlives the location.
    InstalledStores m_stores;
    ServedLocation m_location;

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the location starts, so that anything the start does with the journal already
        // uses this folder.
        sync::OutboxJournal::setFolder(m_stores.path(u"journal"_s));
        m_location.start(kOfficeLocation);
    }

    void cleanupTestCase() { m_location.stop(); }

    void init()
    {
        m_location.service->reset();
        // Issued after the reset, so the token belongs to the state the test will run on.
        velkHttp().identity().setToken(m_location.service->issueToken(kOfficeLocation));
    }

    // An edit of a switch asks before another location is chosen; staying
    // keeps the location, the picker's choice and the edit. An edit of the
    // organisation alone asks nothing.
    void switchOfLocationAsks()
    {
        // The demo takes bookings; the switch is turned on here.
        m_location.service->state()["locations"][0]["capabilities"]["reservationsEnabled"] = false;
        ShownOfficeScreen<SettingsScreen> shown(
            new SettingsScreen(ServiceClient(kOfficeLocation), kOfficeManager, u"Настройки"_s), {1280, 800});
        SettingsScreen *screen = shown.screen;
        // The capabilities are awaited as well as the busy flag, because the switch clicked below
        // is one of them.
        QTRY_VERIFY(screen->page()->capabilitiesLoaded() && !screen->page()->isBusy());
        QComboBox *picker = screen->locationPicker();
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->currentText(), u"Велк Центр"_s);
        QCOMPARE(screen->saveButton()->label(), settingsL().save);

        QTest::mouseClick(shown.find<ToggleSwitch>(u"switch_reservationsEnabled"_s), Qt::LeftButton);
        QVERIFY(screen->page()->location.isOn("reservationsEnabled"));
        picker->setCurrentIndex(1);
        // QComboBox emits activated() only for a user's choice, not for setCurrentIndex(), so the
        // test emits it by hand.
        emit picker->activated(1);
        QAbstractButton *stay = nullptr;
        // The assignment sits inside the macro so that the search is repeated at each poll; the
        // extra parentheses mark it as intended.
        QTRY_VERIFY((stay = shownChild<QAbstractButton>(&shown.window, u"unsavedStay"_s)));
        QTest::mouseClick(stay, Qt::LeftButton);
        // Asks the screen for its picker again instead of using the earlier pointer, so the check
        // follows whichever picker is now in use.
        QTRY_COMPARE(screen->locationPicker()->currentText(), u"Велк Центр"_s);
        QCOMPARE(screen->page()->chosenId(), kOfficeLocation);
        QVERIFY(screen->page()->location.isOn("reservationsEnabled"));

        // Saved, the location part is clean: a switch asks nothing.
        screen->save();
        // The label turns to "saved" once the save is done; switching earlier could still meet an
        // unsaved location.
        QTRY_COMPARE(screen->saveButton()->label(), settingsL().saved);
        shown.find<QLineEdit>(u"orgName"_s)->setText(u"Велк Групп"_s);
        picker = screen->locationPicker();
        picker->setCurrentIndex(1);
        emit picker->activated(1);
        QTRY_COMPARE(screen->page()->chosenId(), u"loc-park"_s);
        // Waiting until the new location can be edited puts the next check after the switch, when
        // a question would already have appeared.
        QTRY_VERIFY(screen->page()->locationEditable());
        QVERIFY(!shownChild<QAbstractButton>(&shown.window, u"unsavedStay"_s));
        QCOMPARE(screen->page()->org.name, u"Велк Групп"_s);
    }

    // A blank name keeps saving off; a refused delete keeps the dialog open
    // with the service's text.
    void locationDialog()
    {
        // An order that refers to loc-park gives the service a reason to refuse its deletion.
        m_location.service->state()["orders"].push_back({{"id", "o-park"}, {"locationId", "loc-park"}});
        ShownOfficeScreen<LocationsScreen> shown(
            new LocationsScreen(ServiceClient(kOfficeLocation), kOfficeManager, u"Точки"_s), {1280, 800});
        LocationsScreen *screen = shown.screen;
        QTRY_VERIFY(screen->page()->rows() && !screen->page()->isBusy());
        screen->edit(std::nullopt);
        QLineEdit *name = nullptr;
        QTRY_VERIFY((name = shownChild<QLineEdit>(&shown.window, u"locationName"_s)));
        auto *save = shownChild<QAbstractButton>(&shown.window, u"dialogSave"_s);
        QVERIFY(!save->isEnabled());
        // Three blanks are not a name: the text is no longer empty, yet saving must stay off.
        QTest::keyClicks(name, u"   "_s);
        QVERIFY(!save->isEnabled());
        // Typed as a keyboard would put it in (key clicks are ASCII only).
        name->insert(u"Сити  "_s);
        QVERIFY(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(screen->page()->rows()->size(), 3);
        // The field held "   Сити  ", so the name was trimmed at both ends before it was saved.
        // The new location joins the two already there as the last of three rows.
        QCOMPARE(LocationsPage::rowText(screen->page()->rows()->last(), "name"), u"Сити"_s);

        // Row 1 is taken to be loc-park, the location that was given an order above.
        screen->edit(screen->page()->rows()->at(1));
        QAbstractButton *remove = nullptr;
        QTRY_VERIFY((remove = shownChild<QAbstractButton>(&shown.window, u"dialogDelete"_s)));
        QTest::mouseClick(remove, Qt::LeftButton);
        QAbstractButton *confirm = nullptr;
        QTRY_VERIFY((confirm = shownChild<QAbstractButton>(&shown.window, u"confirmOk"_s)));
        QTest::mouseClick(confirm, Qt::LeftButton);
        // The toast is awaited first, so the open dialog and the three rows are checked after the
        // refusal has arrived.
        QTRY_VERIFY(shown.toast().contains(u"истори"_s));
        QVERIFY(shownChild<QLineEdit>(&shown.window, u"locationName"_s));
        QCOMPARE(screen->page()->rows()->size(), 3);
    }
};

VELK_TEST(OfficeSettingsScreensTest)

#include "office_settings_screens_test.moc"
