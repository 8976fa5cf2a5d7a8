/*
 * Draws a settings row as one large button: child labels carry the icon, texts and chevron, and
 * paintEvent() lays the rounded tile beneath them. The labels let mouse events through, so
 * pressing and clicking are left to QAbstractButton. changeEvent() keeps the chevron and the
 * fading in step with writing direction and enabled state.
 */
#include "sync/ui/settings_nav_row.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velk::sync {

namespace {

// The chevron points along the writing direction.
QChar chevron()
{
    return QGuiApplication::isRightToLeft() ? kit::icon::chevronLeft : kit::icon::chevronRight;
}

} // namespace

SettingsNavRow::SettingsNavRow(QChar icon, QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumHeight(64);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(12);
    QLabel *glyph = iconLabel(icon, 24, palette::officeSecondary, this);
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = plainLabel(QString(), 16, 600, palette::officeText, this);
    m_subtitle = wrappedLabel(QString(), 13, 400, palette::officeSecondary, this);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_chevron = iconLabel(chevron(), 22, palette::officeSecondary, this);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    for (QLabel *label : {glyph, m_title, m_subtitle, m_chevron})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SettingsNavRow::setTexts(const QString &title, const QString &subtitle)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    // The button's own text() stays empty, so assistive tools need the title given to them here.
    setAccessibleName(title);
    updateGeometry();
}

QString SettingsNavRow::title() const
{
    return m_title->text();
}

void SettingsNavRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(tile, QColor::fromRgba(palette::officeSurface));
    // The tint goes over the surface along the same path and so keeps the rounded corners.
    if (isDown())
        painter.fillPath(tile, QColor::fromRgba(palette::pressTint));
}

void SettingsNavRow::changeEvent(QEvent *event)
{
    // A direction change swaps the places of the labels but does not mirror a glyph, so the
    // chevron is picked again.
    if (event->type() == QEvent::LayoutDirectionChange)
        m_chevron->setText(chevron());
    // A row whose page is not there is drawn faded, its texts included.
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled()) {
            // The widget owns its effect and deletes the old one when another, or null, is set; no
            // member has to track it.
            setGraphicsEffect(nullptr);
        } else {
            auto *faded = new QGraphicsOpacityEffect(this);
            faded->setOpacity(0.4);
            setGraphicsEffect(faded);
        }
    }
    // The base class reacts as well: it lets go of a held button when the row is disabled.
    QAbstractButton::changeEvent(event);
}

} // namespace velk::sync
