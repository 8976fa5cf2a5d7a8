// Gallery entries of the report kit: stat tiles at three widths, a tab of
// headings, panels of rows, notes and tiles, the two texts a tab shows
// instead of items, and page 1 of a report's PDF. Render in ru, ar and vi.
#include "gallery.h"

#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "office/reports/report_kit.h"
#include "office/reports/report_pdf.h"
#include "office/ui/reports/report_tab_view.h"
#include "office/ui/reports/stat_tiles_view.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace velk;
using namespace velk::i18n;
using namespace velk::office;

namespace {

// Shows the report kit on fixed sample data, with no service behind it. sampleFor picks the texts
// by the stage's language, sampleTab turns them into report items, and the same items feed both
// the on-screen tab and the PDF, so the two can be compared. The tile entries skip the items and
// build the tile views directly at a fixed width. Whatever is shown is wrapped by officeBackground
// and replaces all the navigator holds.
constexpr QRgb kRed = 0xFFD70015;
// QRgb is laid out as alpha, red, green, blue, so the leading FF is what makes the colour opaque.
constexpr QRgb kGreen = 0xFF248A3D;

// Sample texts in the entry's language: Russian, Arabic or Vietnamese.
struct Sample
{
    // sampleFor fills these by position. A field added or moved here needs the same change in all
    // three lists, or the texts after it shift silently, since they share one type.
    QString revenue, checks, average, guests, payments, cash, card, sub, shortage, note, sales, title,
        subtitle;
};

// Any language other than ar and vi falls through to the Russian texts.
Sample sampleFor(const QString &language)
{
    if (language == u"ar")
        return {u"الإيرادات"_qs,
                u"الإيصالات"_qs,
                u"متوسط الإيصال"_qs,
                u"الضيوف"_qs,
                u"المدفوعات"_qs,
                u"نقدا"_qs,
                u"بطاقة"_qs,
                u"12 إيصالا"_qs,
                u"العجز"_qs,
                u"بدون المرتجعات"_qs,
                u"المبيعات"_qs,
                u"التقارير: المبيعات"_qs,
                u"الفترة: اليوم، 13.12.2026"_qs};
    if (language == u"vi")
        return {u"Doanh thu"_qs,
                u"Hóa đơn"_qs,
                u"Hóa đơn trung bình"_qs,
                u"Khách"_qs,
                u"Thanh toán"_qs,
                u"Tiền mặt"_qs,
                u"Thẻ"_qs,
                u"12 hóa đơn"_qs,
                u"Thiếu hụt"_qs,
                u"Chưa tính hoàn trả"_qs,
                u"Bán hàng"_qs,
                u"Báo cáo: Bán hàng"_qs,
                u"Kỳ: Hôm nay, 13.12.2026"_qs};
    return {u"Выручка"_qs,
            u"Чеки"_qs,
            u"Средний чек"_qs,
            u"Гости"_qs,
            u"Оплаты"_qs,
            u"Наличные"_qs,
            u"Карта"_qs,
            u"12 чеков"_qs,
            u"Недостача"_qs,
            u"Без учёта возвратов"_qs,
            u"Продажи"_qs,
            u"Отчёты: Продажи"_qs,
            u"Точка: Центр · Период: Сегодня, 13.12.2026 · 13.12.2026 18:40"_qs};
}

// mid() stops at the end of the list: 3 gives revenue, checks and average, 4 adds guests, and a
// count above 6 still gives six tiles.
QList<QPair<QString, QString>> tiles(const Sample &s, int count)
{
    const QList<QPair<QString, QString>> all{{s.revenue, u"1 254 300"_qs}, {s.checks, u"212"_qs},
                                             {s.average, u"5 917"_qs},     {s.guests, u"260"_qs},
                                             {s.cash, u"412 000"_qs},      {s.card, u"842 300"_qs}};
    return all.mid(0, count);
}

// Matched to the tiles by position: a rise, a fall, no change known for the third, and a grey
// zero. The list stays at four entries while showTiles asks for 3 and 6 tiles, so it is once
// longer and once shorter than the tiles.
QList<std::optional<ReportDelta>> deltas()
{
    return {ReportDelta{u"▲ 12%"_qs, kGreen}, ReportDelta{u"▼ 3%"_qs, kRed}, std::nullopt,
            ReportDelta{u"0%"_qs, 0xFFAEAEB2}};
}

QList<ReportItem> sampleTab(const Sample &s)
{
    QList<ReportItem> items{reportStats(tiles(s, 4), deltas()), reportSection(s.payments)};
    items.append(reportRow(s.cash, u"412 000"_qs, s.sub));
    items.append(reportRow(s.card, u"842 300"_qs, u""_qs, std::nullopt, [] {}));
    items.append(reportRow(s.shortage, u"−1 200"_qs, std::nullopt, kRed));
    items.append(reportNote(s.note, QMargins(4, 4, 4, 8)));
    items.append(reportSection(s.sales));
    // Rows 1 to 6 carry 1250 to 6250, and only the second is green. The optional is spelled out
    // because a plain colour and std::nullopt have no common type for the conditional.
    for (int i = 1; i <= 6; ++i)
        items.append(reportRow(s.revenue + u' ' + QString::number(i), QString::number(i * 1000 + 250),
                               std::nullopt, i == 2 ? std::optional<QRgb>(kGreen) : std::nullopt));
    return items;
}

QWidget *officeBackground(QWidget *content, int margin)
{
    auto *page = new QWidget;
    // Needed for the palette colour set below to be painted at all when the page is a child
    // widget.
    page->setAutoFillBackground(true);
    QPalette p = page->palette();
    p.setColor(QPalette::Window, QColor::fromRgba(palette::officePage));
    page->setPalette(p);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(margin, margin, margin, margin);
    column->addWidget(content);
    return page;
}

void showTiles(gallery::Stage &stage, int width)
{
    const Sample s = sampleFor(stage.language);
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setSpacing(16);
    for (int count : {3, 6}) {
        auto *view = new StatTilesView(tiles(s, count), deltas());
        // A fixed width keeps the tile arrangement independent of the size of the window being
        // rendered.
        view->setFixedWidth(width);
        column->addWidget(view, 0, Qt::AlignLeading);
    }
    column->addStretch(1);
    stage.navigator->replaceAll(officeBackground(box, 16));
}

VELK_GALLERY_ENTRY("report-kit", "tiles-500", [](gallery::Stage &stage) { showTiles(stage, 500); });
VELK_GALLERY_ENTRY("report-kit", "tiles-700", [](gallery::Stage &stage) { showTiles(stage, 700); });
VELK_GALLERY_ENTRY("report-kit", "tiles-1000", [](gallery::Stage &stage) { showTiles(stage, 1000); });

void showTab(gallery::Stage &stage, const ReportTab &tab)
{
    auto *view = new ReportTabView;
    // Both fallback texts are handed over each time; the tab itself decides between them, an empty
    // list in one entry and reportNoExt() in the other.
    view->setTab(tab, reportsL().noData, reportsL().updateServer);
    stage.navigator->replaceAll(officeBackground(view, 0));
}

VELK_GALLERY_ENTRY("report-kit", "tab", [](gallery::Stage &stage) {
    showTab(stage, reportList(sampleTab(sampleFor(stage.language))));
});
VELK_GALLERY_ENTRY("report-kit", "no-data", [](gallery::Stage &stage) { showTab(stage, reportList({})); });
VELK_GALLERY_ENTRY("report-kit", "update-server",
                   [](gallery::Stage &stage) { showTab(stage, reportNoExt()); });

VELK_GALLERY_ENTRY("report-pdf", "page-1", [](gallery::Stage &stage) {
    const Sample s = sampleFor(stage.language);
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
    const QByteArray pdf =
        buildReportPdf(printBlocks(reportList(sampleTab(s))), reportsL().noData, a4, s.subtitle, s.title,
                       isRightToLeft(stage.language) ? Qt::RightToLeft : Qt::LeftToRight);
    auto *document = new QPdfDocument;
    // The document reads from this device, so the buffer is made its child and lives as long as it
    // does.
    auto *buffer = new QBuffer(document);
    buffer->setData(pdf);
    // Opened after setData(), which QBuffer does not accept while it is open.
    buffer->open(QIODevice::ReadOnly);
    document->load(buffer);
    // Paper is white; the rendered page is transparent where nothing is drawn.
    QImage page(QSize(595, 842) * 1.2, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    {
        // The block ends the painter before the image is turned into a pixmap. The image is A4 in
        // points times 1.2, so 595 by 842 becomes 714 by 1010.
        QPainter paper(&page);
        paper.drawImage(0, 0, document->render(0, page.size()));
    }
    auto *picture = new QLabel;
    picture->setPixmap(QPixmap::fromImage(page));
    picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *scroll = new QScrollArea;
    scroll->setWidget(picture);
    // Lets the label grow to the viewport, which gives its horizontal centring room to work.
    scroll->setWidgetResizable(true);
    // Hands the document, and the buffer with it, to the scroll area, so they are deleted with the
    // page.
    document->setParent(scroll);
    stage.navigator->replaceAll(officeBackground(scroll, 8));
});

} // namespace
