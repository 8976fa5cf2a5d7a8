/*
 * Lays out a booking's title, end text, detail line and action buttons, and reports a tapped
 * button by its index. The setters change the existing widgets, so one card can be reused for
 * another booking. An end text source is asked again at each paint, and captions are refitted
 * whenever they or the card's size change.
 */
#include "floor/ui/bookings/booking_card.h"

#include "kit/clamped_text.h"
#include "kit/fonts.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace velk::floor {

BookingCard::BookingCard(QList<Action> actions, bool fitCaptions, QWidget *parent)
    : QWidget(parent)
    , m_fit(fitCaptions)
{
    setObjectName(QStringLiteral("bookingCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);

    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    m_title = new ClampedText(16, 700, palette::officeText, 1, this);
    m_title->setObjectName(QStringLiteral("bookingTitle"));
    head->addWidget(m_title, 1);
    m_aside = plainLabel(QString(), 14, 600, palette::officeSecondary, this);
    m_aside->setObjectName(QStringLiteral("bookingAside"));
    head->addWidget(m_aside, 0, Qt::AlignTop);
    column->addLayout(head);

    m_detail = wrappedLabel(QString(), 14, 400, palette::officeSecondary, this);
    m_detail->setObjectName(QStringLiteral("bookingDetail"));
    column->addWidget(m_detail);

    m_actions = new QWidget(this);
    auto *row = new QHBoxLayout(m_actions);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(8);
    // The position in `actions` is also the index in m_buttons and m_captionPx and the number sent
    // by actionTapped, so the three must stay in step.
    for (qsizetype i = 0; i < actions.size(); ++i) {
        auto *button = new KitButton(QString(), actions[i].look, m_actions);
        button->setObjectName(actions[i].name);
        if (m_fit)
            button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            if (!m_dimmed)
                Q_EMIT actionTapped(int(i));
        });
        row->addWidget(button, 1);
        m_buttons.append(button);
        // The starting size is kept apart, because fitCaptions overwrites the one in the button's
        // look.
        m_captionPx.append(actions[i].look.fontPx);
    }
    column->addWidget(m_actions);
}

void BookingCard::setTitle(const QString &title)
{
    m_title->setText(title);
}

// Empty text hides the label. A source set earlier stays in force, and the next paint puts its
// text back.
void BookingCard::setAside(const QString &text, QRgb colour)
{
    m_aside->setText(text);
    m_aside->setVisible(!text.isEmpty());
    setLabelColour(m_aside, colour);
}

// The source is read at once, so the text is right before the first paint. An empty function ends
// the updates and leaves the last text standing.
void BookingCard::setAsideSource(std::function<QString()> source)
{
    m_asideSource = std::move(source);
    if (m_asideSource) {
        m_aside->setText(m_asideSource());
        m_aside->show();
    }
}

void BookingCard::setDetail(const QString &detail)
{
    m_detail->setText(detail);
}

// Surplus captions are ignored, and buttons beyond the list keep the text they had.
void BookingCard::setCaptions(const QStringList &captions)
{
    for (qsizetype i = 0; i < m_buttons.size() && i < captions.size(); ++i)
        m_buttons[i]->setText(captions[i]);
    fitCaptions();
}

void BookingCard::setActionsShown(bool shown)
{
    m_actions->setVisible(shown);
}

void BookingCard::setDimmed(bool dimmed)
{
    // An unchanged state returns early, so no second effect is built. The widget owns its effect:
    // setting another, or null, deletes the one before.
    if (m_dimmed == dimmed)
        return;
    m_dimmed = dimmed;
    for (KitButton *button : std::as_const(m_buttons))
        button->setEnabled(!dimmed);
    if (dimmed) {
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.5);
        setGraphicsEffect(effect);
    } else {
        setGraphicsEffect(nullptr);
    }
}

QString BookingCard::title() const
{
    return m_title->text();
}

QString BookingCard::aside() const
{
    return m_aside->text();
}

QString BookingCard::detail() const
{
    return m_detail->text();
}

bool BookingCard::actionsShown() const
{
    // isHidden reflects the row's own setting; isVisible would also be false while the card itself
    // is off screen.
    return !m_actions->isHidden();
}

void BookingCard::paintEvent(QPaintEvent *)
{
    if (m_asideSource) {
        // The label is touched only when the text differs, so a paint with steady text asks for no
        // further one.
        if (const QString text = m_asideSource(); text != m_aside->text())
            m_aside->setText(text);
    }
    QPainter painter(this);
    paintRoundedFill(painter, this, palette::officeSurface, 12);
}

void BookingCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitCaptions();
}

// Shrinks each caption in half-pixel steps, starting from its original size so that it grows back
// when the card widens. If a caption needs 110 pixels at size 14 and there is room for 100, it
// goes through 13.5 and 13 to about 12.5. Shrinking stops at 9 even if the text is still too wide,
// and a button with no room yet keeps its full size.
void BookingCard::fitCaptions()
{
    if (!m_fit)
        return;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        KitButton *button = m_buttons[i];
        KitButton::Look look = button->look();
        const qreal room = button->width() - 2.0 * look.sidePadding;
        qreal px = m_captionPx[i];
        while (px > 9 && room > 0 &&
               QFontMetricsF(kit::font(px, look.fontWeight)).horizontalAdvance(button->text()) > room)
            px -= 0.5;
        if (!qFuzzyCompare(look.fontPx, px)) {
            look.fontPx = px;
            button->setLook(look);
        }
    }
}

} // namespace velk::floor
