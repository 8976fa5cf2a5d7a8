/*
 * Rebuilds a column of child widgets from a slip's lines. setData() gathers plain lines in a
 * group; a tagged line first closes the group through addText(), then adds bars or the logo, so
 * the blocks keep the order of the lines. The paper width, measured before any block is made, sets
 * the size of the bars and logo and the limit for wrapped text. The logo's layout comes from the
 * data or, failing that, from the current menu.
 */
#include "kit/paper/slip_view.h"

#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "core/paper/ean13.h"
#include "core/paper/receipt_logo_bmp.h"
#include "core/paper/slip_display_lines.h"
#include "kit/paper/ean13_barcode_view.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>

namespace velk::kit {

namespace {

constexpr QChar kSlipControl = QChar(0x01);
constexpr int kSlipBarSpace = 4;

} // namespace

SlipView::SlipView(QWidget *parent)
    : SlipView(Data{}, parent)
{}

SlipView::SlipView(Data data, QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    // Paper runs left to right in every language: in a right-to-left screen
    // the lines would otherwise hug the right edge and figures reorder.
    setLayoutDirection(Qt::LeftToRight);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Ties the view's minimum and maximum size to the column's, so it follows its content.
    m_column->setSizeConstraint(QLayout::SetMinAndMaxSize);
    setData(std::move(data));
}

QFont SlipView::defaultStyle()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(11);
    return font;
}

qreal SlipView::logoWidth(qint64 dots, qreal paperWidth)
{
    // On paper 400 wide, 288 dots are drawn 200 wide, and more than 576 dots stay at 400. The
    // paper width must not be negative, as std::clamp needs ordered bounds.
    return std::clamp(qreal(dots) * paperWidth / 576.0, 0.0, paperWidth);
}

QList<QWidget *> SlipView::blocks() const
{
    QList<QWidget *> out;
    for (int i = 0; i < m_column->count(); ++i) {
        // The spacings around bars are layout items without a widget and are left out.
        if (QWidget *w = m_column->itemAt(i)->widget())
            out.append(w);
    }
    return out;
}

void SlipView::clear()
{
    while (QLayoutItem *item = m_column->takeAt(0)) {
        // A layout item does not own its widget, so both are deleted; for a spacing widget() is
        // null and the delete does nothing.
        delete item->widget();
        delete item;
    }
}

void SlipView::setData(Data data)
{
    m_data = std::move(data);
    // A default-made QFont reports the application's family rather than an empty one, so that
    // family also counts as no style given.
    if (m_data.style.family().isEmpty() || m_data.style.family() == QFont().family())
        m_data.style = defaultStyle();
    // Needs the final style from above: 48 characters of 7 each make a paper width of 336.
    m_paperWidth = QFontMetricsF(m_data.style).horizontalAdvance(QString(m_data.width, u'0'));
    const ReceiptLayout *layout = nullptr;
    m_menu.reset();
    if (m_data.layout) {
        layout = &*m_data.layout;
    } else {
        // `layout` points into this menu, so m_menu has to hold it while the blocks are built.
        m_menu = MenuSource::current();
        if (m_menu)
            layout = &m_menu->receiptSettings;
    }

    // Keeps the half-built column from being painted.
    setUpdatesEnabled(false);
    clear();
    QStringList group;
    for (const QString &line : std::as_const(m_data.lines)) {
        if (line.startsWith(kSlipControl)) {
            const QStringView tagged = QStringView(line).sliced(1);
            // A code that fails the check falls through and is shown as an ordinary text line.
            if (tagged.startsWith(u"BC:") && isValidEan13(tagged.sliced(3).toString())) {
                addText(group);
                addBars(tagged.sliced(3).toString());
                continue;
            }
            if (tagged == u"LOGO") {
                addText(group);
                // Without a layout or a logo nothing is added, but the text is still split here.
                addLogo(layout);
                continue;
            }
        }
        group.append(line);
    }
    addText(group);
    // Blocks made while the view is on screen would show only on the next
    // turn of the event loop: until then the view measured and drew nothing.
    for (QWidget *block : blocks())
        block->show();
    setUpdatesEnabled(true);
}

void SlipView::addText(QStringList &group)
{
    // Happens when a slip starts with a tag or has two in a row; no empty label is made.
    if (group.isEmpty())
        return;
    auto *text = new QLabel(slipDisplayLines(group, m_data.width).join(u'\n'), this);
    // Otherwise QLabel could take a line that looks like markup for rich text.
    text->setTextFormat(Qt::PlainText);
    text->setFont(m_data.style);
    text->setWordWrap(m_data.softWrap);
    text->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    text->setObjectName(QStringLiteral("slipText"));
    if (m_data.softWrap)
        text->setMaximumWidth(int(std::ceil(m_paperWidth)));
    m_column->addWidget(text, 0, Qt::AlignLeading);
    group.clear();
}

void SlipView::addBars(const QString &code)
{
    auto *bars = new Ean13BarcodeView(code, m_paperWidth, this);
    m_column->addSpacing(kSlipBarSpace);
    m_column->addWidget(bars, 0, Qt::AlignLeading);
    m_column->addSpacing(kSlipBarSpace);
}

void SlipView::addLogo(const ReceiptLayout *layout)
{
    if (!layout || !layout->hasLogo())
        return;
    const QImage image = QImage::fromData(receiptLogoBmp(*layout), "BMP");
    if (image.isNull())
        return;
    const qreal drawn = logoWidth(layout->width, m_paperWidth);
    const int w = qMax(1, int(std::lround(drawn)));
    // A raster of 576 by 100 on paper 336 wide is drawn 336 by 58. The minimum of 1 keeps a very
    // small or flat logo from scaling to nothing.
    const int h = qMax(1, int(std::lround(drawn * qreal(layout->height) / qreal(layout->width))));
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("slipLogo"));
    // Printer dots stay crisp: no smoothing when scaled.
    logo->setPixmap(QPixmap::fromImage(image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    logo->setAlignment(Qt::AlignCenter);
    // The label spans the whole paper, which centres a narrower logo on it.
    logo->setFixedSize(int(std::ceil(m_paperWidth)), h);
    m_column->addWidget(logo, 0, Qt::AlignLeading);
}

} // namespace velk::kit
