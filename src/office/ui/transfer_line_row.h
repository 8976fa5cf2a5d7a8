#pragma once

#include "kit/screen_namespaces.h"

#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;

namespace velk::kit {
class ClampedText;
} // namespace velk::kit

namespace velk::office {

class DraftNumberField;

// A line of a new transfer on the table's weights: its position, the item,
// what this location has of it (red once the quantity exceeds it), the
// quantity field, the unit and the remove button.
class TransferLineRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRemoveWidth = 40;

    TransferLineRow(const QString &name, const QString &available, const QString &unit,
                    QWidget *parent = nullptr);

    DraftNumberField *quantity() const { return m_quantity; }
    QAbstractButton *removeButton() const { return m_remove; }
    QLabel *availableLabel() const { return m_available; }
    bool showsExcess() const { return m_excess; }

    void setPosition(int position);
    // Excess marks the on-hand figure and the field; a missing quantity only the field.
    void setMarks(bool excess, bool missing);

private:
    QLabel *m_position = nullptr;
    ClampedText *m_name = nullptr;
    QLabel *m_available = nullptr;
    DraftNumberField *m_quantity = nullptr;
    QAbstractButton *m_remove = nullptr;
    bool m_excess = false;
};

} // namespace velk::office
