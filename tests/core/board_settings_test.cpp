/*
 * Checks how board settings are read from loosely formed JSON, brought into range and written
 * back, and what is derived from them: padded order numbers, the sound to play and absolute
 * addresses. Table-driven tests take their rows from a matching data slot, while the others build
 * their objects inline. Address results depend on one piece of shared state, the base address of
 * the HTTP identity, which is swapped before a test and put back afterwards.
 */
#include "test_main.h"

#include "core/http/http.h"
#include "core/menu/board_settings.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

// Qt Test finds the private slots by name. A slot ending in _data fills the table for the slot
// named without that suffix, so the two must be renamed together.
class BoardSettingsTest : public QObject
{
    Q_OBJECT

    QString m_savedBase;

private slots:
    // Runs before every test function and every data row, with cleanup() after each, even when a
    // comparison failed. The base is global, so without the restore later tests in the same
    // process would resolve addresses against the test host.
    void init()
    {
        m_savedBase = velkHttp().identity().base();
        velkHttp().identity().setBase(u"https://api.test.velk"_s);
    }
    void cleanup() { velkHttp().identity().setBase(m_savedBase); }

    // One settings object in, one key of the settings read back out.
    void reading_data()
    {
        // Both settings and expected hold JSON text, so an expected string carries its own quotes
        // and a missing address is the word null.
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("flash 0 clamps to 1") << uR"({"flashSeconds":0})"_s << u"flashSeconds"_s << u"1"_s;
        // A half goes away from zero: 2.5 gives 3, where rounding half to even would give 2.
        QTest::newRow("flash 2.5 rounds up") << uR"({"flashSeconds":2.5})"_s << u"flashSeconds"_s << u"3"_s;
        QTest::newRow("flash 99 clamps to 15") << uR"({"flashSeconds":99})"_s << u"flashSeconds"_s << u"15"_s;
        // A number sent as text is not converted. The wrong type yields the default 4, not 5.
        QTest::newRow("flash as text is default")
            << uR"({"flashSeconds":"5"})"_s << u"flashSeconds"_s << u"4"_s;
        // 1e300 fits no integer type, so the limit has to be applied before the value is narrowed;
        // converting such a double first is undefined behaviour.
        QTest::newRow("flash huge") << uR"({"flashSeconds":1e300})"_s << u"flashSeconds"_s << u"15"_s;
        QTest::newRow("auto-hide -3 clamps to 0")
            << uR"({"autoHideMinutes":-3})"_s << u"autoHideMinutes"_s << u"0"_s;
        QTest::newRow("auto-hide 1000 clamps to 240")
            << uR"({"autoHideMinutes":1000})"_s << u"autoHideMinutes"_s << u"240"_s;
        QTest::newRow("auto-hide 239.5 rounds away")
            << uR"({"autoHideMinutes":239.5})"_s << u"autoHideMinutes"_s << u"240"_s;
        QTest::newRow("digits 9 clamps to 5") << uR"({"numberDigits":9})"_s << u"numberDigits"_s << u"5"_s;
        QTest::newRow("digits null is default")
            << uR"({"numberDigits":null})"_s << u"numberDigits"_s << u"3"_s;
        // The short form is not expanded to #FFFFFF; the default background comes back instead.
        QTest::newRow("three-digit colour")
            << uR"({"background":"#FFF"})"_s << u"background"_s << u"\"#F4F4F5\""_s;
        QTest::newRow("lower-case colour kept")
            << uR"({"background":"#0b0b0f"})"_s << u"background"_s << u"\"#0b0b0f\""_s;
        QTest::newRow("colour with alpha")
            << uR"({"readyColor":"#FF15803D"})"_s << u"readyColor"_s << u"\"#15803D\""_s;
        QTest::newRow("colour without #")
            << uR"({"brandColor":"18181B"})"_s << u"brandColor"_s << u"\"#18181B\""_s;
        // Colours are not trimmed, unlike addresses: the leading space alone is enough to fall
        // back to the default.
        QTest::newRow("colour with spaces")
            << uR"({"cookingColor":" #000000"})"_s << u"cookingColor"_s << u"\"#D97706\""_s;
        QTest::newRow("colour not hex")
            << uR"({"cookingColor":"#00000G"})"_s << u"cookingColor"_s << u"\"#D97706\""_s;
        QTest::newRow("colour a number")
            << uR"({"background":16777215})"_s << u"background"_s << u"\"#F4F4F5\""_s;
        // The address is trimmed before it is judged, so three spaces count as none. With nothing
        // to play, "custom" then falls back to the default "chime". The next row reads the same
        // input and expects the address itself to be null.
        QTest::newRow("custom without address")
            << uR"({"sound":"custom","soundUrl":"   "})"_s << u"sound"_s << u"\"chime\""_s;
        QTest::newRow("blank address is none")
            << uR"({"sound":"custom","soundUrl":"   "})"_s << u"soundUrl"_s << u"null"_s;
        QTest::newRow("custom with address")
            << uR"({"sound":"custom","soundUrl":" /s.mp3 "})"_s << u"sound"_s << u"\"custom\""_s;
        QTest::newRow("sound address trimmed")
            << uR"({"sound":"custom","soundUrl":" /s.mp3 "})"_s << u"soundUrl"_s << u"\"/s.mp3\""_s;
        // Sound names are matched with case, so "BELL" is unknown and becomes the default.
        QTest::newRow("sound in capitals") << uR"({"sound":"BELL"})"_s << u"sound"_s << u"\"chime\""_s;
        QTest::newRow("sound none") << uR"({"sound":"none"})"_s << u"sound"_s << u"\"none\""_s;
        QTest::newRow("logo address trimmed")
            << uR"({"logoUrl":"  /l.png "})"_s << u"logoUrl"_s << u"\"/l.png\""_s;
        QTest::newRow("brand as a number") << uR"({"brandText":42})"_s << u"brandText"_s << u"\"\""_s;
        // Zero is not taken as false; only a real boolean replaces the default true.
        QTest::newRow("showLogo as a number") << uR"({"showLogo":0})"_s << u"showLogo"_s << u"true"_s;
        QTest::newRow("flash false") << uR"({"flash":false})"_s << u"flash"_s << u"false"_s;
        QTest::newRow("title of 100 cut to 80") << u"{\"cookingTitle\":\"%1\"}"_s.arg(QString(100, u'x'))
                                                << u"cookingTitle"_s << u"\"%1\""_s.arg(QString(80, u'x'));
        // Length is counted in UTF-16 units. After 79 letters the emoji takes units 80 and 81, so
        // a cut at 80 would leave half a pair; the whole pair is dropped and 79 letters remain.
        // The literal is not raw because \U0001F600 must become the character itself.
        QTest::newRow("cut keeps a surrogate pair whole")
            << u"{\"readyTitle\":\"%1\U0001F600z\"}"_s.arg(QString(79, u'x')) << u"readyTitle"_s
            << u"\"%1\""_s.arg(QString(79, u'x'));
        // Here 78 letters plus the two units of the pair make exactly 80, so only the final z is
        // lost.
        QTest::newRow("pair ending at 80 kept")
            << u"{\"brandText\":\"%1\U0001F600z\"}"_s.arg(QString(78, u'x')) << u"brandText"_s
            << u"\"%1\U0001F600\""_s.arg(QString(78, u'x'));
        QTest::newRow("settings not an object") << u"[1,2]"_s << u"numberDigits"_s << u"3"_s;
    }
    void reading()
    {
        QFETCH(QString, settings);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const Json out = BoardSettings::fromJson(json::parse(settings.toUtf8())).toJson();
        // Comparing dumped text also checks the number type, since a float 4.0 would print
        // differently from the integer 4. Parsing expected first evens out spacing and escapes.
        QCOMPARE(QString::fromStdString(out.at(json::toStd(key)).dump()),
                 QString::fromStdString(json::parse(expected.toUtf8()).dump()));
    }

