/*
 * Checks that the workplace preferences and the tap sound switch come back from a preference store
 * as they should, and that setters announce and store real changes only. Each case builds a store
 * of its own and then the object under test over it, so values put in before load() play the part
 * of an earlier run. The table-driven cases write raw JSON, which lets values of the wrong kind
 * reach the loaders. Signal spies count the announcements, and a recording player logs which clips
 * were asked for and which were played.
 */
#include "test_main.h"

#include "core/tap_sound.h"
#include "core/workplace_prefs.h"
#include "platform/prefs.h"
#include "platform/sound_player.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

namespace {

// A fresh preference file per test.
class FreshPrefs
{
public:
    FreshPrefs()
        : m_prefs(std::make_unique<Prefs>(m_dir.filePath(u"prefs.sqlite"_qs)))
    {}
    Prefs *operator->() { return m_prefs.get(); }
    Prefs *get() { return m_prefs.get(); }

private:
    // Must stay declared before m_prefs: members are built in this order, and the constructor
    // takes the file path from the directory. Destruction runs the other way, so the Prefs object
    // is gone before the directory is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<Prefs> m_prefs;
};

// Keeps the kind of the stored value under the row's control: 2, 2.0 and "2" become three
// different JSON values, and only the first is a tile size.
Json parsed(const QString &text)
{
    return Json::parse(text.toStdString());
}

} // namespace

class WorkplacePrefsTest : public QObject
{
    Q_OBJECT

private slots:
    void loadTileSizeAndPrices_data()
    {
        QTest::addColumn<QString>("tileSize");   // stored JSON, "" = none
        QTest::addColumn<QString>("showPrices"); // stored JSON, "" = none
        QTest::addColumn<int>("expectedTile");
        QTest::addColumn<bool>("expectedPrices");
        // One announcement per accepted value, even when it equals the default: "true" for the
        // prices changes nothing yet gives 1, while a rejected value gives 0.
        QTest::addColumn<int>("notifications");

        const int small = int(TileSize::Small), medium = int(TileSize::Medium), large = int(TileSize::Large);
        QTest::newRow("nothing stored") << ""
                                        << "" << medium << true << 0;
        QTest::newRow("small") << "0"
                               << "" << small << true << 1;
        QTest::newRow("large, prices hidden") << "2"
                                              << "false" << large << false << 2;
        // The sizes run from 0 to 2, so 3 and -1 miss the range by one on either side. Both leave
        // the medium default instead of being clamped to the nearest size.
        QTest::newRow("3 is no size") << "3"
                                      << "" << medium << true << 0;
        QTest::newRow("-1 is no size") << "-1"
                                       << "" << medium << true << 0;
        // 2.0 equals the number for Large but is parsed as a fraction, and the loader takes whole
        // numbers only.
        QTest::newRow("fraction is no size") << "2.0"
                                             << "" << medium << true << 0;
        QTest::newRow("text is no size") << R"("2")"
                                         << "" << medium << true << 0;
        // The quotes make this a string, so it does not hide the prices; the default of showing
        // them stays.
        QTest::newRow("prices as text are none") << ""
                                                 << R"("false")" << medium << true << 0;
        QTest::newRow("prices stored as shown") << ""
                                                << "true" << medium << true << 1;
    }

    void loadTileSizeAndPrices()
    {
        QFETCH(QString, tileSize);
        QFETCH(QString, showPrices);
        QFETCH(int, expectedTile);
        QFETCH(bool, expectedPrices);
        QFETCH(int, notifications);

        FreshPrefs store;
        // An empty column leaves the key out of the store altogether, which is a different case
        // from a stored empty text.
        if (!tileSize.isEmpty())
            QVERIFY(store->set(u"velk.tileSize"_qs, parsed(tileSize)));
        if (!showPrices.isEmpty())
            QVERIFY(store->set(u"velk.showPrices"_qs, parsed(showPrices)));
        WorkplacePrefs prefs(store.get());
        // Connected before load(), which announces while it runs; a later spy would count nothing.
        QSignalSpy changed(&prefs, &WorkplacePrefs::changed);
        prefs.load();
        QCOMPARE(int(prefs.tileSize()), expectedTile);
        QCOMPARE(prefs.showPrices(), expectedPrices);
        QCOMPARE(changed.size(), notifications);
        QCOMPARE(prefs.textScale(), 1.0); // waits for a user
    }

