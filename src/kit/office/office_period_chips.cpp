#include "kit/office/office_period_chips.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

namespace velk::inline kit {

namespace {

class Chip : public QAbstractButton
{
public:
    Chip(const QString &label, bool selected, QWidget *parent)
        : QAbstractButton(parent)
        , m_selected(selected)
    {
        setText(label);
        setCheckable(false);
        setCursor(Qt::PointingHandCursor);
        kit::setFont(this, 14, 500);
        setObjectName(QStringLiteral("periodChip"));
        setProperty("selected", selected);
    }
    QSize sizeHint() const override
    {
        const int check = m_selected ? 22 : 0;
        return {fontMetrics().horizontalAdvance(text()) + 32 + check, 36};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = area.height() / 2;
        painter.setPen(QPen(rgba(palette::officeOutline), 1));
        painter.setBrush(rgba(m_selected ? palette::actionFill : palette::officeSurface));
        painter.drawRoundedRect(area, radius, radius);
        if (isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(rgba(palette::pressTint));
            painter.drawRoundedRect(area, radius, radius);
        }
        QRect content = rect().adjusted(16, 0, -16, 0);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        if (m_selected) {
            painter.setPen(Qt::white);
            painter.setFont(kit::iconFont(18));
            const QRect mark =
                rtl ? QRect(content.right() - 18, 0, 18, height()) : QRect(content.left(), 0, 18, height());
            painter.drawText(mark, Qt::AlignCenter, QString(kit::icon::check));
            content.adjust(rtl ? 0 : 22, 0, rtl ? -22 : 0, 0);
        }
        painter.setFont(font());
        painter.setPen(m_selected ? QColor(Qt::white) : rgba(palette::officeText));
        painter.drawText(content, Qt::AlignCenter, text());
    }

private:
    bool m_selected;
};

} // namespace

OfficePeriodChips::OfficePeriodChips(QList<OfficeOption> options, QVariant selected,
                                     std::function<void(const QVariant &)> onChanged,
                                     std::optional<QString> periodLabel, QWidget *parent)
    : QWidget(parent)
{
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const OfficeOption &option : options) {
        auto *chip = new Chip(option.label, option.value == selected, strip);
        connect(chip, &QAbstractButton::clicked, chip, [onChanged, value = option.value] {
            if (onChanged)
                onChanged(value);
        });
        row->addWidget(chip, 0, Qt::AlignVCenter);
        row->addSpacing(8);
        m_chips.append(chip);
    }
    if (periodLabel) {
        auto *label = plainLabel(*periodLabel, 13, 400, palette::officeSecondary, strip);
        label->setObjectName(QStringLiteral("periodLabel"));
        row->addWidget(label, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(strip);
    scroll->viewport()->setAutoFillBackground(false);
    strip->setAutoFillBackground(false);
    scroll->setFixedHeight(52);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 10, 16, 4);
    outer->addWidget(scroll);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

} // namespace velk::inline kit
