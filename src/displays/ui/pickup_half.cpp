/*
 * Lays a tinted band over a two-page stack, where page 0 is a grey line of text and page 1 a
 * scrolling grid of number tiles. setNumbers() chooses the page and refills a pool of tiles that
 * grows but never shrinks, so a tile's place in the pool says nothing lasting about its order. The
 * labels start blank and get their words from setTexts().
 */
#include "displays/ui/pickup_half.h"

#include "displays/ui/pickup_tile.h"
#include "kit/flow_layout.h"
#include "kit/fonts.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::displays {

namespace {

constexpr QRgb kHintGrey = 0xFF8E8E93;

// The header band: the half's colour at 15 %.
class PickupBand : public QWidget
{
public:
    PickupBand(const QColor &colour, QWidget *parent)
        : QWidget(parent)
        , m_colour(colour)
    {
        // Thins only the band's own copy; the half hands its unchanged colour to the tiles.
        m_colour.setAlphaF(0.15);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_colour);
    }

private:
    QColor m_colour;
};

} // namespace

PickupHalf::PickupHalf(const QColor &colour, QChar icon, bool tappable, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_tappable(tappable)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_band = new PickupBand(colour, this);
    auto *bandColumn = new QVBoxLayout(m_band);
    bandColumn->setContentsMargins(12, 12, 12, 12);
    bandColumn->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addStretch(1);
    m_icon = iconLabel(icon, 30, colour.rgba(), m_band);
    titleRow->addWidget(m_icon);
    m_title = plainLabel(QString(), 28, 800, colour.rgba(), m_band);
    titleRow->addWidget(m_title);
    titleRow->addStretch(1);
    bandColumn->addLayout(titleRow);
    m_hint = plainLabel(QString(), 14, 400, kHintGrey, m_band);
    m_hint->setAlignment(Qt::AlignCenter);
    bandColumn->addWidget(m_hint);
    column->addWidget(m_band);

    m_stack = new QStackedWidget(this);
    m_empty = plainLabel(QString(), 18, 500, kHintGrey, m_stack);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_stack->addWidget(m_empty);
    m_scroll = new QScrollArea(m_stack);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Lets the scroll area stretch the grid to the viewport instead of leaving it at its own size.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_grid = new QWidget;
    m_grid->setAutoFillBackground(false);
    m_flow = new FlowLayout(m_grid, 12);
    m_flow->setContentsMargins(16, 16, 16, 16);
    m_scroll->setWidget(m_grid);
    m_stack->addWidget(m_scroll);
    // The stretch gives the stack all the height the band leaves over.
    column->addWidget(m_stack, 1);
    setHint(Hint::None);
}

void PickupHalf::setTexts(const QString &title, const QString &hint, const QString &empty)
{
    m_title->setText(title);
    m_hint->setText(hint);
    m_empty->setText(empty);
}

void PickupHalf::setHint(Hint hint)
{
    // sizePolicy() returns a copy, so it has to be set back after the change. Reserved hides the
    // label but keeps its height in the layout, which holds this band as tall as a neighbour whose
    // hint is shown.
    QSizePolicy policy = m_hint->sizePolicy();
    policy.setRetainSizeWhenHidden(hint == Hint::Reserved);
    m_hint->setSizePolicy(policy);
    m_hint->setVisible(hint == Hint::Shown);
}

void PickupHalf::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    // Kept in a field as well, because setNumbers() gives this size to tiles it makes later.
    m_compact = compact;
    kit::setFont(m_title, compact ? 20 : 28, 800);
    m_icon->setFont(iconFont(compact ? 22 : 30));
    for (PickupTile *tile : std::as_const(m_tiles))
        tile->setCompact(compact);
}

void PickupHalf::setNumbers(const QList<QPair<QString, QString>> &numbers)
{
    // Makes just the tiles that are lacking: after five numbers and then three, the pool still
    // holds five tiles, and a following four makes no new one.
    while (m_tiles.size() < numbers.size()) {
        auto *tile = new PickupTile(m_colour, m_tappable, m_grid);
        tile->setCompact(m_compact);
        // Reads the id when the click comes, since the tile may have been refilled with another
        // order after this connection was made.
        connect(tile, &QAbstractButton::clicked, this, [this, tile] { Q_EMIT tapped(tile->orderId()); });
        m_flow->addWidget(tile);
        m_tiles.append(tile);
    }
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        PickupTile *tile = m_tiles[i];
        if (i < numbers.size()) {
            tile->setNumber(numbers[i].first, numbers[i].second);
            // The roads tap a number by its half and its text.
            tile->setObjectName(objectName() + u'_' + numbers[i].second);
        }
        // A spare tile is hidden but keeps its last number and id, so tiles() has to cut the list
        // at m_shown.
        tile->setVisible(i < numbers.size());
    }
    m_shown = int(numbers.size());
    m_stack->setCurrentIndex(numbers.isEmpty() ? 0 : 1);
}

QList<PickupTile *> PickupHalf::tiles() const
{
    return m_tiles.mid(0, m_shown);
}

bool PickupHalf::showsEmpty() const
{
    return m_stack->currentIndex() == 0;
}

} // namespace velk::displays