    void activeUserTakesTheirScale_data()
    {
        QTest::addColumn<QString>("stored"); // JSON under velk.textScale.u1, "" = none
        QTest::addColumn<double>("scale");

        QTest::newRow("nothing stored") << "" << 1.0;
        QTest::newRow("0.85") << "0.85" << 0.85;
        QTest::newRow("1.15") << "1.15" << 1.15;
        QTest::newRow("1.3") << "1.3" << 1.3;
        QTest::newRow("whole 1") << "1" << 1.0;
        // 1.2 lies between the accepted 1.15 and 1.3 but is not rounded to either; the user gets
        // the default 1.0.
        QTest::newRow("1.2 is not a scale") << "1.2" << 1.0;
        QTest::newRow("text is no scale") << R"("1.15")" << 1.0;
    }

    void activeUserTakesTheirScale()
    {
        QFETCH(QString, stored);
        QFETCH(double, scale);

        FreshPrefs store;
        // A second user's scale is in the store from the start, so a lookup that ignored the user
        // id would show up in the rows for u1. The last step switches to this user.
        QVERIFY(store->setNumber(u"velk.textScale.u2"_qs, 1.3));
        if (!stored.isEmpty())
            QVERIFY(store->set(u"velk.textScale.u1"_qs, parsed(stored)));
        WorkplacePrefs prefs(store.get());
        // Differs from the default on purpose: in the "nothing stored" row the scale must go from
        // 0.85 back to 1.0, so a scale set without a user does not pass to the next one.
        prefs.setTextScale(0.85); // a scale from before any user

        QSignalSpy changed(&prefs, &WorkplacePrefs::changed);
        prefs.setActiveUser(u"u1"_qs);
        QCOMPARE(prefs.activeUserId(), std::optional(u"u1"_qs));
        QCOMPARE(prefs.textScale(), scale);
        // The change of user is announced even if the scale stays as it was: in the "0.85" row it
        // is 0.85 before and after, and the count is still 1.
        QCOMPARE(changed.size(), 1);

        // The same user again changes nothing and announces nothing.
        prefs.setActiveUser(u"u1"_qs);
        QCOMPARE(changed.size(), 1);
        // Another user brings their own.
        prefs.setActiveUser(u"u2"_qs);
        QCOMPARE(prefs.textScale(), 1.3);
        QCOMPARE(changed.size(), 2);
    }

    void textScaleIsStoredPerUser()
    {
        FreshPrefs store;
        WorkplacePrefs prefs(store.get());
        QSignalSpy changed(&prefs, &WorkplacePrefs::changed);

        prefs.setTextScale(1.2); // not a scale
        QCOMPARE(prefs.textScale(), 1.0);
        prefs.setTextScale(1.0); // the current one
        // Covers both calls above: neither a refused scale nor a repeated one is announced.
        QCOMPARE(changed.size(), 0);

        prefs.setTextScale(1.15); // no user: for this run only
        QCOMPARE(prefs.textScale(), 1.15);
        QCOMPARE(changed.size(), 1);
        // The key ends in the user's id, so without a user nothing may be written under the
        // prefix.
        QVERIFY(store->keys(u"velk.textScale."_qs).isEmpty());

        prefs.setActiveUser(u"u7"_qs);
        // Nothing is stored for u7, so the 1.15 of this run gives way to the default.
        QCOMPARE(prefs.textScale(), 1.0);
        prefs.setTextScale(1.3);
        QCOMPARE(store->number(u"velk.textScale.u7"_qs), std::optional(1.3));

        // A later run: the user's scale comes back when they open the till.
        WorkplacePrefs next(store.get());
        next.load();
        // load() leaves the scale alone, because the key to read is known only once a user is
        // active.
        QCOMPARE(next.textScale(), 1.0);
        next.setActiveUser(u"u7"_qs);
        QCOMPARE(next.textScale(), 1.3);
    }

    // The value and the announcement come before the write: a listener sees
    // the new value while the store still holds the old one.
    void settersAnnounceThenStore()
    {
        FreshPrefs store;
        WorkplacePrefs prefs(store.get());
        // Starts at a value the store does not hold here. Finding std::nullopt afterwards
        // therefore proves both that the listener ran and that the key was still missing when it
        // did.
        std::optional<qint64> storedWhenAnnounced = -1;
        connect(&prefs, &WorkplacePrefs::changed, this,
                [&] { storedWhenAnnounced = store->integer(u"velk.tileSize"_qs); });

        prefs.setTileSize(TileSize::Large);
        QCOMPARE(storedWhenAnnounced, std::nullopt);
        QCOMPARE(store->integer(u"velk.tileSize"_qs), std::optional<qint64>(2));

        QSignalSpy changed(&prefs, &WorkplacePrefs::changed);
        // Both calls repeat the current value: Large was set above, and showing the prices is the
        // default. Neither may announce, and the prices key must not appear in the store.
        prefs.setTileSize(TileSize::Large);
        prefs.setShowPrices(true);
        QCOMPARE(changed.size(), 0);
        QVERIFY(!store->contains(u"velk.showPrices"_qs));

        prefs.setShowPrices(false);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(store->boolean(u"velk.showPrices"_qs), std::optional(false));

        // A second object over the same store shows that what the setters write is in a form
        // load() accepts.
        WorkplacePrefs next(store.get());
        next.load();
        QCOMPARE(next.tileSize(), TileSize::Large);
        QCOMPARE(next.showPrices(), false);
    }
};

