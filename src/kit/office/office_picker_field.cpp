/*
 * Lays a text and a trailing icon inside a PressInk that fills the field, and paints the field's
 * frame behind them. The ink runs the tap action, while the clear cross is a button of its own
 * within the row. setClear() keeps the icon and the cross exclusive: one shows exactly when the
 * other is hidden.
 */
#include "kit/office/office_picker_field.h"

#include "kit/icons.h"
#include "kit/office/office_field_frame.h"
#include "kit/office/office_icon_button.h"
#include "kit/plain_label.h"
#include "kit/press_ink.h"
#include "kit/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace velk::kit {

OfficePickerField::OfficePickerField(const QString &text, QChar icon, std::function<void()> onTap,
                                     QWidget *parent)
    : QWidget(parent)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(8);
    m_text = plainLabel(text, 16, 400, palette::officeText, content);
    m_text->setObjectName(QStringLiteral("pickerText"));
    row->addWidget(m_text, 1);
    m_icon = iconLabel(icon, 20, palette::officeSecondary, content);
    row->addWidget(m_icon);
    auto *clear = new OfficeIconButton(kit::icon::close, 20, rgba(palette::officeSecondary), 18, content);
    clear->setObjectName(QStringLiteral("pickerClear"));
    // Starts hidden, matching the empty m_onClear; setClear() brings it out.
    clear->hide();
    // m_onClear is read at each click, so setClear() can swap the action without connecting again.
    connect(clear, &QAbstractButton::clicked, this, [this] {
        if (m_onClear)
            m_onClear();
    });
    m_clear = clear;
    row->addWidget(m_clear);
    m_ink = new PressInk(content, this);
    m_ink->setRadius(10);
    m_ink->setOnTap(std::move(onTap));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_ink);
    setMinimumHeight(52);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void OfficePickerField::setText(const QString &text)
{
    m_text->setText(text);
}

void OfficePickerField::setClear(std::function<void()> onClear)
{
    m_onClear = std::move(onClear);
    // Tests the member, because the parameter has been moved from.
    m_clear->setVisible(bool(m_onClear));
    m_icon->setVisible(!m_onClear);
}

QString OfficePickerField::text() const
{
    return m_text->text();
}

void OfficePickerField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The focus is asked of the ink, the field's tap area, not of this widget.
    paintOfficeFieldFrame(painter, rect(), m_ink->hasFocus());
}

} // namespace velk::kit
