#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

class QLabel;

namespace velk::kit {
class KitButton;
} // namespace velk::kit

namespace velk::till {

// One waiter's debt: the waiter in bold, the table and order below, the
// amount at the end and the button that says the cash was handed over.
class WaiterDebtCard : public QWidget
{
    Q_OBJECT
public:
    explicit WaiterDebtCard(QWidget *parent = nullptr);

    void setDebt(const Json &debt, const QString &currency, bool accepting);
    void retranslate();
    const Json &debt() const { return m_debt; }
    kit::KitButton *acceptButton() const { return m_accept; }
    QString waiterText() const;
    QString rowText() const;
    QString amountText() const;

    // A value shown as text: a text as it is, a number without a fraction
    // when it has none, nothing for anything else.
    static QString textOf(const Json &debt, const char *key);

Q_SIGNALS:
    void acceptTapped();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Json m_debt;
    QLabel *m_waiter = nullptr;
    QLabel *m_row = nullptr;
    QLabel *m_amount = nullptr;
    kit::KitButton *m_accept = nullptr;
};

} // namespace velk::till
