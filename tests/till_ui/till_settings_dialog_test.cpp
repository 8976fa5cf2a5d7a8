/*
 * Drives the screen settings dialog with taps on its chips and checks what the user sees against
 * what reaches the stored preferences. Each case gets its own stores, keyboard, sound recorder and
 * dialog from init(), while WorkplacePrefs and TapSound are shared by the whole process and are
 * set back there by hand. The active user is not set back, so the order of the cases matters.
 * Chips are addressed by group and position, as chipGroups() finds them, so moving a chip in the
 * dialog changes what the indexes in the cases mean.
 */
#include "installed_stores.h"
#include "test_main.h"
#include "till_dialog_fixture.h"

#include "core/tap_sound.h"
#include "core/workplace_prefs.h"
#include "i18n/keyboard_l.h"
#include "i18n/l.h"
#include "kit/keyboard/virtual_keyboard.h"
#include "kit/till/chip.h"
#include "kit/till/primary_button.h"
#include "kit/till/screen_settings.h"
#include "platform/sound_player.h"

#include <QLabel>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

// The chips of the dialog's groups, in order, each group's labels.
QList<QList<Chip *>> chipGroups(QWidget *modal)
{
    QList<QList<Chip *>> groups;
    for (QWidget *row : modal->findChildren<QWidget *>(u"choices"_s)) {
        QList<Chip *> chips;
        // Direct children only, so a chip nested deeper in a row would not shift the positions the
        // cases index by.
        for (Chip *chip : row->findChildren<Chip *>(Qt::FindDirectChildrenOnly))
            chips.append(chip);
        groups.append(chips);
    }
    return groups;
}

// Flattens the groups into one list. With one chip selected per group it has five labels; a group
// with none or two selected changes its length and fails the comparison.
QStringList selectedLabels(QWidget *modal)
{
    QStringList labels;
    for (const QList<Chip *> &group : chipGroups(modal)) {
        for (Chip *chip : group) {
            if (chip->isSelected())
                labels.append(chip->text());
        }
    }
    return labels;
}

} // namespace

