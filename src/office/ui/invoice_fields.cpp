/*
 * Holds an invoice's number and day and rearranges the two fields as the width changes. Typing
 * reaches `changed` straight from the line edit, while a picked day goes through setDate, which
 * stores it, shows it and then emits the same signal. Each resize runs place, which chooses
 * between a row and a column.
 */
#include "office/ui/invoice_fields.h"

#include "i18n/purchase_orders_l.h"
#include "kit/icons.h"
#include "kit/office/office_picker_field.h"
#include "kit/office/pick_office_date.h"
#include "kit/office/settings_controls.h"
#include "office/stock_captions.h"
#include "office/ui/captioned.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>

namespace velk::office {

InvoiceFields::InvoiceFields(const QString &number, QDate date, QWidget *parent)
    : QWidget(parent)
    , m_day(date)
{
    setObjectName(QStringLiteral("invoiceFields"));
    const PurchaseOrdersL &t = purchaseOrdersL();
    m_number = settingsLineEdit(t.optional, this);
    m_number->setObjectName(QStringLiteral("po-invoice-number"));
    // The limit is set before the text, so a number longer than 64 characters is cut here; the
    // connection follows both, so the start value is not reported as a change.
    m_number->setMaxLength(64);
    m_number->setText(number);
    connect(m_number, &QLineEdit::textChanged, this, &InvoiceFields::changed);
    m_date = new OfficePickerField(fmtDay(dayKey(date)), kit::icon::calendarToday, [this] { pick(); });
    m_date->setObjectName(QStringLiteral("po-invoice-date"));

    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    m_layout->addWidget(captioned(t.invoiceNumberCaption, m_number, this), 1, Qt::AlignTop);
    m_dateBox = captioned(t.invoiceDateCaption, m_date, this);
    m_layout->addWidget(m_dateBox, 0, Qt::AlignTop);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    place();
}

void InvoiceFields::setDate(QDate date)
{
    m_day = date;
    m_date->setText(fmtDay(dayKey(date)));
    emit changed();
}

QCoro::Task<> InvoiceFields::pick()
{
    // The widget may be destroyed while the picker is open, so it is tested after the wait. No
    // picked day leaves everything as it was.
    QPointer<InvoiceFields> self(this);
    const std::optional<QDate> picked = co_await pickOfficeDate(this, purchaseOrdersL().invoiceDateCaption,
                                                                m_day, QDate(2020, 1, 1), QDate(2100, 1, 1));
    if (self && picked)
        self->setDate(*picked);
}

void InvoiceFields::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void InvoiceFields::place()
{
    const bool oneRow = width() >= kRowWidth;
    if (oneRow == m_oneRow &&
        m_layout->direction() == (oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom))
        return;
    m_oneRow = oneRow;
    m_layout->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_dateBox->setMinimumWidth(oneRow ? kDateWidth : 0);
    // QWIDGETSIZE_MAX is Qt's value for no maximum; without it a stacked date would keep the row's
    // cap of 190.
    m_dateBox->setMaximumWidth(oneRow ? kDateWidth : QWIDGETSIZE_MAX);
}

} // namespace velk::office
