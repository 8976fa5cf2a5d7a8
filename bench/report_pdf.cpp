// How long a long report takes to become a PDF: a tab of 5 000 lines (label,
// sub-line, value) under headings, with one group of stat tiles, on A4,
// against a bare QPdfWriter pass that draws the same texts in the same faces
// at the same places, page after page, in the same run. Includes laying out,
// paging and writing the whole document into memory; not the spooler.
// Arabic is measured against its own bare pass (shaping costs both sides).
// While a report builds on a worker thread, as printing does, the UI
// thread's 16 ms timer must stay on time.
#include "office/reports/report_pdf.h"

#include "bench_stats.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::office;

namespace {

constexpr int kLines = 5000;
constexpr int kRounds = 5;

struct Texts
{
    QString heading;
    QString label;
    QString sub;
    QString value;
};

Texts russian()
{
    return {QStringLiteral("Категория"), QStringLiteral("Позиция"), QStringLiteral("Продано, шт."),
            QStringLiteral("12 500")};
}

Texts arabic()
{
    return {QStringLiteral("الفئة"), QStringLiteral("صنف"), QStringLiteral("المباع، قطعة"),
            QStringLiteral("12 500")};
}

QList<ReportBlock> report(const Texts &t)
{
    QList<ReportBlock> blocks;
    blocks.append(
        ReportStats{{{t.label, t.value}, {t.sub, t.value}, {t.heading, t.value}, {t.label, t.value}}});
    for (int i = 0; i < kLines; ++i) {
        if (i % 100 == 0)
            blocks.append(ReportHeading{QStringLiteral("%1 %2").arg(t.heading).arg(i / 100 + 1)});
        blocks.append(ReportLine{.label = QStringLiteral("%1 %2").arg(t.label).arg(i + 1),
                                 .sub = QStringLiteral("%1: %2").arg(t.sub).arg(i % 37 + 1),
                                 .value = t.value});
    }
    return blocks;
}

QPageLayout a4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                       QPageLayout::Millimeter);
}

QFont face(const QString &family, qreal points, bool bold)
{
    QFont font;
    font.setFamilies({family, QStringLiteral("Noto Sans Arabic"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The floor: the same texts drawn where the report puts them (label and
// sub-line on the reading side, the value at the other end), a new page
// when the next line would not fit, nothing measured for wrapping or
// splitting.
QByteArray barePass(const Texts &t, const QString &family, Qt::LayoutDirection direction)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        const QSizeF page = QPageSize(QPageSize::A4).size(QPageSize::Point);
        writer.setPageLayout(QPageLayout(QPageSize(page, QPageSize::Point), QPageLayout::Portrait,
                                         QMarginsF(), QPageLayout::Point));
        const QFont body = face(family, 10, false);
        const QFont small = face(family, 8, false);
        const QFont heading = face(family, 12, true);
        const qreal lineHeight =
            QFontMetricsF(body, &writer).height() + QFontMetricsF(small, &writer).height() + 8;
        const qreal width = page.width() - 72;
        const qreal labelWidth = width * 3 / 5 - 4;
        const Qt::Alignment start = direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        const Qt::Alignment end = direction == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight;
        QPainter painter(&writer);
        painter.setLayoutDirection(direction);
        qreal y = 36;
        const auto room = [&](qreal height) {
            if (y + height > page.height() - 36) {
                writer.newPage();
                y = 36;
            }
        };
        for (int i = 0; i < kLines; ++i) {
            if (i % 100 == 0) {
                room(24);
                painter.setFont(heading);
                painter.drawText(QRectF(36, y, width, 20), start,
                                 QStringLiteral("%1 %2").arg(t.heading).arg(i / 100 + 1));
                y += 24;
            }
            room(lineHeight);
            const qreal labelX = direction == Qt::RightToLeft ? 36 + width - labelWidth : 36;
            painter.setFont(body);
            painter.drawText(QRectF(labelX, y, labelWidth, 14), start,
                             QStringLiteral("%1 %2").arg(t.label).arg(i + 1));
            painter.drawText(QRectF(36, y, width, 14), end, t.value);
            painter.setFont(small);
            painter.drawText(QRectF(labelX, y + 14, labelWidth, 12), start,
                             QStringLiteral("%1: %2").arg(t.sub).arg(i % 37 + 1));
            y += lineHeight;
        }
    }
    return pdf;
}

double millis(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Measured
{
    double report = 0;
    double bare = 0;
};

Measured measure(const Texts &t, const QString &family, Qt::LayoutDirection direction)
{
    const QList<ReportBlock> blocks = report(t);
    std::vector<double> reportMs;
    std::vector<double> bareMs;
    for (int round = 0; round < kRounds + 1; ++round) {
        const double r =
            millis([&] { buildReportPdf(blocks, QString(), a4(), t.sub, t.heading, direction); });
        const double b = millis([&] { barePass(t, family, direction); });
        if (round > 0) { // the first round fills the font and glyph caches
            reportMs.push_back(r);
            bareMs.push_back(b);
        }
    }
    return {bench::median(reportMs), bench::median(bareMs)};
}

// The worst lateness of a 16 ms timer on this thread while a report builds
// on a worker.
double worstLateness(const QList<ReportBlock> &blocks)
{
    QElapsedTimer clock;
    clock.start();
    qint64 expected = 16;
    double worst = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worst = std::max(worst, double(now - expected));
        expected = now + 16;
    });
    tick.start(16);
    auto build =
        QtConcurrent::run([&] { return buildReportPdf(blocks, QString(), a4(), QString(), QString()); });
    while (!build.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return worst;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // The report's own faces are loaded by its first document; the floor uses
    // the same family.
    const QByteArray first = buildReportPdf(report(russian()), QString(), a4(), QString(), QString());
    QString family;
    for (const QString &f : QFontDatabase::families())
        if (f.startsWith(QStringLiteral("PT Sans")))
            family = f;
    if (family.isEmpty()) {
        std::fprintf(stderr, "the report's font family is not loaded\n");
        return 1;
    }
    std::printf("5 000 lines under 50 headings with one stats group, A4: %lld bytes of PDF\n",
                qlonglong(first.size()));

    const Measured ru = measure(russian(), family, Qt::LeftToRight);
    const Measured ar = measure(arabic(), family, Qt::RightToLeft);
    const double lateness = worstLateness(report(russian()));

    std::printf("report_pdf ru: %.1f ms (budget <= 1000 ms), bare pass %.1f ms\n", ru.report, ru.bare);
    std::printf("report_pdf ar: %.1f ms, bare pass %.1f ms, ratio %.2f (target <= 2.0)\n", ar.report, ar.bare,
                ar.report / ar.bare);
    std::printf("report_pdf ui lateness: %.1f ms (budget <= 50 ms)\n", lateness);
    std::printf("report_pdf: ratio %.2f (target <= 1.5)\n", ru.report / ru.bare);
    return 0;
}
