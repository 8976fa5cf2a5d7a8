/*
 * Lays out a link's texts between an icon and a copy button and paints the rounded tile behind
 * them. The constructor creates the labels empty and passes its values through setData(), so the
 * first fill and later updates take the same path. setData() keeps the address in m_url, which
 * feeds both the visible label and the clipboard.
 */
#include "kit/links/link_row.h"

#include "i18n/device_links_l.h"
#include "kit/fonts.h"
#include "kit/navigator.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace velk::kit {

namespace {

constexpr QRgb kTile = 0xFF1C1C1E;
constexpr QChar kCopyGlyph{0xe14d}; // content_copy

} // namespace

LinkRow::LinkRow(QChar icon, std::optional<QString> title, std::optional<QString> subtitle, QString url,
                 QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 6, 10);
    row->setSpacing(12);
    row->addWidget(iconLabel(icon, 22, palette::officeSecondary, this), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title = wrappedLabel(QString(), 15, 600, palette::officeText, this);
    m_title->setObjectName(QStringLiteral("linkTitle"));
    m_subtitle = wrappedLabel(QString(), 12, 400, palette::officeSecondary, this);
    m_subtitle->setObjectName(QStringLiteral("linkSubtitle"));
    // The gap is a widget and not layout spacing, so that setData() can hide it when there is
    // nothing above the address.
    m_gap = new QWidget(this);
    m_gap->setFixedHeight(2);
    m_link = wrappedLabel(QString(), 13, 400, palette::officeText, this);
    m_link->setObjectName(QStringLiteral("linkUrl"));
    m_link->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An address reads left to right whatever the interface's direction.
    m_link->setLayoutDirection(Qt::LeftToRight);
    m_link->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QWidget *widget : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_subtitle), m_gap,
                            static_cast<QWidget *>(m_link)})
        texts->addWidget(widget);
    // The stretch gives the texts all the spare width, which keeps the copy button at the end of
    // the row.
    row->addLayout(texts, 1);
    m_copy = new QToolButton(this);
    m_copy->setObjectName(QStringLiteral("copyLink"));
    m_copy->setText(QString(kCopyGlyph));
    m_copy->setFont(iconFont(22));
    m_copy->setMinimumSize(52, 52);
    m_copy->setCursor(Qt::PointingHandCursor);
    m_copy->setAutoRaise(true);
    // The copy button's blue (#0A84FF) is the theme's accent.
    m_copy->setStyleSheet(
        QStringLiteral("QToolButton { color: #0A84FF; border: none; background: transparent; }"));
    connect(m_copy, &QToolButton::clicked, this, &LinkRow::copy);
    row->addWidget(m_copy, 0, Qt::AlignVCenter);
    setData(std::move(title), std::move(subtitle), std::move(url));
    // Only the tooltip is bound to the language here. Title and subtitle belong to the caller, who
    // has to pass new ones through setData() when the language changes.
    bindTexts(this, [this] { m_copy->setToolTip(deviceLinksL().copyTooltip); });
}

void LinkRow::setData(std::optional<QString> title, std::optional<QString> subtitle, QString url)
{
    m_url = std::move(url);
    // Presence decides, not content: an empty string still shows its label, while nullopt hides
    // the label and clears its old text.
    m_title->setVisible(title.has_value());
    m_title->setText(title.value_or(QString()));
    m_subtitle->setVisible(subtitle.has_value());
    m_subtitle->setText(subtitle.value_or(QString()));
    m_gap->setVisible(title || subtitle);
    m_link->setText(m_url);
}

void LinkRow::copy()
{
    // The whole address is copied from m_url, whatever part of the label is selected.
    QGuiApplication::clipboard()->setText(m_url);
    // The copy is made in any case; only the toast depends on the row being shown.
    if (Navigator::isShown(this))
        showVelkToast(this, deviceLinksL().copied, ToastKind::Success);
}

void LinkRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    // A parent paints before its children, so the tile lies behind the labels and the button.
    tile.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(tile, QColor::fromRgba(kTile));
}

} // namespace velk::kit
