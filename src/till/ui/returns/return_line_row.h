#pragma once

#include "kit/screen_namespaces.h"
#include "till/returns/return_draft.h"

#include <QWidget>

class QAbstractButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace velk::till {

// One returned product on the returns screen: its name, the quantity with
// minus and plus, the price per unit, the line's total and a delete button.
// Updated in place: a field being typed in keeps its text and caret.
class ReturnLineRow : public QWidget
{
    Q_OBJECT
public:
    ReturnLineRow(ReturnDraft *draft, int key, QWidget *parent = nullptr);

    int key() const { return m_key; }
    void setLine(const ReturnLine &line, bool busy);
    void retranslate();
    // Lays the row out for the width it may take: the line's total moves up
    // beside the name when the fields and the total do not fit on one row.
    void fitTo(int width);

    QAbstractButton *minusButton() const { return m_minus; }
    QAbstractButton *plusButton() const { return m_plus; }
    QAbstractButton *deleteButton() const { return m_delete; }
    QLineEdit *qtyField() const { return m_qty; }
    QLineEdit *priceField() const { return m_price; }
    QLabel *totalLabel() const { return m_total; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ReturnDraft *m_draft;
    int m_key;
    QHBoxLayout *m_head = nullptr;
    QGridLayout *m_fields = nullptr;
    int m_oneRowWidth = 0;
    bool m_totalInHead = false;
    QLabel *m_name = nullptr;
    QLabel *m_qtyCaption = nullptr;
    QLabel *m_priceCaption = nullptr;
    QAbstractButton *m_minus = nullptr;
    QAbstractButton *m_plus = nullptr;
    QAbstractButton *m_delete = nullptr;
    QLineEdit *m_qty = nullptr;
    QLineEdit *m_price = nullptr;
    QLabel *m_total = nullptr;
};

} // namespace velk::till
