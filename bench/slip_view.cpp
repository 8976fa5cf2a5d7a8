// How long a long slip takes on screen: a SlipView of 400 lines with a logo
// and two EAN-13 codes, laid out afresh and painted whole, against a budget
// of one frame. Includes the layout and the paint into an image, not the
// flush to a window.
#include "kit/paper/slip_view.h"
#include "core/menu/receipt_layout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QStringList slip()
{
    const QChar c(0x01);
    QStringList lines{c + QStringLiteral("LOGO"), c + QStringLiteral("BIG:Velk POS")};
    for (int i = 0; lines.size() < 398; ++i) {
        lines.append(QStringLiteral("Позиция %1").arg(i, 4, 10, QChar(u'0')).leftJustified(30) +
                     QStringLiteral("12 500"));
        if (i == 150)
            lines.append(c + QStringLiteral("BC:4601234567893"));
        if (i == 300)
            lines.append(c + QStringLiteral("BC:4600000000008"));
    }
    lines.append(c + QStringLiteral("CUT"));
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    // Without a display Qt aborts when the application starts; the view is
    // painted into an image, so the offscreen platform measures the same work.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ReceiptLayout layout;
    layout.width = 576;
    layout.height = 160;
    layout.logoBytes = QByteArray(72 * 160, char(0x5A));
    const QStringList lines = slip();

    SlipView view;
    QImage canvas(600, 8000, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    for (int round = 0; round < 25; ++round) {
        QElapsedTimer timer;
        timer.start();
        view.setData({.lines = lines, .width = 36, .layout = layout});
        view.adjustSize();
        QPainter painter(&canvas);
        view.render(&painter);
        painter.end();
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        if (round >= 5) // warmed up: fonts and glyph caches filled
            ms.push_back(elapsed);
    }
    std::printf("slip of %lld lines, %dx%d px\n", qlonglong(lines.size()), view.width(), view.height());
    std::printf("slip_view: %.3f ms (budget <= 16 ms)\n", median(ms));
    return 0;
}
