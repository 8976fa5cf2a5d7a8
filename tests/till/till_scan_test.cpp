/*
 * Checks how a scanned or typed code turns into a product of the menu. One class calls resolveScan
 * directly on a small hand-built menu; the other drives a TillSession, feeding it single keys or a
 * whole search text, and looks at what comes out. The two meet in the label rows, where a 13-digit
 * code has to yield both a product and a weight. Key timing comes from a test clock installed
 * before each session is built, so gaps are exact and no test sleeps.
 */
#include "test_main.h"

#include "core/json.h"
#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "platform/clock.h"
#include "sync/offline_store.h"
#include "till/session/scan_match.h"
#include "till/session/till_session.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

// A packaged product with its own 13-digit code, a short-coded one, and a
// weighed one whose barcode and unit each row chooses.
Menu scanMenu(const QString &weighedBarcode, const QString &unit)
{
    Json weighed{{"id", "p-cheese"},     {"categoryId", "c"},    {"name", {{"ru", "Сыр"}}},
                 {"basePrice", 100'000}, {"soldByWeight", true}, {"unit", unit.toStdString()}};
    // An empty weighedBarcode leaves the key out of the product instead of storing an empty code.
    if (!weighedBarcode.isEmpty())
        weighed["barcode"] = weighedBarcode.toStdString();
    // p-bad-label's code differs from the label 2200123012500 in the last digit alone, so it can
    // be found only by comparing whole barcodes.
    const Json menu{
        {"currency", "UZS"},
        {"categories", Json::array({{{"id", "c"}, {"name", {{"ru", "Все"}}}}})},
        {"products", Json::array({{{"id", "p-water"},
                                   {"categoryId", "c"},
                                   {"name", {{"ru", "Вода"}}},
                                   {"basePrice", 500'000},
                                   {"barcode", "4601234567893"}},
                                  {{"id", "p-short"},
                                   {"categoryId", "c"},
                                   {"name", {{"ru", "Жвачка"}}},
                                   {"basePrice", 200'000},
                                   {"barcode", "123456"}},
                                  {{"id", "p-bad-label"},
                                   {"categoryId", "c"},
                                   {"name", {{"ru", "Наклейка"}}},
                                   {"basePrice", 300'000},
                                   {"barcode", "2200123012501"}},
                                  weighed})},
    };
    return Menu::fromJson(menu);
}

} // namespace

// A code from the scanner or the search field: a product's own barcode
// first, then a scale's label for the weighed product it numbers.
class ScanResolveTest : public QObject
{
    Q_OBJECT

private slots:
    void resolves_data()
    {
        QTest::addColumn<QString>("weighedBarcode");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("product"); // empty: nothing
        QTest::addColumn<std::optional<double>>("weight");

        // The rows stream a typed empty optional because QTest requires the streamed type to match
        // the column; a bare std::nullopt would not.
        const std::optional<double> none;
        // The last 0 is the EAN-13 check digit: 2+0+1+3+1+5 = 12, plus 3 × (2+0+2+0+2+0) = 18,
        // gives 30, already a multiple of ten.
        const QString label = u"2200123012500"_s; // prefix 22, PLU 00123, 1 250 g
        QTest::newRow("own barcode") << u"123"_s << u"kg"_s << u"4601234567893"_s << u"p-water"_s << none;
        // resolveScan does not trim, so a leading space spoils the match. Trimming belongs to the
        // search field, as searchAsScan shows.
        QTest::newRow("own barcode is exact")
            << u"123"_s << u"kg"_s << u" 4601234567893"_s << QString() << none;
        QTest::newRow("label, PLU as a number")
            << u"123"_s << u"kg"_s << label << u"p-cheese"_s << std::optional<double>(1.25);
        QTest::newRow("label, PLU with zeros")
            << u"00123"_s << u"kg"_s << label << u"p-cheese"_s << std::optional<double>(1.25);
        QTest::newRow("label, prefix and PLU")
            << u"2200123"_s << u"kg"_s << label << u"p-cheese"_s << std::optional<double>(1.25);
        QTest::newRow("label, sold by the piece unit reads kg")
            << u"123"_s << u"pcs"_s << label << u"p-cheese"_s << std::optional<double>(1.25);
        // The label's 1250 grams are given in the product's unit: 1250 for g, but 1.25 for kg and
        // also for pcs.
        QTest::newRow("label, sold in grams")
            << u"123"_s << u"g"_s << label << u"p-cheese"_s << std::optional<double>(1250);
        // As a number this is 123 too, yet its seven digits equal neither the five of the PLU nor
        // the seven of prefix and PLU.
        QTest::newRow("label, PLU longer written") << u"0000123"_s << u"kg"_s << label << QString() << none;
        // The check digit is right (6 + 3 × 4 = 18, so 2), which leaves the zero weight as the
        // reason for no match.
        QTest::newRow("label, zero grams") << u"123"_s << u"kg"_s << u"2200123000002"_s << QString() << none;
        // Also a correct check digit (12 + 3 × 5 = 27, so 3); the prefix alone rules it out.
        QTest::newRow("label, prefix 21") << u"123"_s << u"kg"_s << u"2100123012503"_s << QString() << none;
        // The same code with a wrong check digit is no label, yet one product
        // carries exactly that code.
        QTest::newRow("bad check digit, a barcode equals it")
            << u"123"_s << u"kg"_s << u"2200123012501"_s << u"p-bad-label"_s << none;
        QTest::newRow("unknown") << u"123"_s << u"kg"_s << u"9999999"_s << QString() << none;
    }

    void resolves()
    {
        QFETCH(QString, weighedBarcode);
        QFETCH(QString, unit);
        QFETCH(QString, code);
        QFETCH(QString, product);
        QFETCH(std::optional<double>, weight);

        const Menu menu = scanMenu(weighedBarcode, unit);
        const std::optional<ScanMatch> match = resolveScan(&menu, code);
        // No match becomes an empty id, so a single column covers both outcomes.
        QCOMPARE(match ? match->product.id : QString(), product);
        if (match)
            QCOMPARE(match->weight, weight);
    }

    // The code is p-water's own, so the null menu is what makes the result empty.
    void nothingWithoutMenu() { QVERIFY(!resolveScan(nullptr, u"4601234567893"_s)); }
};

// The keyboard wedge's burst on the test clock, and the search field that
// works as a scanner for codes of six characters or more.
class TillScanInputTest : public QObject
{
    Q_OBJECT

private:
    TestClock m_clock;
    std::shared_ptr<const Menu> m_menu;

    // The store of the run, and the test's own menu to sell from.
    TillContext tillContext()
    {
        // The menu is read through the fixture at each call, so a session must not outlive the
        // test object.
        return {OfflineStore::instance(), [this] { return std::shared_ptr<const Menu>(m_menu); }};
    }

private slots:
    void init()
    {
        Clock::setInstance(&m_clock);
        m_menu = std::make_shared<Menu>(scanMenu(u"123"_s, u"kg"_s));
        MenuSource::setProvider([this] { return m_menu; });
    }

    // Both globals point into this object, through the captured this and the clock's address, so
    // they are cleared after each row.
    void cleanup()
    {
        MenuSource::setProvider({});
        Clock::setInstance(nullptr);
    }

    void wedge_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<QString>("left"); // what the buffer holds before Enter

        QTest::newRow("scanner burst")
            << u"4601234567893"_s << 10 << std::optional(u"4601234567893"_s) << u"4601234567893"_s;
        QTest::newRow("exactly 50 ms keeps it")
            << u"4601234567893"_s << 50 << std::optional(u"4601234567893"_s) << u"4601234567893"_s;
        // Each 60 ms gap starts the buffer over, so only the last character remains.
        QTest::newRow("typed by hand") << u"4601234567893"_s << 60 << std::optional<QString>() << u"3"_s;
        QTest::newRow("five characters") << u"12345"_s << 10 << std::optional<QString>() << u"12345"_s;
        // A dropped key still takes its 10 ms: the 6 and the 0 are 20 ms apart, within the limit.
        // Seven characters remain, enough for a code.
        QTest::newRow("space and non-ASCII are dropped")
            << u"46 012ж34"_s << 10 << std::optional(u"4601234"_s) << u"4601234"_s;
    }

    void wedge()
    {
        QFETCH(QString, typed);
        QFETCH(int, gapMs);
        QFETCH(std::optional<QString>, code);
        QFETCH(QString, left);

        TillSession session(tillContext(), ServiceClient(u"loc-center"_s), RosterUser{.id = u"u-1"_s});
        // The clock also advances after the last character, so Enter arrives one full gap later.
        for (const QChar c : typed) {
            session.scanKey(QString(c));
            m_clock.advance(gapMs);
        }
        // Read before scanEnter, which empties the buffer whether or not it returns a code.
        QCOMPARE(session.scanBuffer().text(), left);
        QCOMPARE(session.scanEnter(), code);
        QCOMPARE(session.scanBuffer().text(), QString()); // Enter always empties it
    }

    void pauseBeforeEnterDropsTheBurst()
    {
        TillSession session(tillContext(), ServiceClient(u"loc-center"_s), RosterUser{.id = u"u-1"_s});
        for (const QChar c : u"4601234567893"_s)
            session.scanKey(QString(c));
        // One millisecond past the longest gap that the wedge rows still accept.
        m_clock.advance(51);
        QCOMPARE(session.scanEnter(), std::optional<QString>());
    }

    void searchAsScan_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("product"); // resolved, empty: a search
        QTest::addColumn<QString>("query");

        QTest::newRow("six characters") << u"123456"_s << u"p-short"_s << QString();
        QTest::newRow("trimmed first") << u" 123456 "_s << u"p-short"_s << QString();
        QTest::newRow("five characters filter") << u"12345"_s << QString() << u"12345"_s;
        // The code is looked up trimmed, but the query keeps the text as typed, trailing space
        // included.
        QTest::newRow("unknown code stays a search") << u"654321 "_s << QString() << u"654321 "_s;
        QTest::newRow("a label") << u"2200123012500"_s << u"p-cheese"_s << QString();
    }

    void searchAsScan()
    {
        QFETCH(QString, typed);
        QFETCH(QString, product);
        QFETCH(QString, query);

        TillSession session(tillContext(), ServiceClient(u"loc-center"_s), RosterUser{.id = u"u-1"_s});
        const std::optional<ScanMatch> match = session.query(typed);
        QCOMPARE(match ? match->product.id : QString(), product);
        // A match leaves the search empty, so the board is not filtered by a scanned code.
        QCOMPARE(session.board().searchQuery, query);
    }
};

VELK_TEST(ScanResolveTest)
VELK_TEST(TillScanInputTest)
#include "till_scan_test.moc"