class TapSoundTest : public QObject
{
    Q_OBJECT

private slots:
    void loadReadsTheSwitch_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing stored") << "" << true;
        QTest::newRow("off") << "false" << false;
        QTest::newRow("on") << "true" << true;
        // 0 is a number and not a boolean, so it does not switch the sound off.
        QTest::newRow("wrong kind counts as none") << "0" << true;
    }

    void loadReadsTheSwitch()
    {
        QFETCH(QString, stored);
        QFETCH(bool, enabled);
        FreshPrefs store;
        if (!stored.isEmpty())
            QVERIFY(store->set(u"velk.tapSound"_qs, parsed(stored)));
        TapSound sound(store.get());
        QSignalSpy changed(&sound, &TapSound::changed);
        sound.load();
        QCOMPARE(sound.enabled(), enabled);
        // Exactly one announcement in every row, even with nothing stored, unlike
        // WorkplacePrefs::load(), which announces per accepted value.
        QCOMPARE(changed.size(), 1);
    }

    void switchingOnPlaysOneClick()
    {
        FreshPrefs store;
        // Declared before the TapSound, which is given only its address, so that the player
        // outlives it.
        RecordingSoundPlayer player;
        TapSound sound(store.get());
        sound.setPlayer(&player);
        QSignalSpy changed(&sound, &TapSound::changed);

        sound.setEnabled(true); // already on
        QCOMPARE(changed.size(), 0);
        QVERIFY(!store->contains(u"velk.tapSound"_qs));

        sound.setEnabled(false);
        QCOMPARE(store->boolean(u"velk.tapSound"_qs), std::optional(false));
        QVERIFY(player.played.isEmpty());
        // While switched off, a sound stops before the player is even asked for a clip, hence the
        // check on requested as well as on played.
        sound.click();
        sound.error();
        QVERIFY(player.played.isEmpty());
        QVERIFY(player.requested.isEmpty());

        sound.setEnabled(true);
        // One for off and one for on; the first call repeated the current state and does not
        // count.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(store->boolean(u"velk.tapSound"_qs), std::optional(true));
        QCOMPARE(player.played, QStringList{u"sounds/click.wav"_qs});
    }

    // One clip per sound, made on first use and restarted on every play; the
    // sounds keep their own clips.
    void clipsAreMadeOnceAndRestarted()
    {
        FreshPrefs store;
        RecordingSoundPlayer player;
        TapSound sound(store.get());
        sound.setPlayer(&player);

        sound.click();
        sound.click();
        sound.success();
        sound.click();
        // Four plays but two requests: the second and third click reuse the clip made by the
        // first, and the success sound in between does not displace it.
        QCOMPARE(player.requested, (QStringList{u"sounds/click.wav"_qs, u"sounds/success.wav"_qs}));
        QCOMPARE(player.played, (QStringList{u"sounds/click.wav"_qs, u"sounds/click.wav"_qs,
                                             u"sounds/success.wav"_qs, u"sounds/click.wav"_qs}));
    }

    void failuresAreSilentAndRetried()
    {
        FreshPrefs store;
        RecordingSoundPlayer player;
        TapSound sound(store.get());
        sound.setPlayer(&player);

        // A missing file: every play tries again.
        player.missing = {u"sounds/error.wav"_qs};
        sound.error();
        sound.error();
        QCOMPARE(player.requested.count(u"sounds/error.wav"_qs), 2);
        QVERIFY(player.played.isEmpty());

        // A clip that refuses to play is dropped and made again next time.
        player.failing = {u"sounds/success.wav"_qs};
        sound.success();
        sound.success();
        // Two requests for two plays: the clip that refused was not kept for the second call.
        QCOMPARE(player.requested.count(u"sounds/success.wav"_qs), 2);
        player.failing.clear();
        sound.success();
        sound.success();
        // The third call needs a new clip, as the second one was dropped, which makes 3 requests.
        // The fourth reuses it, so the count stays at 3. Of the four calls only the last two were
        // played.
        QCOMPARE(player.requested.count(u"sounds/success.wav"_qs), 3);
        QCOMPARE(player.played.count(u"sounds/success.wav"_qs), 2);

        // No player at all: nothing happens.
        TapSound silent(store.get());
        silent.click();
    }
};

VELK_TEST(WorkplacePrefsTest)
VELK_TEST(TapSoundTest)

#include "workplace_prefs_test.moc"
