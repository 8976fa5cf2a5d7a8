/*
 * Builds report PDFs in memory and reads them back as words with page numbers and boxes, to check
 * paging, positions, replaced characters and embedded fonts. Each test puts together blocks,
 * passes them to buildReportPdf with a page format and looks up known words in the result.
 * Positions are in points, with tolerances for what the reader rounds. The labels are short and
 * distinct so that a word can be found by its text alone.
 */
#include "pdf_words.h"
#include "test_main.h"

#include "office/reports/report_pdf.h"

#include <QPageLayout>
#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace velktest;
using namespace Qt::StringLiterals;

namespace {

// The layout has no margins of its own, so the 36 pt that the tests expect at the page edges come
// from the report builder.
const QPageLayout kA4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);

// The sub line and the value's sub line stay at their defaults; tests that need them set them on
// the result.
ReportLine line(const QString &label, const QString &value, int indent = 0)
{
    ReportLine l;
    l.label = label;
    l.value = value;
    l.indent = indent;
    return l;
}

// Builds and reads back; skips the test where poppler's tools are missing.
#define READ_BACK(readBack, pdf)                                                                             \
    PdfReadBack readBack;                                                                                    \
    if (!readBack.read(pdf))                                                                                 \
        QSKIP("no pdftotext on this machine");

} // namespace

class ReportPdfTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void glyphReplacements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("rise with a blank") << u"▲ 12%"_s << u"+12%"_s;
        // The blank after an arrow goes with it, so the sign stands right before the number. The
        // minus is U+2212, not the hyphen.
        QTest::newRow("fall with a blank: the minus sign") << u"▼ 3%"_s << u"\u22123%"_s;
        QTest::newRow("bare arrows") << u"▲5 ▼7"_s << u"+5 \u22127"_s;
        QTest::newRow("Uzbek okina") << u"oʻrtacha"_s << u"o‘rtacha"_s;
        QTest::newRow("nothing to replace") << u"1 200 сум"_s << u"1 200 сум"_s;
    }
    void glyphReplacements()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QCOMPARE(reportPdfText(text), printed);
    }

    void emptyReportIsOnePageWithTheNote()
    {
        // The arguments do not follow the page order: the text for an empty report comes second
        // and the title last, while the page shows title, subtitle and then that text.
        const QByteArray pdf =
            buildReportPdf({}, u"Nothing here"_s, kA4, u"Period today"_s, u"Reports: Sales"_s);
        READ_BACK(back, pdf);
        QCOMPARE(back.pages(), 1);
        const QString page = back.text(1);
        QVERIFY2(page.startsWith(u"Reports: Sales Period today Nothing here"_s), qPrintable(page));
        QVERIFY2(page.endsWith(u"1 / 1"_s), qPrintable(page));
        // The footer stands at the right margin.
        const PdfWord total = back.onPage(1).last();
        QVERIFY2(qAbs(total.box.right() - (595.28 - 36)) < 1, qPrintable(QString::number(total.box.right())));
        const auto fonts = back.fonts();
        // An empty font list has to fail here, or the loop below would pass without having checked
        // a font.
        QVERIFY(fonts && !fonts->isEmpty());
        for (const auto &[name, embedded] : *fonts)
            QVERIFY2(embedded, qPrintable(name));
    }

    void longReportPagesWithoutSplitting()
    {
        QList<ReportBlock> blocks{ReportHeading{u"Payments"_s}};
        // Each line has its own number in label, sub line and value, so the three parts can be
        // looked up separately after paging.
        for (int i = 0; i < 50; ++i) {
            ReportLine l = line(u"Row%1"_s.arg(i), u"V%1"_s.arg(i));
            l.sub = u"sub%1"_s.arg(i);
            blocks.append(l);
        }
        const QByteArray pdf = buildReportPdf(blocks, u"-"_s, kA4, u"Sub"_s, u"Title"_s);
        READ_BACK(back, pdf);
        QCOMPARE(back.pages(), 3);
        // The height of a word's box stands in for its font size. The title on the first page is
        // to be 1.6 times as large as on the pages after it.
        const qreal large = back.find(u"Title"_s, 1)->box.height();
        for (int page = 1; page <= 3; ++page) {
            const QString text = back.text(page);
            QVERIFY2(text.startsWith(u"Title Sub"_s), qPrintable(text));
            QVERIFY2(text.endsWith(u"%1 / 3"_s.arg(page)), qPrintable(text));
            if (page > 1) {
                const qreal small = back.find(u"Title"_s, page)->box.height();
                QVERIFY2(qAbs(large / small - 1.6) < 0.02, qPrintable(u"%1 %2"_s.arg(large).arg(small)));
            }
        }
        // Every line's label, sub line and value are on one page together.
        for (int i = 0; i < 50; ++i) {
            // The label's page is the reference: a page break inside a line would put its sub line
            // or value on another page.
            const int page = back.find(u"Row%1"_s.arg(i))->page;
            QCOMPARE(back.find(u"sub%1"_s.arg(i))->page, page);
            QCOMPARE(back.find(u"V%1"_s.arg(i))->page, page);
        }
    }

    void tileWidthFollowsTheFormat_data()
    {
        QTest::addColumn<qreal>("margin");
        QTest::addColumn<qreal>("tileWidth");
        // Of 595.28 the format takes 2 × 56.6929, the report 2 × 36 and the three gaps 18. The
        // 391.89 left makes four tiles of 97.97.
        QTest::newRow("A4 with 2 cm margins") << 56.6929 << 97.97;
        QTest::newRow("A4 without margins") << 0.0 << 126.32;
    }
    void tileWidthFollowsTheFormat()
    {
        QFETCH(qreal, margin);
        QFETCH(qreal, tileWidth);
        const QPageLayout format(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                 QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
        const QList<ReportBlock> blocks{
            ReportStats{{{u"L1"_s, u"1"_s}, {u"L2"_s, u"2"_s}, {u"L3"_s, u"3"_s}, {u"L4"_s, u"4"_s}}}};
        READ_BACK(back, buildReportPdf(blocks, u"-"_s, format, u"S"_s, u"T"_s));
        // Labels sit 6 pt into their tiles, tiles 6 pt apart.
        const qreal first = back.find(u"L1"_s)->box.left();
        // 42 is 36 for the report's edge plus 6 inside the tile. It is the same in both rows, so
        // the format's margin narrows the tiles without moving the first one.
        QVERIFY2(qAbs(first - 42) < 0.3, qPrintable(QString::number(first)));
        const qreal fourth = back.find(u"L4"_s)->box.left();
        // From the first label to the fourth there are three steps of one tile and one gap, so
        // dividing by 3 spreads the reading error.
        QVERIFY2(qAbs((fourth - first) / 3 - (tileWidth + 6)) < 0.1, qPrintable(QString::number(fourth)));
        QCOMPARE(back.find(u"L4"_s)->box.top(), back.find(u"L1"_s)->box.top());
    }

    void indentAndTexts()
    {
        // The arrow sits inside parentheses here, as printBlocks writes a change, and has to be
        // replaced there too. The blocks get the raw texts, because the builder does the
        // replacing.
        ReportStats stats{{{u"Change"_s, u"5 (▼ 3%)"_s}}};
        const QList<ReportBlock> blocks{line(u"Flush"_s, u"1"_s), line(u"Indented"_s, u"2"_s, 2), stats,
                                        line(u"oʻrtacha"_s, u"3"_s), line(u"Xin chào ạ ơ ư"_s, u"4"_s)};
        READ_BACK(back, buildReportPdf(blocks, u"-"_s, kA4, u"S"_s, u"T"_s));
        QVERIFY(qAbs(back.find(u"Flush"_s)->box.left() - 36) < 0.5);
        // An indent of 2 moves the label by 24 pt, from 36 to 60.
        QVERIFY(qAbs(back.find(u"Indented"_s)->box.left() - 60) < 0.5);
        const QString page = back.text(1);
        QVERIFY2(page.contains(u"o‘rtacha"_s), qPrintable(page));
        QVERIFY2(page.contains(u"(\u22123%)"_s), qPrintable(page));
        QVERIFY2(page.contains(u"Xin chào ạ ơ ư"_s), qPrintable(page));
        const auto fonts = back.fonts();
        QVERIFY(fonts);
        for (const auto &[name, embedded] : *fonts)
            QVERIFY2(embedded, qPrintable(name));
    }

    void subLines()
    {
        ReportLine emptySub = line(u"A"_s, u"1"_s);
        emptySub.sub = u""_s;
        emptySub.valueSub = u""_s;
        ReportLine plain = line(u"B"_s, u"2"_s);
        READ_BACK(back, buildReportPdf({emptySub, plain}, u"-"_s, kA4, u"S"_s, u"T"_s));
        // An empty sub prints no line, an empty value sub still takes one.
        const qreal a = back.find(u"A"_s)->box.top();
        const qreal b = back.find(u"B"_s)->box.top();
        // The same two lines without sub lines give the normal distance from A to B, so whatever
        // the first report has beyond it comes from the empty texts.
        READ_BACK(bare, buildReportPdf({line(u"A"_s, u"1"_s), plain}, u"-"_s, kA4, u"S"_s, u"T"_s));
        const qreal step = bare.find(u"B"_s)->box.top() - bare.find(u"A"_s)->box.top();
        QVERIFY2(b - a > step + 5, qPrintable(u"%1 %2"_s.arg(b - a).arg(step)));
    }

    void arabicMirrors()
    {
        const QList<ReportBlock> blocks{ReportHeading{u"المبيعات"_s}, line(u"نقدا"_s, u"1 200"_s)};
        READ_BACK(back, buildReportPdf(blocks, u"-"_s, kA4, u"الفترة"_s, u"التقارير"_s, Qt::RightToLeft));
        QString arabic;
        // The reader may return Arabic letters in their joined presentation forms. Compatibility
        // normalization turns them back into plain letters, so they can be compared with the
        // source texts.
        for (const PdfWord &w : back.onPage(1))
            arabic += w.text.normalized(QString::NormalizationForm_KC);
        // pdftotext gives the letters of a right-to-left run one by one, in
        // the order they stand on the page.
        const auto has = [&arabic](const QString &word) {
            QString reversed = word;
            std::reverse(reversed.begin(), reversed.end());
            return arabic.contains(word) || arabic.contains(reversed);
        };
        QVERIFY2(has(u"المبيعات"_s) && has(u"نقدا"_s) && has(u"التقارير"_s), qPrintable(arabic));
        // Labels at the right, values at the left; money keeps its digit order.
        const PdfWord value = *back.find(u"1"_s);
        QCOMPARE(back.find(u"200"_s)->box.left() > value.box.left(), true);
        QVERIFY(value.box.left() < 100);
        // Counts the Arabic words at the height of the value, within 5 pt. Without the check after
        // the loop, a row with no such words would pass unnoticed.
        int letters = 0;
        for (const PdfWord &w : back.onPage(1)) {
            if (qAbs(w.box.center().y() - value.box.center().y()) < 5 &&
                w.text.front().script() == QChar::Script_Arabic) {
                ++letters;
                QVERIFY2(w.box.left() > 300, qPrintable(w.text));
            }
        }
        QVERIFY(letters > 0);
        // The footer stands at the left margin.
        const PdfWord page = back.onPage(1).last();
        QVERIFY2(page.box.right() < 100, qPrintable(page.text));
    }

    void aFormatTooSmallFails()
    {
        // The report's own edges take 36 pt on either side, 72 in all, so nothing is left of 60.
        // The block list is empty, so the failure comes from the format and not from the content.
        const QPageLayout tiny(QPageSize(QSizeF(60, 60), QPageSize::Point), QPageLayout::Portrait,
                               QMarginsF(), QPageLayout::Point);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, buildReportPdf({}, u"-"_s, tiny, u"S"_s, u"T"_s));
    }
};

VELK_TEST(ReportPdfTest)
#include "report_pdf_test.moc"
