/*
 * Builds the form for receiving a purchase order and turns the typed values back into a
 * PurchaseReceipt. The constructor makes one block of inputs per order line and stores the editors
 * in three parallel lists, indexed like m_receipt.lines. receipt() copies the original and
 * overwrites the edited fields; check(), submit() and snapshot() all work from such a copy. open()
 * shows the dialog as a modal and yields true only if that was its result.
 */
#include "office/ui/purchase_receive_dialog.h"

#include "i18n/purchase_orders_l.h"
#include "i18n/stock_expiry_l.h"
#include "i18n/string_table.h"
#include "kit/clamped_text.h"
#include "kit/formatted_line_edit.h"
#include "kit/office/settings_controls.h"
#include "kit/office_dialog.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/grouped_number_formatter.h"
#include "office/ui/captioned.h"
#include "office/ui/expiry_date_field.h"
#include "office/ui/invoice_fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// A line's three inputs: side by side in equal columns from 460 wide, else
// the two numbers in a row and the best-before day under them.
class LineInputs : public QWidget
{
public:
    LineInputs(QWidget *quantity, QWidget *cost, QWidget *expiry, QWidget *parent)
        : QWidget(parent)
        , m_quantity(quantity)
        , m_cost(cost)
        , m_expiry(expiry)
    {
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setHorizontalSpacing(12);
        m_grid->setVerticalSpacing(10);
        // A first arrangement, which resizeEvent() corrects once the real width is known.
        place(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The limit is inclusive: 460 gives three columns, 459 stacks the day below.
        place(width() >= PurchaseReceiveDialog::kColumnsWidth);
    }

private:
    void place(bool columns)
    {
        // m_columns starts empty, so the first call arranges the grid whatever its argument. After
        // that only a change of mode does, not every resize.
        if (m_columns == columns)
            return;
        m_columns = columns;
        // removeWidget() drops just the grid item. The widget keeps its parent and can be added
        // again in another cell.
        for (QWidget *w : {m_quantity, m_cost, m_expiry})
            m_grid->removeWidget(w);
        m_grid->addWidget(m_quantity, 0, 0, Qt::AlignTop);
        m_grid->addWidget(m_cost, 0, 1, Qt::AlignTop);
        // In the stacked form the day spans both number columns in the second row.
        if (columns)
            m_grid->addWidget(m_expiry, 0, 2, Qt::AlignTop);
        else
            m_grid->addWidget(m_expiry, 1, 0, 1, 2);
        // Stretches are 1, 1, 1 side by side and 1, 1, 0 when stacked. A third column that kept
        // its stretch would hold a share of the width while empty.
        for (int c = 0; c < 3; ++c)
            m_grid->setColumnStretch(c, columns || c < 2 ? 1 : 0);
    }

    QWidget *m_quantity;
    QWidget *m_cost;
    QWidget *m_expiry;
    QGridLayout *m_grid = nullptr;
    std::optional<bool> m_columns;
};

QLineEdit *numberInput(const QString &text, QWidget *parent)
{
    QLineEdit *edit = settingsLineEdit(QString(), parent);
    edit->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // The hint speaks to input methods such as on-screen keyboards; it does not check what is
    // typed.
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edit->setText(text);
    FormattedLineEdit::attach(edit, std::make_shared<GroupedNumberFormatter>());
    return edit;
}

} // namespace

