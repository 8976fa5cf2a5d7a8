#include "kit/fonts.h"
#include "kit/theme.h"
#include "office/reports/report_kit.h"
#include "office/ui/reports/report_row_painter.h"
#include "test_main.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <functional>
#include <utility>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace report_row_painter_test {

using MakeRow = std::function<ReportItem(const QString &text)>;

// The rows of every shape that hold one text alone, and the font the row
// draws that text in.
struct Part
{
    MakeRow make;
    int px = 14;
    int weight = 400;
};

Part partNamed(const QString &name)
{
    if (name == u"label")
        return {[](const QString &t) { return reportRow(t, QString()); }, 14, 400};
    if (name == u"sub")
        return {[](const QString &t) { return reportRow(QString(), QString(), t); }, 12, 400};
    if (name == u"value")
        return {[](const QString &t) { return reportRow(QString(), t); }, 14, 600};
    if (name == u"ledger value sub")
        return {[](const QString &t) { return reportLedgerRow(QString(), QString(), QString(), t); }, 11,
                400};
    return {[](const QString &t) { return reportBar(QString(), 1, 2, QString(), t); }, 12, 400};
}

QImage painted(ReportRowPainter &painter, const ReportItem &row, const QSize &size, bool lasting)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    painter.paint(p, QRect(QPoint(), size), row, Qt::RightToLeft, 0, false, lasting);
    return image;
}

// The first and the last line of pixels where the two images differ (or
// where `a` has any ink, without `b`); {0, -1} when nowhere.
std::pair<int, int> inkLines(const QImage &a, const QImage *b = nullptr)
{
    int first = a.height();
    int last = -1;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pixel = a.pixel(x, y);
            if (b ? pixel != b->pixel(x, y) : qAlpha(pixel) != 0) {
                first = std::min(first, y);
                last = y;
                break;
            }
        }
    }
    return last < 0 ? std::pair(0, -1) : std::pair(first, last);
}

} // namespace report_row_painter_test

using namespace report_row_painter_test;

// A report row draws each of its texts whole: its letters with the marks
// above and below them (Arabic's dots) as the text shows when drawn on its
// own in the same font, however tall the script's lines stand against the
// interface font's, and whether the row's texts are kept or made as needed.
class ReportRowPainterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { kit::installVelkTheme(*qApp); }

    void textsWhole_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("text");
        const QString sales = u"مبيعات نقدية"_s;
        const QString receipt = u"فاتورة رقم 57"_s;
        const QString balance = u"الرصيد: 400 000 UZS"_s;
        for (const char *part : {"label", "sub", "value", "ledger value sub", "bar sub"}) {
            QTest::addRow("%s, Cyrillic", part) << QString::fromLatin1(part) << u"Продажи наличными"_s;
            QTest::addRow("%s, Arabic", part) << QString::fromLatin1(part) << sales;
            QTest::addRow("%s, Arabic with figures", part) << QString::fromLatin1(part) << receipt;
            QTest::addRow("%s, Arabic, Latin and figures", part) << QString::fromLatin1(part) << balance;
        }
        QTest::newRow("label, Arabic over a line break") << u"label"_s << sales + u'\n' + receipt;
        QTest::newRow("sub, Arabic over a line break") << u"sub"_s << sales + u'\n' + balance;
    }
    void textsWhole()
    {
        QFETCH(QString, part);
        QFETCH(QString, text);
        const int width = 800;
        const Part shape = partNamed(part);
        const QFont base = QApplication::font();

        // The text alone, unclipped, in the font its part is drawn in.
        QImage alone(2000, 400, QImage::Format_ARGB32_Premultiplied);
        alone.fill(Qt::transparent);
        {
            QPainter p(&alone);
            p.setFont(kit::font(shape.px, shape.weight).resolve(base));
            p.setPen(Qt::black);
            p.drawText(QRect(0, 0, alone.width(), alone.height()),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
        }
        const auto [aloneTop, aloneBottom] = inkLines(alone);
        QVERIFY(aloneBottom > aloneTop);

        for (const bool lasting : {true, false}) {
            ReportRowPainter painter(base);
            // The row's texts outlive every use of the painter, as a kept
            // row's texts do.
            const ReportItem row = shape.make(text);
            const ReportItem blank = shape.make(QString());
            const QSize size(width, painter.height(row, width, lasting));
            const QImage with = painted(painter, row, size, lasting);
            const QImage without = painted(painter, blank, size, lasting);
            const auto [top, bottom] = inkLines(with, &without);
            QVERIFY2(bottom > top, "the row draws its text");
            QCOMPARE(bottom - top, aloneBottom - aloneTop);
        }
    }
};

VELK_TEST(ReportRowPainterTest)

#include "report_row_painter_test.moc"
