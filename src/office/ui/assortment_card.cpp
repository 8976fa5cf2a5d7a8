/*
 * Shows one category as a rounded card: a header with a three-state box, name, summary and arrow,
 * above a grid of products. State goes one way: the owner passes a complete Shown to setShown,
 * which copies it and brings the child widgets in line with it. Taps go the other way as
 * boxTapped, headerTapped and productTapped. The card never ticks, opens or closes itself, so a
 * tap changes nothing on screen until the owner calls setShown again.
 */
#include "office/ui/assortment_card.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace velk::office {

namespace {

using Ticked = AssortmentEditor::Ticked;

// The category's box: ticked, mixed or empty, as the card says; a tap only
// reports, the card's owner decides.
class CategoryBox : public QAbstractButton
{
public:
    explicit CategoryBox(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFixedSize(44, 44);
        setCursor(Qt::PointingHandCursor);
    }
    void setTicked(Ticked ticked)
    {
        // The button is not checkable, so this value is the only state that paintEvent draws; a
        // click leaves it alone.
        m_ticked = ticked;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(kit::iconFont(24));
        QColor colour =
            kit::rgba(m_ticked == Ticked::None ? kit::palette::officeSecondary : kit::palette::accent);
        // A disabled box, as while saving, keeps its glyph and colour at half strength, so the
        // tick stays readable.
        if (!isEnabled())
            colour.setAlphaF(0.5);
        painter.setPen(colour);
        const QChar glyph = m_ticked == Ticked::All    ? kit::icon::checkBox
                            : m_ticked == Ticked::Some ? kit::icon::checkBoxMixed
                                                       : kit::icon::checkBoxBlank;
        painter.drawText(rect(), Qt::AlignCenter, QString(glyph));
    }

private:
    Ticked m_ticked = Ticked::None;
};

} // namespace

AssortmentCard::AssortmentCard(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 12, 4);
    column->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("assortmentCardHeader"));
    m_header->setCursor(Qt::PointingHandCursor);
    // The header is a plain QWidget without a click signal, so eventFilter turns its mouse events
    // into headerTapped. The box is a button and handles its own clicks.
    m_header->installEventFilter(this);
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    auto *box = new CategoryBox(m_header);
    box->setObjectName(QStringLiteral("assortmentCardBox"));
    m_box = box;
    connect(m_box, &QAbstractButton::clicked, this, &AssortmentCard::boxTapped);
    row->addWidget(m_box);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = kit::plainLabel(QString(), 15, 600, kit::palette::officeText, m_header);
    m_summary = kit::plainLabel(QString(), 12, 400, kit::palette::officeSecondary, m_header);
    m_summary->setObjectName(QStringLiteral("assortmentCardSummary"));
    texts->addWidget(m_name);
    texts->addWidget(m_summary);
    row->addLayout(texts, 1);
    m_arrow = kit::plainLabel(QString(), 24, 400, kit::palette::officeSecondary, m_header);
    m_arrow->setFont(kit::iconFont(24));
    row->addWidget(m_arrow);
    column->addWidget(m_header);

    m_grid = new AssortmentProductGrid(this);
    m_grid->setObjectName(QStringLiteral("assortmentCardProducts"));
    m_grid->setContentsMargins(0, 0, 0, 8);
    m_grid->hide();
    connect(m_grid, &AssortmentProductGrid::tapped, this, &AssortmentCard::productTapped);
    column->addWidget(m_grid);
}

void AssortmentCard::setShown(const Shown &shown)
{
    m_shown = shown;
    m_name->setText(shown.name);
    m_summary->setText(shown.summary);
    // The cast holds because the constructor only ever puts a CategoryBox into m_box.
    static_cast<CategoryBox *>(m_box)->setTicked(shown.ticked);
    m_box->setAccessibleName(shown.spoken);
    // Saving blocks the box and locks the grid, but the header still opens and closes the card.
    m_box->setEnabled(!shown.saving);
    m_arrow->setText(QString(shown.open ? kit::icon::expandLess : kit::icon::expandMore));
    m_header->setCursor(shown.searching ? Qt::ArrowCursor : Qt::PointingHandCursor);
    m_grid->setLocked(shown.saving);
    // The items are filled only for an open card, so a closed one keeps its former products in the
    // hidden grid. They are replaced before the grid is made visible.
    if (shown.open)
        m_grid->setItems(shown.items);
    m_grid->setVisible(shown.open);
}

void AssortmentCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kit::rgba(kit::palette::officeSurface));
    // The half pixel inset keeps the smoothed edge inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

bool AssortmentCard::eventFilter(QObject *watched, QEvent *event)
{
    // The header takes the press, so that its release comes back to it.
    if (watched == m_header && event->type() == QEvent::MouseButtonPress)
        return true;
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease) {
        // Only a left release inside the header counts, so dragging off it before letting go
        // cancels the tap. A searching card swallows the release without a signal.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_header->rect().contains(mouse->position().toPoint()) &&
            !m_shown.searching)
            emit headerTapped();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velk::office
