/*
 * Checks the lines a shift report is turned into, by running shiftReportLines() on one fixed JSON
 * report and comparing text. A test takes that report as it is or has withReport() replace or drop
 * keys, picks a receipt language with menuIn(), then compares the whole output, its head, or the
 * lines linesWith() picks out. Styled lines start with character 1 and a style name, and the
 * expected texts include that prefix, so style is checked together with wording. A fixed clock is
 * installed around each test, so the current time can't change the result.
 */
#include "slip_fixture.h"
#include "test_main.h"

#include "core/menu/menu.h"
#include "platform/clock.h"
#include "till/shift/shift_report_lines.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

// One Z report with every kind of line: money to round, zero lines to leave
// out (tips, service charge, cash refunds), zero lines to keep (deposits),
// a method with nothing taken and a shortage of 12,50.
const char *const kReport = R"({
    "openedAt": "2026-03-02T04:05:00.000Z",
    "locationName": "Велк Центр",
    "revenue": 1234567.5,
    "orderCount": 42,
    "averageCheck": 29394.4,
    "tips": 0,
    "serviceCharge": 0,
    "refunds": 5000,
    "byMethod": {"cash": 600000, "card_terminal": 634568, "payme": 0},
    "openingCash": 100000,
    "cashSales": 600000,
    "deposits": 0,
    "withdrawals": 20000,
    "cashRefunds": 0,
    "expectedCash": 680000,
    "countedCash": 678750,
    "discrepancy": -1250
})";

// Returned by value, while shiftReportLines() takes a pointer: callers keep the menu in a local
// that lives through the call.
Menu menuIn(const QString &language)
{
    Menu menu;
    menu.currency = u"UZS"_s;
    menu.receiptSettings.language = language;
    return menu;
}

QStringList golden(const QString &name)
{
    return slipfixture::golden(u"shift_report"_s, name);
}

// Parses kReport anew on each call, so a change made for one row can't reach another. An empty
// list gives the report unchanged.
Json withReport(std::initializer_list<std::pair<const char *, Json>> changes)
{
    return slipfixture::changed(json::parse(QByteArray(kReport)), changes);
}

// Finds lines by the start of their text, plain or bold, and returns them with the style prefix
// kept, so the caller's comparison still tells bold from plain. A centred line isn't found by its
// words, because its padding comes first.
QStringList linesWith(const QStringList &lines, const QString &start)
{
    QStringList out;
    for (const QString &line : lines) {
        if (line.startsWith(start) || line.startsWith(QChar(1) + u"B:"_s + start))
            out.append(line);
    }
    return out;
}

} // namespace

