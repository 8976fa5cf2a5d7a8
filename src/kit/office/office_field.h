#pragma once

#include <QString>
#include <QWidget>

#include "platform/namespaces.h"

namespace velk::kit {

// A labelled field: the label in small grey over the field.
class OfficeField : public QWidget
{
    Q_OBJECT
public:
    OfficeField(const QString &label, QWidget *field, QWidget *parent = nullptr);
    QWidget *field() const { return m_field; }

private:
    QWidget *m_field;
};

} // namespace velk::kit