    void defaultsWrittenInOrder()
    {
        const Json written = BoardSettings().toJson();
        // The adjacent raw literals are joined before the _s suffix applies, so one suffix covers
        // the whole text. Unset addresses are written as null, not left out.
        const Json expected = json::parse(
            uR"({"showLogo":true,"logoUrl":null,"brandText":"","cookingTitle":"Готовится / Tayyorlanmoqda",)"
            uR"("readyTitle":"Готово / Tayyor","showCooking":true,"background":"#F4F4F5","brandColor":"#18181B",)"
            uR"("cookingColor":"#D97706","readyColor":"#15803D","flash":true,"flashSeconds":4,"sound":"chime",)"
            uR"("soundUrl":null,"autoHideMinutes":10,"numberDigits":3})"_s.toUtf8());
        QCOMPARE(QString::fromStdString(written.dump()), QString::fromStdString(expected.dump()));
        QCOMPARE(BoardSettings::fromJson(Json()), BoardSettings());
    }

    void writtenSettingsReadBackEqual()
    {
        // Every field differs from its default, so one lost on the way would come back as the
        // default and break the equality. The values must also be ones that reading leaves alone:
        // 15 and the zeros sit on the limits, and "custom" needs its address.
        BoardSettings s;
        s.showLogo = false;
        s.logoUrl.emplace(u"/uploads/logo.png"_s);
        s.brandText = u"Чайхана"_s;
        s.cookingTitle = u"Cooking"_s;
        s.readyTitle = u"Ready"_s;
        s.showCooking = false;
        s.background = u"#0b0b0f"_s;
        s.brandColor = u"#FFFFFF"_s;
        s.cookingColor = u"#123456"_s;
        s.readyColor = u"#ABCDEF"_s;
        s.flash = false;
        s.flashSeconds = 15;
        s.sound = u"custom"_s;
        s.soundUrl.emplace(u"https://cdn.x/ding.mp3"_s);
        s.autoHideMinutes = 0;
        s.numberDigits = 0;
        QCOMPARE(BoardSettings::fromJson(s.toJson()), s);
        QCOMPARE(BoardSettings::fromJson(BoardSettings().toJson()), BoardSettings());
    }

