/*
 * Stacks a wrapped caption over an input widget and lets the caption change later. The field may
 * be null, and then only the caption is laid out.
 */
#include "kit/office/office_field.h"

#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velk::kit {

OfficeField::OfficeField(const QString &label, QWidget *field, QWidget *parent)
    : QWidget(parent)
    , m_field(field)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(6);
    m_label = wrappedLabel(label, 13, 400, palette::officeSecondary, this);
    column->addWidget(m_label);
    // Adding it to the layout also makes this widget its parent.
    if (field)
        column->addWidget(field);
}

QString OfficeField::label() const
{
    return m_label->text();
}

void OfficeField::setLabel(const QString &label)
{
    m_label->setText(label);
}

} // namespace velk::kit
