#include "printing/ui/receipt_preview.h"

#include "kit/paper/slip_view.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "printing/layout_preview.h"
#include "printing/receipt_printer.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace velk::printing {

namespace {

constexpr qreal kRadius = 12;
constexpr int kPadding = 16;
constexpr QRgb kPaper = 0xFFFFFFFF;
constexpr QRgb kBorder = 0xFF3A3A3C;
constexpr QRgb kCaption = 0xFF8E8E93;

// A scroll area that shows its content on the panel's own paper.
QScrollArea *transparentScroll(QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

} // namespace

ReceiptPreview::ReceiptPreview(const ReceiptLayout &layout, const QString &title, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    QScrollArea *down = transparentScroll(this);
    down->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    down->setWidgetResizable(true);
    outer->addWidget(down);

    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(8);
    m_title = plainLabel(title, 12, 500, kCaption, content);
    column->addWidget(m_title);

    m_across = transparentScroll(content);
    m_across->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_across->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_across->setWidgetResizable(false);
    m_slip = new SlipView;
    QPalette ink = m_slip->palette();
    ink.setColor(QPalette::WindowText, Qt::black);
    ink.setColor(QPalette::Text, Qt::black);
    m_slip->setPalette(ink);
    m_across->setWidget(m_slip);
    column->addWidget(m_across);
    column->addStretch(1);
    down->setWidget(content);
    // A scroll area fills what it holds with the window colour; here the
    // panel's own paper shows through.
    m_slip->setAutoFillBackground(false);
    content->setAutoFillBackground(false);

    setData(layout, title);
}

void ReceiptPreview::setData(const ReceiptLayout &layout, const QString &title)
{
    m_title->setText(title);
    m_slip->setData({.lines = ReceiptPrinter::previewLines(layout, OfflineStore::instance().menu().get()),
                     .width = LayoutPreview::kWidth,
                     .softWrap = false,
                     .layout = layout});
    fitAcross();
}

void ReceiptPreview::fitAcross()
{
    m_slip->adjustSize();
    // The horizontal scroll is as tall as the slip (and its bar when the
    // paper is wider than the panel), so only the panel scrolls down.
    const bool barShown = m_slip->width() > m_across->viewport()->width();
    const int bar = barShown ? m_across->horizontalScrollBar()->sizeHint().height() : 0;
    m_across->setFixedHeight(m_slip->height() + bar);
}

QSize ReceiptPreview::sizeHint() const
{
    // The whole paper across, with the padding and the border.
    return {int(std::ceil(m_slip->paperWidth())) + 2 * kPadding + 2, 480};
}

void ReceiptPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitAcross();
}

void ReceiptPreview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A panel filled while hidden (a page still loading) measured nothing.
    fitAcross();
}

void ReceiptPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(rgba(kBorder), 1));
    painter.setBrush(rgba(kPaper));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

} // namespace velk::printing