    void sounds()
    {
        BoardSettings s;
        QCOMPARE(s.soundAsset(), std::optional(u"sounds/board-chime.wav"_s));
        QCOMPARE(s.customSoundUrl(), std::nullopt);
        // Together with the default chime, these are the built-in names; each maps to its own
        // asset path.
        for (const char *name : {"bell", "rising", "fanfare", "notify"}) {
            s = BoardSettings::fromJson(Json{{"sound", name}});
            QCOMPARE(s.soundAsset(), std::optional(u"sounds/board-%1.wav"_s.arg(QLatin1String(name))));
        }
        s = BoardSettings::fromJson(Json{{"sound", "none"}});
        QCOMPARE(s.soundAsset(), std::nullopt);
        QCOMPARE(s.customSoundUrl(), std::nullopt);

        // An asset path and a custom address exclude each other. A relative address is resolved
        // against the base set in init(), while an absolute one passes unchanged.
        s = BoardSettings::fromJson(Json{{"sound", "custom"}, {"soundUrl", "/uploads/ding.mp3"}});
        QCOMPARE(s.soundAsset(), std::nullopt);
        QCOMPARE(s.customSoundUrl(), std::optional(u"https://api.test.velk/uploads/ding.mp3"_s));
        s = BoardSettings::fromJson(Json{{"sound", "custom"}, {"soundUrl", "https://cdn.x/d.mp3"}});
        QCOMPARE(s.customSoundUrl(), std::optional(u"https://cdn.x/d.mp3"_s));
        // A sound set in code to no built-in name gives no asset path.
        s.sound = u"../../etc/passwd"_s;
        // Assigning the field bypasses fromJson(), which would have turned an unknown name into
        // "chime", so soundAsset() has to check the name itself.
        QCOMPARE(s.soundAsset(), std::nullopt);
    }