PurchaseReceiveDialog::PurchaseReceiveDialog(PurchaseReceipt receipt, Send send, QWidget *parent)
    : SubmitDialog(purchaseOrdersL().cancel, purchaseOrdersL().accept, parent)
    , m_receipt(std::move(receipt))
    , m_send(std::move(send))
{
    setObjectName(QStringLiteral("purchaseReceiveDialog"));
    const PurchaseOrdersL &t = purchaseOrdersL();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_invoice = new InvoiceFields(m_receipt.invoiceNumber, m_receipt.invoiceDate, content);
    column->addWidget(m_invoice);
    column->addWidget(wrappedLabel(t.receiveGuidance, 13, 400, palette::officeSecondary, content));

    for (qsizetype i = 0; i < m_receipt.lines.size(); ++i) {
        const PurchaseReceipt::Line &line = m_receipt.lines[i];
        auto *name = new ClampedText(15, 600, palette::officeText, 2, content);
        name->setText(line.name);
        column->addSpacing(4);
        column->addWidget(name);
        QLineEdit *quantity = numberInput(line.quantityText, content);
        // The line index in the name tells the lines' fields apart, as in "receivedQuantity 0" for
        // the first.
        quantity->setObjectName(QStringLiteral("receivedQuantity %1").arg(i));
        QLineEdit *cost = numberInput(line.costText, content);
        cost->setObjectName(QStringLiteral("unitCost %1").arg(i));
        // The dialog keeps the day; the field shows what it is given.
        auto *expiry = new ExpiryDateField(
            std::nullopt, [this, i](std::optional<QDate> day) { m_expiries[i]->setValue(day); }, false,
            content);
        expiry->setObjectName(QStringLiteral("expiry-date-field %1").arg(i));
        // The callback above finds its field through this list by index, because expiry has no
        // value yet while its own initialiser runs. The fields must therefore be appended in line
        // order.
        m_expiries.append(expiry);
        m_quantities.append(quantity);
        m_costs.append(cost);
        const QString unit = line.unit;
        column->addWidget(new LineInputs(captioned(t.colReceived + QStringLiteral(", ") + unit, quantity),
                                         captioned(fmt(t.pricePer, {{QStringLiteral("unit"), unit}}), cost),
                                         captioned(stockExpiryL().bestBefore, expiry), content));
    }
    m_error = wrappedLabel(t.receiveError, 14, 500, palette::error, content);
    m_error->setObjectName(QStringLiteral("receiveError"));
    m_error->hide();
    column->addWidget(m_error);
    setContent(content);
}

// m_receipt stays as the order gave it, and fields without an editor, such as name and unit, carry
// over through the copy. The constructor appended one editor per line to each list, so every index
// is in range.
PurchaseReceipt PurchaseReceiveDialog::receipt() const
{
    PurchaseReceipt typed = m_receipt;
    typed.invoiceNumber = m_invoice->numberEdit()->text();
    typed.invoiceDate = m_invoice->date();
    for (qsizetype i = 0; i < typed.lines.size(); ++i) {
        typed.lines[i].quantityText = m_quantities[i]->text();
        typed.lines[i].costText = m_costs[i]->text();
        typed.lines[i].bestBefore = m_expiries[i]->value();
    }
    return typed;
}

bool PurchaseReceiveDialog::check()
{
    // Judges the receipt assembled the same way as the one submit() sends, not the single editors.
    if (receipt().isValid())
        return true;
    // It stays once shown, even after the line was mended.
    m_error->show();
    return false;
}

QCoro::Task<bool> PurchaseReceiveDialog::submit()
{
    // A copy: the dialog may be gone before the request ends.
    const Send send = m_send;
    // The receipt is assembled before the send starts, so later typing does not alter the request.
    co_return co_await send(receipt());
}

QString PurchaseReceiveDialog::snapshot() const
{
    return receipt().snapshot();
}

QCoro::Task<bool> PurchaseReceiveDialog::open(QWidget *context, PurchaseReceipt receipt, Send send)
{
    // Both values are captured by copy, so the builder makes the dialog from its own data.
    const ModalBuilder builder = [receipt, send](QWidget *modal) -> QWidget * {
        return SubmitDialog::guarded(new PurchaseReceiveDialog(receipt, send), modal);
    };
    OfficeDialogOptions options;
    // This is 100 more than kColumnsWidth, so at full width the inputs fit in one row if the
    // margins take no more than that.
    options.maxWidth = 560;
    options.maxHeightFactor = 0.85;
    const std::optional<bool> taken =
        co_await showOfficeDialog<bool>(context, builder, purchaseOrdersL().receive, options);
    // A dialog that ended without a result counts as not taken.
    co_return taken.value_or(false);
}

} // namespace velk::office
