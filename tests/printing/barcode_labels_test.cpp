/*
 * Checks the lines ReceiptPrinter::buildLabels makes for shelf labels: how many labels come out,
 * what stands on each, and which dates and captions they carry. Apart from the price case, the
 * tests pass the raw text of the copies and sell-by fields through the labels() helper, where
 * BarcodeLabels turns it into numbers first, so the field rules and the layout are tested
 * together. The printed dates come from the Clock instance, so init() has to put the test clock in
 * place before a case builds a label. Expected lines are found by the U+0001 mark and the tag
 * after it.
 */
#include "paper_fixture.h"
#include "test_main.h"

#include "platform/clock.h"
#include "printing/barcode_labels.h"
#include "printing/receipt_printer.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::printing;
using namespace paper;
using namespace Qt::StringLiterals;

namespace {

// Compared as a whole line, unlike the marked lines with text after their tag, which are searched
// by prefix.
const QString kLabelCut = QChar(0x01) + u"CUT"_s;

qsizetype labelLinesCount(const QStringList &lines, const QString &line)
{
    return std::count(lines.begin(), lines.end(), line);
}

QStringList labelLinesStarting(const QStringList &lines, const QString &prefix)
{
    QStringList out;
    for (const QString &line : lines) {
        if (line.startsWith(prefix))
            out.append(line);
    }
    return out;
}

} // namespace

// Shelf labels: the fields' rules, one label's lines, the copies and the
// sell-by day by the calendar.
class BarcodeLabelsTest : public QObject
{
    Q_OBJECT

private:
    TestClock m_clock;
    // Local time: init() hands it to the clock as UTC, and the label is expected to show it as
    // local time again, 14.05.2026 09:05.
    const QDateTime m_now{QDate(2026, 5, 14), QTime(9, 5)};

    // Holds the currency, the price and the width of 48 fixed, so a case varies just the fields it
    // is about. The price of 150000 is in hundredths and prints as "1 500 UZS". Without a menu the
    // captions come out in Russian, which the searches for "Годен" rely on.
    QStringList labels(const QString &copiesField, const QString &sellByField, const Menu *menu = nullptr,
                       const QString &name = u"Сыр гауда"_s, std::optional<QString> code = u"2000000000015"_s)
    {
        return ReceiptPrinter::buildLabels(code, BarcodeLabels::copiesOf(copiesField), u"UZS"_s, name, 150000,
                                           BarcodeLabels::sellByDaysOf(sellByField), 48, menu);
    }

private Q_SLOTS:
    void init()
    {
        Clock::setInstance(&m_clock);
        m_clock.setNow(m_now.toUTC());
    }
    // The clock is a member of this object, so the global pointer to it is dropped after each test
    // and cannot outlive it.
    void cleanup() { Clock::setInstance(nullptr); }

