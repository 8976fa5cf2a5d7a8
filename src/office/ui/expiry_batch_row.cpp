/*
 * Shows one expiry batch as a row of three parts: texts with a coloured badge, quantities, and a
 * write-off button. The constructor makes the widgets once with empty labels, and setBatch() fills
 * them, so one row can be given another batch later. Arrangement is separate from content: place()
 * moves the same three parts between a one-line and a two-line grid as the window's width changes,
 * and does not read the batch.
 */
#include "office/ui/expiry_batch_row.h"

#include "i18n/stock_expiry_l.h"
#include "kit/flow_layout.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace velk::office {

ExpiryBatchRow::ExpiryBatchRow(QWidget *parent)
    : QWidget(parent)
{
    const StockExpiryL &t = stockExpiryL();
    m_texts = new QWidget(this);
    auto *texts = new QVBoxLayout(m_texts);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    m_name = wrappedLabel(QString(), 15, 700, palette::officeText, m_texts);
    texts->addWidget(m_name);
    auto *facts = new QWidget(m_texts);
    auto *flow = new FlowLayout(facts, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    m_badge = new QWidget(facts);
    m_badge->setObjectName(QStringLiteral("expiryBadge"));
    auto *badge = new QHBoxLayout(m_badge);
    badge->setContentsMargins(8, 2, 8, 2);
    badge->setSpacing(4);
    m_badgeIcon = iconLabel(icon::schedule, 14, palette::warning, m_badge);
    m_status = plainLabel(QString(), 12, 600, palette::warning, m_badge);
    m_status->setObjectName(QStringLiteral("expiryStatus"));
    badge->addWidget(m_badgeIcon);
    badge->addWidget(m_status);
    flow->addWidget(m_badge);
    m_bestBefore = plainLabel(QString(), 12, 400, palette::officeSecondary, facts);
    flow->addWidget(m_bestBefore);
    m_received = plainLabel(QString(), 12, 400, palette::officeSecondary, facts);
    m_received->setObjectName(QStringLiteral("expiryReceived"));
    flow->addWidget(m_received);
    texts->addWidget(facts);

    m_quantities = new QWidget(this);
    auto *quantities = new QVBoxLayout(m_quantities);
    quantities->setContentsMargins(0, 0, 0, 0);
    quantities->setSpacing(2);
    m_remaining = plainLabel(QString(), 15, 700, palette::officeText, m_quantities);
    m_remaining->setObjectName(QStringLiteral("expiryRemaining"));
    m_ofReceived = plainLabel(QString(), 12, 400, palette::officeSecondary, m_quantities);
    quantities->addWidget(m_remaining);
    quantities->addWidget(m_ofReceived);

    // No click is connected here; code that holds the row reaches the button through
    // writeOffButton() and the data through batch().
    m_writeOff = new KitButton(t.writeOff,
                               {.kind = KitButton::Kind::Outlined,
                                .label = rgba(palette::error),
                                .outline = atPercent(palette::error, 50),
                                .radius = 10,
                                .minHeight = 44,
                                .fontPx = 14,
                                .icon = icon::remove},
                               this);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(14, 10, 14, 10);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(10);
    // Puts the parts into the grid for the first time, which is why it comes after all three and
    // the grid exist.
    place();
}

QRgb ExpiryBatchRow::accent() const
{
    return m_batch.expired() ? palette::error : palette::warning;
}

void ExpiryBatchRow::setBatch(const ExpiryBatch &batch)
{
    const StockExpiryL &t = stockExpiryL();
    // Stored before accent() is called below, since accent() reads m_batch; the other way round
    // the row would take the previous batch's colour.
    m_batch = batch;
    m_name->setText(batch.name);
    const QRgb colour = accent();
    m_badgeIcon->setText(QString(batch.expired() ? icon::eventBusy : icon::schedule));
    setLabelColour(m_badgeIcon, colour);
    setLabelColour(m_status, colour);
    m_status->setText(batch.status(t));
    // The selector names the badge, so the background and rounded corners do not spread to the
    // labels inside it. The colour is written with its alpha because the tint is translucent; a
    // plain RGB name would lose that and paint it solid.
    m_badge->setStyleSheet(QStringLiteral("#expiryBadge { background: %1; border-radius: 6px; }")
                               .arg(atPercent(colour, 14).name(QColor::HexArgb)));
    m_bestBefore->setText(batch.bestBefore(t));
    const QString received = batch.received(t);
    m_received->setText(received);
    // Set on each call in both directions, so a row that hid this label for one batch shows it
    // again for the next.
    m_received->setVisible(!received.isEmpty());
    m_remaining->setText(batch.remainingText());
    m_ofReceived->setText(batch.ofReceived(t));
    // The name follows the batch, so each button can be found by id: batch id 12 gives
    // "expiry-writeoff-12".
    m_writeOff->setObjectName(QStringLiteral("expiry-writeoff-") + batch.id);
}

void ExpiryBatchRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// Does its work only when the arrangement changes, so calling it on each resize is cheap. A window
// 600 wide gets one line, 599 gets two.
void ExpiryBatchRow::place()
{
    const bool oneLine = !window() || window()->width() >= kOneLineWidth;
    // m_oneLine starts as true, so without m_placed the first call in a wide window would see no
    // change and leave the grid empty.
    if (m_placed && oneLine == m_oneLine)
        return;
    m_placed = true;
    m_oneLine = oneLine;
    // Takes the parts out of the grid without deleting them; they stay children of this row. On
    // the first call there is nothing to take out.
    for (QWidget *part : {m_texts, m_quantities, static_cast<QWidget *>(m_writeOff)})
        m_grid->removeWidget(part);
    if (oneLine) {
        m_grid->addWidget(m_texts, 0, 0);
        m_grid->addWidget(m_quantities, 0, 1, Qt::AlignTrailing | Qt::AlignVCenter);
        m_grid->addWidget(m_writeOff, 0, 2, Qt::AlignVCenter);
        // The texts take the spare width. The grid remembers stretches, so each branch sets both
        // columns and undoes what the other left.
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(1, 0);
        m_remaining->setAlignment(Qt::AlignTrailing);
        m_ofReceived->setAlignment(Qt::AlignTrailing);
    } else {
        // The texts span all three columns. Below them the empty middle column takes the spare
        // width and pushes the button to the trailing edge.
        m_grid->addWidget(m_texts, 0, 0, 1, 3);
        m_grid->addWidget(m_quantities, 1, 0, Qt::AlignLeading | Qt::AlignVCenter);
        m_grid->addWidget(m_writeOff, 1, 2, Qt::AlignVCenter);
        m_grid->setColumnStretch(0, 0);
        m_grid->setColumnStretch(1, 1);
        m_remaining->setAlignment(Qt::AlignLeading);
        m_ofReceived->setAlignment(Qt::AlignLeading);
    }
}

} // namespace velk::office
