/*
 * Shows one debt record as a row of texts, an amount and a button on a rounded background. setDebt
 * keeps the record and fills the waiter and amount labels, then calls retranslate, which rebuilds
 * the row text from the kept record. Missing or odd fields become an empty text or a zero amount.
 * A tap is only passed on as acceptTapped, without the record, so the receiver reads debt() to
 * learn which one was meant.
 */
#include "till/ui/debts/waiter_debt_card.h"

#include "core/numbers/format.h"
#include "core/numbers/money_text.h"
#include "i18n/string_table.h"
#include "i18n/waiter_debts_l.h"
#include "kit/kit_button.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace velk::till {

namespace {

// Minor units, rounded half away from zero; 0 for anything not a finite number.
qint64 amountOf(const Json &debt)
{
    const auto it = debt.find("amount");
    if (it == debt.end() || !it->is_number())
        return 0;
    // Whole numbers skip the double, which cannot hold every integer above 2^53 exactly.
    if (it->is_number_integer())
        return it->get<qint64>();
    const double value = it->get<double>();
    // The bound sits just under the qint64 limit of about 9.22e18, so llround never gets a value
    // it cannot return; 1250.5 passes and gives 1251.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return 0;
    return std::llround(value);
}

} // namespace

WaiterDebtCard::WaiterDebtCard(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("waiterDebtCard"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_waiter = wrappedLabel(QString(), 16, 700, palette::officeText, this);
    m_waiter->setObjectName(QStringLiteral("debtWaiter"));
    m_row = wrappedLabel(QString(), 14, 400, palette::officeSecondary, this);
    m_row->setObjectName(QStringLiteral("debtRow"));
    texts->addWidget(m_waiter);
    texts->addWidget(m_row);
    row->addLayout(texts, 1);
    m_amount = plainLabel(QString(), 17, 600, palette::officeText, this);
    m_amount->setObjectName(QStringLiteral("debtAmount"));
    row->addWidget(m_amount);
    m_accept = settingsFilledButton(this);
    m_accept->setObjectName(QStringLiteral("debtAccept"));
    connect(m_accept, &QAbstractButton::clicked, this, &WaiterDebtCard::acceptTapped);
    row->addWidget(m_accept);
    // m_debt is still null here, so the row starts with a dash for the table and an empty number.
    retranslate();
}

QString WaiterDebtCard::textOf(const Json &debt, const char *key)
{
    if (!debt.is_object())
        return {};
    const auto it = debt.find(key);
    if (it == debt.end())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_number_integer())
        return QString::number(it->get<qint64>());
    if (it->is_number_float())
        return json::numberText(it->get<double>());
    // Null, booleans, arrays and nested objects end here.
    return {};
}

void WaiterDebtCard::setDebt(const Json &debt, const QString &currency, bool accepting)
{
    m_debt = debt;
    m_waiter->setText(textOf(debt, "waiterName"));
    m_amount->setText(formatMoneyWithCurrency(amountOf(debt), currency));
    m_accept->setEnabled(!accepting);
    // Must come after m_debt is set, since the row text is read from it.
    retranslate();
}

void WaiterDebtCard::retranslate()
{
    m_accept->setText(waiterDebtsL().accept);
    const QString table = textOf(m_debt, "tableName");
    m_row->setText(
        fmt(waiterDebtsL().row, {{QStringLiteral("table"), table.isEmpty() ? QStringLiteral("-") : table},
                                 {QStringLiteral("number"), textOf(m_debt, "orderNumber")}}));
}

QString WaiterDebtCard::waiterText() const
{
    return m_waiter->text();
}

QString WaiterDebtCard::rowText() const
{
    return m_row->text();
}

QString WaiterDebtCard::amountText() const
{
    return m_amount->text();
}

void WaiterDebtCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFill(painter, this, palette::officeSurface, 12);
}

} // namespace velk::till
