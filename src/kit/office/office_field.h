#pragma once

#include <QString>
#include <QWidget>

#include "platform/namespaces.h"

class QLabel;

namespace velk::kit {

// A labelled field: the label in small grey over the field.
class OfficeField : public QWidget
{
    Q_OBJECT
public:
    OfficeField(const QString &label, QWidget *field, QWidget *parent = nullptr);
    QWidget *field() const { return m_field; }
    QString label() const;
    // A field whose meaning follows another choice (an amount or a percentage).
    void setLabel(const QString &label);

private:
    QLabel *m_label = nullptr;
    QWidget *m_field;
};

} // namespace velk::kit