// Runs apart: the run's workplace preferences must not know a user yet.
class ScreenSettingsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_stores = std::make_unique<InstalledStores>();
        // The keyboard keeps its mode in this case's own store, so it is built after the stores
        // and has to go before them.
        m_keyboard = std::make_unique<VirtualKeyboard>(&m_stores->prefs());
        VirtualKeyboard::setInstance(m_keyboard.get());
        // The run's services start each case from the defaults, nothing stored.
        WorkplacePrefs::instance().setTileSize(TileSize::Medium);
        WorkplacePrefs::instance().setShowPrices(true);
        TapSound::instance().setEnabled(true);
        // Comes after the setters above, so that any key they wrote is removed too and the case
        // begins with no velk. key.
        m_stores->prefs().removePrefix(u"velk."_s);
        m_player = std::make_unique<RecordingSoundPlayer>();
        // The recorder is attached after sound is switched on, so played holds nothing from the
        // setup.
        TapSound::instance().setPlayer(m_player.get());
        m_stage = std::make_unique<DialogStage>();
        showScreenSettings(m_stage->page());
        QTRY_VERIFY(m_stage->find<ScreenSettings>());
    }

    void cleanup()
    {
        // The dialog goes first, while the player, keyboard and stores it works with still exist.
        // The two shared pointers are then cleared before their objects are destroyed, the player
        // living on until the next init() replaces it.
        m_stage.reset();
        TapSound::instance().setPlayer(nullptr);
        VirtualKeyboard::setInstance(nullptr);
        m_keyboard.reset();
        m_stores.reset();
    }

    // Runs first: no user has opened the till in this run.
    void aWithoutUserScaleIsNotStored()
    {
        // Qt Test runs the slots in the order they are declared, and later cases set an active
        // user that nobody unsets. Putting a case with a user above this one would make this check
        // fail.
        QVERIFY(!WorkplacePrefs::instance().activeUserId());
        // Group 0 is the text size and chip 3 its last choice, 130 %, hence the scale of 1.3
        // below.
        m_stage->tap(chipGroups(m_stage->modal())[0][3]);
        QCOMPARE(WorkplacePrefs::instance().textScale(), 1.3);
        // The scale takes effect for the running till, but its key carries a user id
        // (velk.textScale.u-1 in the cases below), and without a user there is none to write it
        // under.
        QVERIFY(m_stores->prefs().keys(u"velk.textScale"_s).isEmpty());
        QVERIFY(chipGroups(m_stage->modal())[0][3]->isSelected());
    }

    void showsTheCurrentValues()
    {
        WorkplacePrefs::instance().setActiveUser(u"u-1"_s);
        // The case before left the shared preferences at 1.3, which clearing the store does not
        // undo by itself.
        WorkplacePrefs::instance().setTextScale(1.0);
        const QList<QList<Chip *>> groups = chipGroups(m_stage->modal());
        QCOMPARE(groups.size(), 5);
        QStringList labels;
        for (const auto &group : groups) {
            for (Chip *chip : group)
                labels.append(chip->text());
        }
        // Pins both the order and the sizes of the groups: 4 text sizes, 3 tile sizes, 2 for
        // sound, 2 for prices and 3 keyboard modes, 14 labels in all. The indexes used in the
        // other cases rest on this.
        QCOMPARE(labels,
                 (QStringList{u"85 %"_s, u"100 %"_s, u"115 %"_s, u"130 %"_s, l().tileSmall, l().tileMedium,
                              l().tileLarge, l().on, l().off, l().showPrices, l().hidePrices,
                              keyboardL().modeAuto, keyboardL().modeAlways, keyboardL().modeOff}));
        // Defaults: 100 %, normal tiles, sound on, prices shown, keyboard auto.
        QCOMPARE(selectedLabels(m_stage->modal()),
                 (QStringList{u"100 %"_s, l().tileMedium, l().on, l().showPrices, keyboardL().modeAuto}));
        QStringList hints;
        for (QLabel *hint : m_stage->modal()->findChildren<QLabel *>(u"hint"_s))
            hints.append(hint->text());
        QCOMPARE(hints, (QStringList{l().textSizeHint, l().tileSizeHint, l().tapSoundHint, l().pricesHint,
                                     keyboardL().settingsHint}));
        // Another screen's change shows at once.
        WorkplacePrefs::instance().setTileSize(TileSize::Large);
        m_keyboard->setMode(KeyboardMode::Off);
        // Compared without waiting and without reopening the dialog, so the chips must follow both
        // services within the setter calls.
        QCOMPARE(selectedLabels(m_stage->modal()),
                 (QStringList{u"100 %"_s, l().tileLarge, l().on, l().showPrices, keyboardL().modeOff}));
    }

    void chipWritesItsKey_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("chip");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        // The text size is the one key that ends in the user id; the other settings belong to the
        // workplace and have a plain key.
        QTest::newRow("text 85 %") << 0 << 0 << u"velk.textScale.u-1"_s << u"0.85"_s;
        QTest::newRow("text 115 %") << 0 << 2 << u"velk.textScale.u-1"_s << u"1.15"_s;
        QTest::newRow("small tiles") << 1 << 0 << u"velk.tileSize"_s << u"0"_s;
        QTest::newRow("large tiles") << 1 << 2 << u"velk.tileSize"_s << u"2"_s;
        QTest::newRow("sound off") << 2 << 1 << u"velk.tapSound"_s << u"false"_s;
        QTest::newRow("prices hidden") << 3 << 1 << u"velk.showPrices"_s << u"false"_s;
        QTest::newRow("keyboard always") << 4 << 1 << u"velk.keyboardMode"_s << u"1"_s;
        QTest::newRow("keyboard off") << 4 << 2 << u"velk.keyboardMode"_s << u"2"_s;
    }
    void chipWritesItsKey()
    {
        QFETCH(int, group);
        QFETCH(int, chip);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        WorkplacePrefs::instance().setActiveUser(u"u-1"_s);
        // Taken after the user is set, so a key written by that step counts as present before and
        // not as the chip's doing.
        const QStringList before = m_stores->prefs().keys(u"velk."_s);
        Chip *tapped = chipGroups(m_stage->modal())[group][chip];
        m_stage->tap(tapped);
        const auto value = m_stores->prefs().value(key);
        QVERIFY2(value, qPrintable(key));
        // The value is compared as its dumped text, which also pins its type: 0.85 and false are a
        // number and a boolean, as a string would show its quotes.
        QCOMPARE(QString::fromStdString(value->dump()), stored);
        QVERIFY(tapped->isSelected());
        QStringList after = m_stores->prefs().keys(u"velk."_s);
        // With its own key taken out the list must equal the earlier one, so the tap may add
        // nothing else. It also means the key must not have been there before the tap.
        after.removeAll(key);
        QCOMPARE(after, before);
    }

    void selectedChipWritesNothing_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("chip");
        QTest::newRow("text 100 %") << 0 << 1;
        QTest::newRow("normal tiles") << 1 << 1;
        QTest::newRow("sound on") << 2 << 0;
        QTest::newRow("prices shown") << 3 << 0;
        QTest::newRow("keyboard auto") << 4 << 0;
    }
    void selectedChipWritesNothing()
    {
        QFETCH(int, group);
        QFETCH(int, chip);
        // A user no other case touches, so no text size was chosen for it and 100 % is expected to
        // be the selected chip.
        WorkplacePrefs::instance().setActiveUser(u"u-2"_s);
        const QStringList before = m_stores->prefs().keys(u"velk."_s);
        Chip *tapped = chipGroups(m_stage->modal())[group][chip];
        QVERIFY(tapped->isSelected());
        m_stage->tap(tapped);
        QCOMPARE(m_stores->prefs().keys(u"velk."_s), before);
        // Sound is on since init(), so an empty list shows that the tap on a selected chip was
        // silent, not that sound was off.
        QVERIFY(m_player->played.isEmpty());
    }

    void soundClicksWhenTurnedOn()
    {
        // Group 2 is the sound, with on at 0 and off at 1. The chips are looked up once, so the
        // dialog must keep the same widgets across both taps.
        const QList<QList<Chip *>> groups = chipGroups(m_stage->modal());
        m_stage->tap(groups[2][1]);
        QVERIFY(m_player->played.isEmpty());
        // Turning sound off must be silent and turning it on must give exactly one click, so the
        // list holds a single asset after both taps.
        m_stage->tap(groups[2][0]);
        QCOMPARE(m_player->played, QStringList{TapSound::assetOf(TapSound::Sound::Click)});
    }

    void doneCloses()
    {
        auto *done = m_stage->find<PrimaryButton>(u"done"_s);
        QVERIFY(done);
        QCOMPARE(done->text(), l().done);
        m_stage->tap(done);
        QTRY_VERIFY(!m_stage->modal());
    }

private:
    // Declared in the order of creation. Members are destroyed in reverse, so the dialog would go
    // before the keyboard and the keyboard before the stores even without cleanup().
    std::unique_ptr<InstalledStores> m_stores;
    std::unique_ptr<VirtualKeyboard> m_keyboard;
    std::unique_ptr<RecordingSoundPlayer> m_player;
    std::unique_ptr<DialogStage> m_stage;
};

VELK_TEST(ScreenSettingsTest)
#include "till_settings_dialog_test.moc"
