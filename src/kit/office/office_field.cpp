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
    column->addWidget(wrappedLabel(label, 13, 400, palette::officeSecondary, this));
    if (field)
        column->addWidget(field);
}

} // namespace velk::kit
