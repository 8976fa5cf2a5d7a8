/*
 * Checks the exact lines a Slip builds and the texts ReceiptPrinter makes of amounts, quantities
 * and dates. The rows of lines_data() carry a width, a function that calls Slip methods, and the
 * lines expected; lines() runs that function on an empty slip and again on one that already has a
 * line, so it has to append and leave earlier lines alone. Padding is mostly written out as
 * arithmetic on the width, which lets one row serve 32 and 48 characters. Rows with hand-counted
 * breaks name their width in the tag.
 */
#include "control_line.h"
#include "test_main.h"

#include "printing/receipt_printer.h"
#include "printing/slip.h"

#include <QTest>
#include <QTimeZone>

#include <functional>
#include <limits>

using namespace velk;
using namespace velk::printing;

using SlipOps = std::function<void(Slip &)>;
// Lets QTest store the function in a table column and QFETCH take it out again; it has to stand
// outside any namespace.
Q_DECLARE_METATYPE(SlipOps)

namespace {

QString sp(int n)
{
    return QString(n, u' ');
}

QString rep(QChar c, int n)
{
    return QString(n, c);
}

// 45 characters: a label that cannot share a 48-character line with a value.
const QString kLongLabel = QStringLiteral("Скидка по карте постоянного гостя за выходные");
// 40 characters: a name longer than the 30-character column.
const QString kLongName = QStringLiteral("Пицца Маргарита на тонком тесте, большая");

} // namespace

class SlipTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<SlipOps>("ops");
        QTest::addColumn<QStringList>("lines");
        // The rows for these two texts rest on hand-counted breaks, so the lengths are checked
        // before the table is built.
        QCOMPARE(kLongLabel.size(), 45);
        QCOMPARE(kLongName.size(), 40);

        for (int w : {32, 48}) {
            const QByteArray at = " @" + QByteArray::number(w);
            auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow((name + at).constData()) << w;
            };

            row("empty text is one empty line") << SlipOps([](Slip &s) { s.text({}); }) << QStringList{""};
            row("a long word is cut at the width")
                << SlipOps([](Slip &s) { s.text(rep(u'x', 100)); })
                << (w == 48 ? QStringList{rep(u'x', 48), rep(u'x', 48), rep(u'x', 4)}
                            : QStringList{rep(u'x', 32), rep(u'x', 32), rep(u'x', 32), rep(u'x', 4)});
            // U+FEFF is not a space to QChar::isSpace(), so trimming that relies on it alone would
            // leave the mark at the end.
            row("blanks of every kind trail off, an indent stays")
                << SlipOps([](Slip &s) { s.text(QStringLiteral("  Чай \t\u00A0\u2007\u3000\uFEFF")); })
                << QStringList{"  Чай"};
            // w is captured by value because the function runs in lines(), after this loop has
            // ended. All three spaces at the break go: the second line is b without an indent.
            row("a space right at the width breaks there")
                << SlipOps([w](Slip &s) { s.text(rep(u'a', w) + QStringLiteral("   b")); })
                << QStringList{rep(u'a', w), "b"};
            // Breaking at the leading space would leave a blank first line. The word is cut
            // instead: the space and w - 1 letters fill the line, and w + 5 - (w - 1) = 6 remain.
            row("a space only at the start is no break")
                << SlipOps([w](Slip &s) { s.text(u' ' + rep(u'a', w + 5)); })
                << QStringList{u' ' + rep(u'a', w - 1), rep(u'a', 6)};
            row("a no-break space is no break point")
                << SlipOps([w](Slip &s) { s.text(rep(u'a', w - 2) + QStringLiteral("\u00A0bbbb")); })
                << QStringList{rep(u'a', w - 2) + QStringLiteral("\u00A0b"), "bbb"};
            // An odd room rounds down: 43 / 2 gives 21 spaces at 48, and 27 / 2 gives 13 at 32.
            // Nothing is added behind the text.
            row("centred text, half the room in front")
                << SlipOps([](Slip &s) { s.text(QStringLiteral("Итого"), false, true); })
                << QStringList{sp((w - 5) / 2) + QStringLiteral("Итого")};
            row("a title of 10 characters")
                << SlipOps([](Slip &s) { s.title(QStringLiteral("Кафе Самса")); })
                << QStringList{bold(sp((w - 10) / 2) + QStringLiteral("Кафе Самса"))};
            row("a title of the full width is not padded")
                << SlipOps([w](Slip &s) { s.title(rep(u'Ж', w)); }) << QStringList{bold(rep(u'Ж', w))};
            row("a short pair shares one line")
                << SlipOps([](Slip &s) { s.pair(QStringLiteral("Итого"), QStringLiteral("12 500")); })
                << QStringList{QStringLiteral("Итого") + sp(w - 11) + QStringLiteral("12 500")};
            row("a bold pair without a value wraps its label")
                << SlipOps([w](Slip &s) { s.pair(rep(u'x', w + 3), {}, true); })
                << QStringList{bold(rep(u'x', w)), bold("xxx")};
            // The value leaves no room, so the label falls back to one character a line. The last
            // line holds b, a space and the uncut value, w + 4 characters in all.
            row("a value longer than the width lets the label wrap at one")
                << SlipOps([w](Slip &s) { s.pair(QStringLiteral("Ab"), rep(u'9', w + 2)); })
                << QStringList{"A", u'b' + sp(1) + rep(u'9', w + 2)};
            // The columns are w - 18 for the name, 7 for the quantity and 11 for the sum, the last
            // two aligned right. At 48 that is 30 + 7 + 11.
            row("an item of a short name") << SlipOps([](Slip &s) {
                s.item(QStringLiteral("Чай"), QStringLiteral("2"), QStringLiteral("8 000"));
            })
                                           << QStringList{QStringLiteral("Чай") + sp(w - 21) + sp(6) + u'2' +
                                                          sp(6) + QStringLiteral("8 000")};
            // Ten characters in a column of 7 push the sum along, so the line ends up w + 3 long;
            // cutting would print a wrong quantity.
            row("an item quantity wider than its column is not cut")
                << SlipOps([](Slip &s) {
                       s.item(QStringLiteral("Сыр"), QStringLiteral("12,3456 кг"), QStringLiteral("1"));
                   })
                << QStringList{QStringLiteral("Сыр") + sp(w - 21) + QStringLiteral("12,3456 кг") + sp(10) +
                               u'1'};
            row("the column captions between rules")
                << SlipOps([](Slip &s) {
                       s.itemsHead(QStringLiteral("Товар"), QStringLiteral("Кол"), QStringLiteral("Сумма"));
                   })
                << QStringList{rep(u'-', w),
                               QStringLiteral("Товар") + sp(w - 23) + sp(4) + QStringLiteral("Кол") + sp(6) +
                                   QStringLiteral("Сумма"),
                               rep(u'-', w)};
            row("a gap, big type and a QR code")
                << SlipOps([](Slip &s) {
                       s.gap();
                       s.big(QStringLiteral("№ 12"));
                       s.qr(QStringLiteral("https://velk.example/r/1"));
                   })
                << QStringList{"", QChar(0x01) + QStringLiteral("BIG:№ 12"),
                               QChar(0x01) + QStringLiteral("QR:https://velk.example/r/1")};
            // The name is only blanks, and promotion text without a code is dropped, so the
            // closing gap is left out too.
            row("a venue with nothing to show prints nothing") << SlipOps([](Slip &s) {
                s.venue(false, QStringLiteral("   "), {}, std::nullopt, {QStringLiteral("Без кода")});
            }) << QStringList{};
            // Big type has half the columns: 24 at 48 and 16 at 32. Ресторан Самарканд takes 18,
            // which fits the first but not the second; Самарканд Дарвоза takes 17 and misses 16 by
            // one. The blanks around the name are trimmed.
            row("a venue of a name alone is big type wrapped at half the width, then a gap")
                << SlipOps([](Slip &s) { s.venue(false, QStringLiteral("  Ресторан Самарканд Дарвоза ")); })
                << (w == 48 ? QStringList{QChar(0x01) + QStringLiteral("BIG:Ресторан Самарканд"),
                                          QChar(0x01) + QStringLiteral("BIG:Дарвоза"), ""}
                            : QStringList{QChar(0x01) + QStringLiteral("BIG:Ресторан"),
                                          QChar(0x01) + QStringLiteral("BIG:Самарканд"),
                                          QChar(0x01) + QStringLiteral("BIG:Дарвоза"), ""});
            // With the logo on, the name is ordinary bold text instead of big type, and the QR
            // code comes between the venue's lines and the promotion text.
            row("a venue with the logo: the name bold and centred, lines and promotion centred")
                << SlipOps([](Slip &s) {
                       s.venue(true, QStringLiteral("Кафе"), {QStringLiteral("ИНН 301234567")},
                               QStringLiteral("https://promo.example/s"), {QStringLiteral("Скидка 5%")});
                   })
                << QStringList{QChar(0x01) + QStringLiteral("LOGO"),
                               bold(sp((w - 4) / 2) + QStringLiteral("Кафе")),
                               sp((w - 13) / 2) + QStringLiteral("ИНН 301234567"),
                               QChar(0x01) + QStringLiteral("QR:https://promo.example/s"),
                               sp((w - 9) / 2) + QStringLiteral("Скидка 5%"),
                               ""};
            row("a venue of the logo alone still ends with a gap")
                << SlipOps([](Slip &s) { s.venue(true, std::nullopt); })
                << QStringList{QChar(0x01) + QStringLiteral("LOGO"), ""};
        }

        // The Part's own examples, on the width they name.
        QTest::newRow("a 45-character label beside a value @48")
            << 48 << SlipOps([](Slip &s) { s.pair(kLongLabel, QStringLiteral("-5 000")); })
            << QStringList{QStringLiteral("Скидка по карте постоянного гостя за"),
                           QStringLiteral("выходные") + sp(34) + QStringLiteral("-5 000")};
        // The label wraps in the room beside the value: 32 - 6 - 1 = 25. Скидка по карте
        // постоянного takes 27, so it breaks earlier although it would fit the paper. The value
        // goes on the last line, 8 + 18 + 6 = 32.
        QTest::newRow("a 45-character label beside a value @32")
            << 32 << SlipOps([](Slip &s) { s.pair(kLongLabel, QStringLiteral("-5 000")); })
            << QStringList{QStringLiteral("Скидка по карте"), QStringLiteral("постоянного гостя за"),
                           QStringLiteral("выходные") + sp(18) + QStringLiteral("-5 000")};
        // The two-space indent belongs to the first line only. That line's 21 characters fit the
        // room of 25, and the next word would make 29.
        QTest::newRow("a detail keeps its indent when it wraps @32")
            << 32 << SlipOps([](Slip &s) {
                   s.detail(QStringLiteral("Соус сырный двойной порцией"), QStringLiteral("+3 000"));
               })
            << QStringList{QStringLiteral("  Соус сырный двойной"),
                           QStringLiteral("порцией") + sp(19) + QStringLiteral("+3 000")};
        QTest::newRow("a detail without a value @48")
            << 48 << SlipOps([](Slip &s) { s.detail(QStringLiteral("Без лука")); })
            << QStringList{"  Без лука"};
        // The name wraps inside its own 30-character column, where 25 fit and the next word would
        // make 32. Quantity and sum stay on the first line.
        QTest::newRow("a 40-character item name @48")
            << 48
            << SlipOps([](Slip &s) { s.item(kLongName, QStringLiteral("1"), QStringLiteral("89 000")); })
            << QStringList{QStringLiteral("Пицца Маргарита на тонком") + sp(5) + sp(6) + u'1' + sp(5) +
                               QStringLiteral("89 000"),
                           QStringLiteral("тесте, большая")};
        // The name column is 32 - 18 = 14 here, one short of the 15 in Пицца Маргарита.
        QTest::newRow("a 40-character item name @32")
            << 32
            << SlipOps([](Slip &s) { s.item(kLongName, QStringLiteral("1"), QStringLiteral("89 000")); })
            << QStringList{QStringLiteral("Пицца") + sp(9) + sp(6) + u'1' + sp(5) + QStringLiteral("89 000"),
                           QStringLiteral("Маргарита на"), QStringLiteral("тонком тесте,"),
                           QStringLiteral("большая")};
    }
    void lines()
    {
        QFETCH(int, width);
        QFETCH(SlipOps, ops);
        QFETCH(QStringList, lines);
        Slip slip{.width = width};
        ops(slip);
        QCOMPARE(slip.lines, lines);
        // Whatever is appended comes after what was there.
        Slip again{.width = width, .lines = {QStringLiteral("before")}};
        ops(again);
        QCOMPARE(again.lines, QStringList{"before"} + lines);
    }

    void receiptMoney_data()
    {
        QTest::addColumn<qint64>("minor");
        QTest::addColumn<QString>("text");
        QTest::newRow("a negative whole amount") << qint64(-100) << "-1";
        QTest::newRow("cents with a leading digit") << qint64(1050) << "10,50";
        QTest::newRow("grouped with cents") << qint64(99999999) << "999 999,99";
        QTest::newRow("grouped thousands and cents") << qint64(123456) << "1 234,56";
        QTest::newRow("no zero cents") << qint64(100000) << "1 000";
        // -5 / 100 is 0 and loses the sign, so the minus has to come from the whole amount.
        QTest::newRow("negative cents") << qint64(-5) << "-0,05";
        QTest::newRow("zero") << qint64(0) << "0";
        // The magnitude of this value does not fit qint64, so plain negation would overflow.
        QTest::newRow("the most negative count")
            << std::numeric_limits<qint64>::min() << "-92 233 720 368 547 758,08";
    }
    void receiptMoney()
    {
        QFETCH(qint64, minor);
        QFETCH(QString, text);
        QCOMPARE(ReceiptPrinter::receiptMoney(minor), text);
    }

    void qty_data()
    {
        QTest::addColumn<double>("q");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("thousandths") << 0.125 << "0,125";
        QTest::newRow("a half") << 0.5 << "0,5";
        QTest::newRow("no grouping, no exponent") << 1234567.25 << "1234567,25";
        QTest::newRow("shortest form") << 0.1 + 0.2 << "0,30000000000000004";
        // -0.0 is a real negative zero in floating point and would otherwise print its sign.
        QTest::newRow("never minus zero") << -0.0 << "0";
        QTest::newRow("negative") << -1.5 << "-1,5";
    }
    void qty()
    {
        QFETCH(double, q);
        QFETCH(QString, text);
        QCOMPARE(ReceiptPrinter::qty(q), text);
    }

    // Printed in the value's own zone, whatever zone the machine is in.
    void dateTime_data()
    {
        QTest::addColumn<QDateTime>("t");
        QTest::addColumn<QString>("text");
        const QDate day(2024, 3, 7);
        // QTimeZone takes seconds east of UTC: 18000 is +5 hours, and -36000 below is -10.
        QTest::newRow("business zone") << QDateTime(day, QTime(9, 5), QTimeZone(18000)) << "07.03.2024 09:05";
        QTest::newRow("UTC is not converted")
            << QDateTime(day, QTime(23, 59), QTimeZone::utc()) << "07.03.2024 23:59";
        QTest::newRow("a zone behind UTC")
            << QDateTime(QDate(1999, 12, 31), QTime(0, 0), QTimeZone(-36000)) << "31.12.1999 00:00";
        QTest::newRow("local time") << QDateTime(day, QTime(18, 30)) << "07.03.2024 18:30";
    }
    void dateTime()
    {
        QFETCH(QDateTime, t);
        QFETCH(QString, text);
        QCOMPARE(ReceiptPrinter::dateTime(t), text);
    }

    void controlHelpers()
    {
        QCOMPARE(ReceiptPrinter::boldLine(QStringLiteral("x")), QStringLiteral("\u0001B:x"));
        QCOMPARE(ReceiptPrinter::bigLine(QStringLiteral("x")), QStringLiteral("\u0001BIG:x"));
        QCOMPARE(ReceiptPrinter::qrLine(QStringLiteral("x")), QStringLiteral("\u0001QR:x"));
    }
};

VELK_TEST(SlipTest)

#include "slip_test.moc"