    void copies_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("labels");
        QTest::newRow("empty") << u""_s << 1;
        QTest::newRow("zero") << u"0"_s << 1;
        // Over the limit is cut to 200, not refused: 200 labels with 199 cuts between them.
        QTest::newRow("five hundred") << u"500"_s << 200;
        QTest::newRow("two hundred") << u"200"_s << 200;
        QTest::newRow("three, spaced") << u" 3 "_s << 3;
        QTest::newRow("not a number") << u"3a"_s << 1;
        // A number too long for any integer type still counts as too many and gives 200; treating
        // a failed conversion as "not a number" would give 1, as for "3a".
        QTest::newRow("beyond 64 bits") << u"99999999999999999999999"_s << 200;
    }

    // Copies held to 1..200, a cut between two labels and none after the last.
    void copies()
    {
        QFETCH(QString, field);
        QFETCH(int, labels);
        // The fetched int hides the method of the same name, so the call needs this->.
        const QStringList lines = this->labels(field, {});
        QCOMPARE(labelLinesCount(lines, kLabelCut), labels - 1);
        QCOMPARE(labelLinesStarting(lines, QChar(0x01) + u"BIG:"_s).size(), labels);
        QVERIFY(lines.last() != kLabelCut);
    }

    void sellBy_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("tooMany");
        QTest::addColumn<QString>("line"); // empty: no sell-by line
        QTest::newRow("a week") << u"7"_s << false << u"Годен до: 21.05.2026"_s;
        // Ten years on from 14.05.2026 is 3653 days, with the leap days of 2028, 2032 and 2036;
        // 3650 days therefore end three days earlier, on 11.05.2036. This is the largest count
        // accepted.
        QTest::newRow("3650") << u"3650"_s << false << u"Годен до: 11.05.2036"_s;
        // One day past the limit is flagged as too large and prints no sell-by line; unlike the
        // copies, it is not cut down to the limit.
        QTest::newRow("3651") << u"3651"_s << true << u""_s;
        QTest::newRow("zero") << u"0"_s << false << u""_s;
        QTest::newRow("empty") << u""_s << false << u""_s;
        QTest::newRow("huge") << u"123456789012345678901"_s << true << u""_s;
    }

    void sellBy()
    {
        QFETCH(QString, field);
        QFETCH(bool, tooMany);
        QFETCH(QString, line);
        QCOMPARE(BarcodeLabels::sellByTooLarge(field), tooMany);
        const QStringList lines = labels(u"1"_s, field);
        const QStringList sellBy = labelLinesStarting(lines, QChar(0x01) + u"B:Годен"_s);
        // No line expected means an empty list; a list holding one bold empty line would be a
        // different result.
        QCOMPARE(sellBy, line.isEmpty() ? QStringList() : QStringList{ReceiptPrinter::boldLine(line)});
    }

    // One label whole: the centred bold name, the big price, the barcode,
    // the made line and the sell-by line.
    void oneLabel()
    {
        // The full name has 21 characters, so one is cut off to get an even 20. Centring in 48
        // columns then leaves (48 - 20) / 2 = 14 blanks on the left, with no rounding to think
        // about.
        const QString name = u"Сыр гауда выдержанный"_s.left(20);
        QCOMPARE(name.size(), 20);
        const QStringList lines = labels(u"1"_s, u"2"_s, nullptr, name);
        QCOMPARE(lines, (QStringList{ReceiptPrinter::boldLine(QString(14, u' ') + name),
                                     ReceiptPrinter::bigLine(u"1 500 UZS"_s),
                                     QChar(0x01) + u"BC:2000000000015"_s, u"Изготовлено: 14.05.2026 09:05"_s,
                                     ReceiptPrinter::boldLine(u"Годен до: 16.05.2026"_s)}));
    }

    void price_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("big");
        QTest::newRow("with currency") << u"UZS"_s << u"1 500 UZS"_s;
        QTest::newRow("without") << u""_s << u"1 500"_s;
    }

    void price()
    {
        QFETCH(QString, currency);
        QFETCH(QString, big);
        // Calls the printer directly because labels() fixes the currency. With an empty currency
        // the price must end at its last digit, with no blank left behind it.
        const QStringList lines =
            ReceiptPrinter::buildLabels({}, 1, currency, u"Вода"_s, 150000, {}, 48, nullptr);
        QCOMPARE(labelLinesStarting(lines, QChar(0x01) + u"BIG:"_s),
                 QStringList{ReceiptPrinter::bigLine(big)});
    }

    void noBarcode_data()
    {
        QTest::addColumn<std::optional<QString>>("code");
        QTest::newRow("none") << std::optional<QString>();
        // An empty code is treated like a missing one: neither may leave a bare BC: line for the
        // printer.
        QTest::newRow("empty") << std::optional<QString>(u""_s);
    }

    void noBarcode()
    {
        QFETCH(std::optional<QString>, code);
        const QStringList lines = labels(u"2"_s, {}, nullptr, u"Вода"_s, code);
        QVERIFY(labelLinesStarting(lines, QChar(0x01) + u"BC:"_s).isEmpty());
    }

    void captions_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("sellBy");
        QTest::newRow("ru") << u"ru"_s << u"Изготовлено: "_s << u"Годен до: "_s;
        QTest::newRow("uz") << u"uz"_s << u"Tayyorlangan: "_s << u"Yaroqli: "_s;
        QTest::newRow("en") << u"en"_s << u"Made: "_s << u"Sell by: "_s;
        // A language without captions of its own falls back to the Russian ones.
        QTest::newRow("other") << u"de"_s << u"Изготовлено: "_s << u"Годен до: "_s;
    }

    // The captions follow the receipt language, not the interface's.
    void captions()
    {
        QFETCH(QString, language);
        QFETCH(QString, made);
        QFETCH(QString, sellBy);
        ReceiptLayout layout = quietLayout();
        layout.language = language;
        const Menu menu = menuWith(layout);
        const QStringList lines = labels(u"1"_s, u"1"_s, &menu);
        // The made line is plain text, so it is searched without the mark, while the sell-by line
        // is bold and starts with the mark and B:.
        QCOMPARE(labelLinesStarting(lines, made), QStringList{made + u"14.05.2026 09:05"_s});
        QCOMPARE(labelLinesStarting(lines, QChar(0x01) + u"B:"_s + sellBy),
                 QStringList{ReceiptPrinter::boldLine(sellBy + u"15.05.2026"_s)});
    }

    // Half an hour before midnight on the eve of a daylight-saving change,
    // one day is tomorrow; 24 hours would reach past the next midnight in a
    // zone that loses an hour that night (run under Europe/Berlin as well).
    void sellByIsCalendarDays_data()
    {
        QTest::addColumn<QDate>("eve");
        // In Berlin the next day has 23 hours, so 24 hours after 23:30 on the 28th is 00:30 on the
        // 30th, while the label must say the 29th.
        QTest::newRow("spring forward") << QDate(2026, 3, 28);
        // Here the next day has 25 hours: 24 hours later is 22:30 on the 25th, still the right
        // date, so the spring row is the one that tells the two ways of counting apart.
        QTest::newRow("autumn back") << QDate(2026, 10, 24);
    }

    void sellByIsCalendarDays()
    {
        QFETCH(QDate, eve);
        m_clock.setNow(QDateTime(eve, QTime(23, 30)).toUTC());
        const QStringList lines = labels(u"1"_s, u"1"_s);
        const QString next = eve.addDays(1).toString(u"dd.MM.yyyy"_s);
        QCOMPARE(labelLinesStarting(lines, QChar(0x01) + u"B:Годен"_s),
                 QStringList{ReceiptPrinter::boldLine(u"Годен до: "_s + next)});
    }
};

VELK_TEST(BarcodeLabelsTest)
#include "barcode_labels_test.moc"
