// How long a long order takes to reach the guests' display: the text of a
// 200-line snapshot (modifiers, badges, struck amounts) read and the order
// page drawn whole, at 1920 × 1080 against one frame and at 3840 × 2160
// against a frame and a half. Includes the decoding and the drawing into an
// image, not the flush to a window.
#include "bench_stats.h"

#include "displays/customer_display_snapshot.h"
#include "displays/ui/customer_display_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::displays;

namespace {

QString longOrderText(int round)
{
    CustomerDisplaySnapshot s;
    s.phase = CustomerDisplayPhase::building;
    s.currency = QStringLiteral("сум");
    for (int i = 0; i < 200; ++i) {
        DisplayLine line;
        line.title = QStringLiteral("Позиция меню номер %1 с длинным названием").arg(i + 1);
        line.detail = QStringLiteral("2 × 18 000 · овсяное молоко, сироп, без сахара");
        line.qty = 2;
        line.amount = 3'240'000;
        if (i % 3 == 0) {
            line.fullAmount = 3'600'000;
            line.badge = QStringLiteral("Акция −10 %");
        }
        s.lines.append(line);
        s.subtotal += 3'600'000;
    }
    s.promoSavings = 24'000'000;
    // A new total each round: the text is new, as a till's would be.
    s.total = s.subtotal - s.promoSavings + round;
    return s.toText();
}

double frameMs(QSize size)
{
    std::vector<QString> texts;
    for (int round = 0; round < 25; ++round)
        texts.push_back(longOrderText(round));
    CustomerDisplayView view;
    view.resize(size);
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    for (int round = 0; round < 25; ++round) {
        QElapsedTimer timer;
        timer.start();
        const CustomerDisplaySnapshot snapshot =
            CustomerDisplaySnapshot::fromJson(json::parse(texts[round].toUtf8()));
        view.setSnapshot(snapshot);
        QPainter painter(&canvas);
        // As the window paints it: the page fills its own ground.
        view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        if (round >= 5) // warmed up: fonts and glyph caches filled
            ms.push_back(bench::millisSince(timer));
    }
    return bench::median(ms);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double uhd = frameMs(QSize(3840, 2160));
    std::printf("display_frame at 3840x2160: %.3f ms (budget <= 24 ms)\n", uhd);
    const double full = frameMs(QSize(1920, 1080));
    std::printf("display_frame: %.3f ms (budget <= 16 ms)\n", full);
    return 0;
}