    void number_data()
    {
        QTest::addColumn<int>("digits");
        // Row values must have exactly the column's type, hence the explicit std::optional<qint64>
        // around each number; a bare 7 would be an int and be refused.
        QTest::addColumn<std::optional<qint64>>("n");
        QTest::addColumn<QString>("shown");
        QTest::newRow("padded") << 3 << std::optional<qint64>(7) << u"007"_s;
        QTest::newRow("no padding") << 0 << std::optional<qint64>(7) << u"7"_s;
        QTest::newRow("never cut") << 3 << std::optional<qint64>(12345) << u"12345"_s;
        QTest::newRow("none") << 0 << std::optional<qint64>() << u""_s;
        // The digit count is a minimum width, and a missing number is padded like an empty text:
        // width 2 gives "00", width 0 gives nothing.
        QTest::newRow("none padded") << 2 << std::optional<qint64>() << u"00"_s;
        QTest::newRow("five digits") << 5 << std::optional<qint64>(42) << u"00042"_s;
    }
    void number()
    {
        QFETCH(int, digits);
        QFETCH(std::optional<qint64>, n);
        QFETCH(QString, shown);
        BoardSettings s;
        s.numberDigits = digits;
        QCOMPARE(s.number(n), shown);
    }

    // An order row's number as the service sent it: a whole number, a text
    // or none.
    void numberOf_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<Json>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("integer") << 3 << Json(35) << u"035"_s;
        QTest::newRow("whole float") << 3 << Json(35.0) << u"035"_s;
        // Text is padded just as a number is: "35" at width 4 becomes "0035".
        QTest::newRow("text") << 4 << Json("35") << u"0035"_s;
        QTest::newRow("text as it is") << 0 << Json("A7") << u"A7"_s;
        // 3.5 is neither rounded nor cut to 3; it counts as no number. QString() compares equal to
        // any empty string, null or not.
        QTest::newRow("fraction is none") << 0 << Json(3.5) << QString();
        QTest::newRow("null") << 0 << Json() << QString();
        QTest::newRow("object") << 2 << Json::object() << u"00"_s;
    }
    void numberOf()
    {
        QFETCH(int, digits);
        QFETCH(Json, value);
        QFETCH(QString, shown);
        BoardSettings s;
        s.numberDigits = digits;
        QCOMPARE(s.numberOf(value), shown);
    }

    void boardInfo()
    {
        const BoardInfo none = BoardInfo::fromJson(Json());
        QCOMPARE(none.settings, BoardSettings());
        QCOMPARE(none.logo, std::nullopt);
        const BoardInfo empty = BoardInfo::fromJson(Json::object());
        QCOMPARE(empty.settings, BoardSettings());
        QCOMPARE(empty.logo, std::nullopt);
        QCOMPARE(empty.brand, QString());

        // The double braces around numberDigits make an object with one key; a single pair would
        // make an array of two values.
        const BoardInfo full = BoardInfo::fromJson(
            Json{{"settings", {{"numberDigits", 2}}}, {"logo", "/org/logo.png"}, {"brand", "Chayxona"}});
        QCOMPARE(full.settings.numberDigits, 2);
        QCOMPARE(full.logo, std::optional(u"/org/logo.png"_s)); // as sent
        QCOMPARE(boardAbsUrl(*full.logo), std::optional(u"https://api.test.velk/org/logo.png"_s));
        QCOMPARE(full.brand, u"Chayxona"_s);

        // A present key of the wrong type throws here, whereas a wrong type inside the settings
        // object quietly gives that field's default.
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, BoardInfo::fromJson(Json{{"settings", "x"}}));
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, BoardInfo::fromJson(Json{{"logo", 5}}));
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, BoardInfo::fromJson(Json{{"brand", Json::array()}}));
    }

    void absoluteAddresses()
    {
        QCOMPARE(boardAbsUrl(u"/a.png"_s), std::optional(u"https://api.test.velk/a.png"_s));
        // Exactly one slash joins base and path, whether or not the path brings its own.
        QCOMPARE(boardAbsUrl(u"a.png"_s), std::optional(u"https://api.test.velk/a.png"_s));
        QCOMPARE(boardAbsUrl(u"https://cdn.x/a.png"_s), std::optional(u"https://cdn.x/a.png"_s));
        QCOMPARE(boardAbsUrl(u"ftp://cdn.x/a.png"_s), std::nullopt);
        // An empty address gives no result instead of the bare base address.
        QCOMPARE(boardAbsUrl(u""_s), std::nullopt);
    }
};

VELK_TEST(BoardSettingsTest)

#include "board_settings_test.moc"
