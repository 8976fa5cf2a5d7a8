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

// One line of a purchase order being composed: its position, the stock
// item's name and unit, the quantity and unit price inputs, the amount and
// the remove button. Wide, the line is a table row under the lines' header;
// narrow, the name stands over the two inputs, each under its caption, and
// the amount follows only when there is one.
class DraftLineRow : public QWidget
{
    Q_OBJECT
public:
    // The remove button's column at the wide layout's end.
    static constexpr int kRemoveWidth = 40;

    DraftLineRow(const QString &name, const QString &unit, QWidget *parent = nullptr);

    DraftNumberField *quantity() const { return m_quantity; }
    DraftNumberField *price() const { return m_price; }
    QAbstractButton *removeButton() const { return m_remove; }
    QString amountText() const;
    bool isWide() const { return m_wide; }

    void setWide(bool wide);
    void setPosition(int position);
    // The amount's text, "" for none.
    void setAmount(const QString &amount);
    // The retranslated captions.
    void retranslate();

private:
    void arrange();
    void showName();

    QString m_name;
    QString m_unit;
    int m_position = 1;
    bool m_wide = true;
    QLabel *m_number = nullptr;
    kit::ClampedText *m_title = nullptr;
    QLabel *m_unitLabel = nullptr;
    QLabel *m_quantityCaption = nullptr;
    QLabel *m_priceCaption = nullptr;
    DraftNumberField *m_quantity = nullptr;
    DraftNumberField *m_price = nullptr;
    QLabel *m_amount = nullptr;
    QLabel *m_amountCaption = nullptr;
    QWidget *m_amountLine = nullptr;
    QAbstractButton *m_remove = nullptr;
    QWidget *m_removeBox = nullptr;
};

} // namespace velk::office