// The X and Z report as slip lines: the golden Z report in each receipt
// language at both widths, and what unreadable or missing values become.
class ShiftReportLinesTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so all of them
    // start from the same moment.
    void init()
    {
        m_clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(15, 30), Qt::UTC));
        Clock::setInstance(&m_clock);
    }
    // Runs after a failed test too. Without it the global pointer would still lead to m_clock once
    // this object is gone.
    void cleanup() { Clock::setInstance(nullptr); }

    void goldenZReport_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        for (const QString &language : {u"ru"_s, u"uz"_s, u"en"_s}) {
            for (int width : {32, 48})
                QTest::addRow("%s %d", qPrintable(language), width) << language << width;
        }
    }
    void goldenZReport()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        const Menu menu = menuIn(language);
        const QStringList lines = shiftReportLines(json::parse(QByteArray(kReport)), u"Тимур Юсупов"_s,
                                                   u"UZS"_s, width, true, &menu);
        // The name comes out as z_ru_32, z_uz_48 and so on, so a language or width added to the
        // data needs its own golden file.
        QCOMPARE(lines, golden(u"z_%1_%2"_s.arg(language).arg(width)));
        for (const QString &line : lines) {
            // The style prefix ends at the first colon and doesn't count towards the width. For a
            // styled line without a colon indexOf() gives -1, so mid(0) keeps the whole line.
            const QString shown = line.startsWith(QChar(1)) ? line.mid(line.indexOf(u':') + 1) : line;
            QVERIFY2(shown.size() <= width, qPrintable(line));
        }
    }

    // The head above the title: the name in big type, the logo with the name
    // in bold under it, the logo alone when it stands for the name, nothing
    // without either; one blank line closes it.
    void venueHead_data()
    {
        QTest::addColumn<bool>("logo");
        QTest::addColumn<bool>("showName");
        QTest::addColumn<Json>("name");
        QTest::addColumn<QStringList>("head");
        const QString logo = QChar(1) + u"LOGO"_s;
        const QString bigName = QChar(1) + u"BIG:Велк Центр"_s;
        // Centred by hand for width 32: the name has 10 characters, so (32 - 10) / 2 = 11 spaces
        // stand before it. The big name carries no padding.
        const QString boldName = QChar(1) + u"B:           Велк Центр"_s;
        QTest::newRow("name") << false << true << Json("Велк Центр") << QStringList{bigName, QString()};
        QTest::newRow("logo and name")
            << true << true << Json("Велк Центр") << QStringList{logo, boldName, QString()};
        QTest::newRow("logo for the name")
            << true << false << Json("Велк Центр") << QStringList{logo, QString()};
        // A name of blanks counts as no name: the head is empty, without even the closing blank
        // line, and the title comes first.
        QTest::newRow("blank name") << false << true << Json("  ") << QStringList();
        QTest::newRow("no name") << false << true << Json(nullptr) << QStringList();
    }
    void venueHead()
    {
        QFETCH(bool, logo);
        QFETCH(bool, showName);
        QFETCH(Json, name);
        QFETCH(QStringList, head);
        Menu menu = menuIn(u"ru"_s);
        menu.receiptSettings.showName = showName;
        if (logo) {
            // 8 by 2 makes 16 dots, which two bytes hold at one bit a dot. The length is given to
            // QByteArray explicitly, so it doesn't depend on a terminating zero.
            menu.receiptSettings.width = 8;
            menu.receiptSettings.height = 2;
            menu.receiptSettings.logoBytes = QByteArray("\xff\x81", 2);
        }
        const QStringList lines =
            shiftReportLines(withReport({{"locationName", name}}), u"Тимур"_s, u"UZS"_s, 32, true, &menu);
        QCOMPARE(lines.mid(0, head.size()), head);
        // The title must follow the head directly, which catches an extra blank line. value()
        // gives an empty string past the end, so a report that is too short fails here instead of
        // asserting.
        QCOMPARE(lines.value(head.size()), QChar(1) + u"B:    Z-ОТЧЁТ (закрытие смены)"_s);
    }

    // An X report is the Z report without what was counted, under the same
    // venue head.
    void xReportHasNoCount()
    {
        const Menu menu = menuIn(u"ru"_s);
        const QStringList z =
            shiftReportLines(json::parse(QByteArray(kReport)), u"Тимур"_s, u"UZS"_s, 48, true, &menu);
        const QStringList x =
            shiftReportLines(json::parse(QByteArray(kReport)), u"Тимур"_s, u"UZS"_s, 48, false, &menu);
        QCOMPARE(x.mid(0, 2), (QStringList{QChar(1) + u"BIG:Велк Центр"_s, QString()}));
        // The title has 7 characters, and (48 - 7) / 2 = 20.5 is rounded down to 20 spaces.
        QCOMPARE(x.at(2), QChar(1) + u"B:"_s + QString(20, u' ') + u"X-ОТЧЁТ"_s);
        QCOMPARE(x.mid(0, 2), z.mid(0, 2));
        // Skips the name, the blank line and the title, since the title is the one line of these
        // three that differs.
        QStringList zWithoutCount = z.mid(3);
        // The counted cash is a plain line and is matched from its start. The shortage is bold, so
        // its words come after the style prefix and need contains().
        zWithoutCount.removeIf([](const QString &line) {
            return line.startsWith(u"Пересчитано:"_s) || line.contains(u"Недостача:"_s);
        });
        QCOMPARE(x.mid(3), zWithoutCount);
    }

    void values_data()
    {
        QTest::addColumn<Json>("report");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("expected");
        const Json drop = slipfixture::dropped();
        // Builds a full 48-character line with the label at the left edge and the amount at the
        // right: "Излишек:" and "0" take 9 characters, leaving 39 spaces between them. Label and
        // amount together must not exceed 48, or the space count turns negative.
        const auto row = [](const QString &left, const QString &right, bool bold = false) {
            const QString line = left + QString(48 - left.size() - right.size(), u' ') + right;
            return bold ? QChar(1) + u"B:"_s + line : line;
        };
        QTest::newRow("no shortage is a surplus of 0") << withReport({{"discrepancy", 0}}) << u"Излишек"_s
                                                       << QStringList{row(u"Излишек:"_s, u"0"_s, true)};
        QTest::newRow("a surplus") << withReport({{"discrepancy", 2500}}) << u"Излишек"_s
                                   << QStringList{row(u"Излишек:"_s, u"25"_s, true)};
        // Half a minor unit becomes a whole one, so -0.5 prints as 0,01 under the shortage label,
        // which already carries the sign.
        QTest::newRow("a shortage under a cent rounds away from zero")
            << withReport({{"discrepancy", -0.5}}) << u"Недостача"_s
            << QStringList{row(u"Недостача:"_s, u"0,01"_s, true)};
        QTest::newRow("missing discrepancy is a surplus of 0")
            << withReport({{"discrepancy", drop}}) << u"Излишек"_s
            << QStringList{row(u"Излишек:"_s, u"0"_s, true)};
        QTest::newRow("tips shown above 0")
            << withReport({{"tips", 1500}}) << u"Чаевые"_s << QStringList{row(u"Чаевые:"_s, u"15"_s)};
        QTest::newRow("cash refunds shown above 0")
            << withReport({{"cashRefunds", 300}}) << u"Нал. возвраты"_s
            << QStringList{row(u"Нал. возвраты:"_s, u"3"_s)};
        // An empty expected list means that no line may start with this label at all, as opposed
        // to a line showing 0.
        QTest::newRow("negative tips give no line")
            << withReport({{"tips", -100}}) << u"Чаевые"_s << QStringList();
        QTest::newRow("a text where a number stands counts as 0")
            << withReport({{"revenue", "много"}}) << u"Выручка"_s
            << QStringList{row(u"Выручка:"_s, u"0"_s, true)};
        QTest::newRow("byMethod not an object gives no methods")
            << withReport({{"byMethod", Json::array({1, 2})}}) << u"Наличные"_s << QStringList();
        QTest::newRow("unreadable openedAt is left out")
            << withReport({{"openedAt", "вчера"}}) << u"Смена открыта"_s << QStringList();
        QTest::newRow("openedAt not a text is left out")
            << withReport({{"openedAt", 5}}) << u"Смена открыта"_s << QStringList();
        // 04:05 UTC is expected as 09:05, so this row holds where local time is five hours ahead
        // of UTC.
        QTest::newRow("openedAt in local time")
            << withReport({}) << u"Смена открыта"_s << QStringList{u"Смена открыта: 02.03.2026 09:05"_s};
        QTest::newRow("missing orderCount is 0")
            << withReport({{"orderCount", drop}}) << u"Чеков"_s << QStringList{row(u"Чеков:"_s, u"0"_s)};
    }
    void values()
    {
        QFETCH(Json, report);
        QFETCH(QString, start);
        QFETCH(QStringList, expected);
        const Menu menu = menuIn(u"ru"_s);
        QCOMPARE(linesWith(shiftReportLines(report, u"Тимур"_s, u"UZS"_s, 48, true, &menu), start), expected);
    }

    // Without a menu: the default layout (Russian) and an empty currency.
    void withoutMenu()
    {
        const QStringList lines =
            shiftReportLines(json::parse(QByteArray(kReport)), u"Тимур"_s, QString(), 32, true, nullptr);
        // The label stands centred with nothing after it: 7 characters in 32 leave 25, of which 12
        // go to the left.
        QCOMPARE(lines.last(), QString(12, u' ') + u"Валюта:"_s);
        // 600000 minor units are 6 000, and 9 + 18 + 5 characters fill the width of 32.
        QVERIFY(lines.contains(u"Наличные:"_s + QString(18, u' ') + u"6 000"_s));
    }

private:
    // Clock holds a plain pointer to this between init() and cleanup(), so it has to be a member
    // and not a local of init().
    TestClock m_clock;
};

VELK_TEST(ShiftReportLinesTest)
#include "shift_report_lines_test.moc"
