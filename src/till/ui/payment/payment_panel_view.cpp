/*
 * Shows one PaymentPanel, which keeps the amounts and choices, as a screen of labels, chips, tiles
 * and keys. The constructor builds the summary and the entry column, then the pay button, and ends
 * with placeColumns and refresh, which need those widgets to exist. A tap or key changes m_panel
 * and then calls refresh, which writes the panel's state into the same widgets, so a change
 * without that call stays unseen. Chips and tiles are matched to the panel's lists by index, so
 * both must keep one order. The pay button goes through accept, which closes the modal only when
 * the panel returns a result.
 */
#include "till/ui/payment/payment_panel_view.h"

#include "core/numbers/format.h"
#include "core/numbers/money_text.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "i18n/till_money_l.h"
#include "kit/flow_layout.h"
#include "kit/navigator.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/till/chip.h"
#include "kit/till/display_box.h"
#include "kit/till/keypad.h"
#include "kit/till/primary_button.h"
#include "kit/till/till_controls.h"
#include "kit/toggle_switch.h"
#include "printing/payment_methods.h"
#include "till/ui/payment/cash_amount.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace velk::till {

namespace {

constexpr int kColumnGap = 20;
constexpr int kStackGap = 16;
// QRgb keeps alpha in its top byte: 0x1F is 31 of 255, so this white line is about 12 per cent
// opaque.
constexpr QRgb kDivider = 0x1FFFFFFF;

// A line of the summary: its name at the start, its figure at the end.
QWidget *summaryRow(QWidget *parent, QLabel *name, QLabel *figure, QWidget *extra = nullptr)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    // The row takes over the name, the figure and the extra widget, which is why callers may
    // create them without a parent.
    name->setParent(row);
    // A name in another script than the interface's (a table that has no
    // text for the language) still starts where the writing direction does.
    name->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                       (QGuiApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
    figure->setParent(row);
    // AlignTrailing is mirrored with the layout direction, so the figure stays at the end of the
    // row in right-to-left languages too.
    figure->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // The stretch gives all spare width to the name, which pushes the figure and the extra widget
    // to the far end.
    line->addWidget(name, 1);
    line->addWidget(figure);
    if (extra) {
        extra->setParent(row);
        line->addWidget(extra);
    }
    return row;
}

QLabel *plain(const QString &text, qreal px, int weight, QRgb colour, QWidget *parent)
{
    return tillLabel(text, px, weight, colour, parent, false);
}

} // namespace

// m_panel is declared before the members that read it, so it is ready when the method keys and the
// starting method, tip and service choice are copied from it. Those first values are what hasInput
// compares with, and they must stay as they were when the dialog opened.
PaymentPanelView::PaymentPanelView(QString currency, qint64 due, PaymentPanel::Terms terms,
                                   PaymentPanel::ProgressAction onProgress, QWidget *parent)
    : QWidget(parent)
    , m_panel(due, std::move(terms), std::move(onProgress))
    , m_currency(std::move(currency))
    , m_methodKeys(m_panel.methodKeys())
    , m_firstMethod(m_panel.method())
    , m_firstTipPercent(m_panel.tipPercent())
    , m_firstServiceOn(m_panel.serviceOn())
{
    auto *content = new QWidget;
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight, content);
    m_columns->setContentsMargins(20, 16, 20, 12);
    m_columns->setSpacing(kColumnGap);
    m_columns->addWidget(buildSummary(), 1);
    m_entryColumn = buildEntry();
    m_columns->addWidget(m_entryColumn, 0);

    m_accept = new PrimaryButton(l().pay, {}, std::nullopt, this);
    m_accept->setObjectName(u"acceptPayment"_s);
    setScrollingBody(this, content, m_accept);
    // Where the guest's cash and the pay button stand, for support logs and
    // the roads.
    new ScreenPlaces(this, u"payment"_s, [](const QString &name) {
        // The prefix covers the names buildEntry gives its tiles, cashExact and cashQuick1
        // onwards; a tile renamed without it would drop out of the record.
        return name.startsWith(u"cash") || name == u"acceptPayment";
    });
    // Both calls come last: placeColumns sizes m_entryColumn, and refresh writes to the tiles,
    // labels and pay button without checking them for null.
    placeColumns();
    refresh();
}

// Builds the left column from top to bottom. The service and tip parts are made only when the
// terms offer them, so m_serviceSwitch can stay null and m_tipChips empty for the life of the
// view. Amounts that change start as empty labels and get their text from refresh.
QWidget *PaymentPanelView::buildSummary()
{
    auto *summary = new QWidget;
    auto *column = new QVBoxLayout(summary);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const TillMoneyL &money = tillMoneyL();

    if (m_panel.terms().serviceChargePercent.isPositive()) {
        const QString name =
            fmt(money.serviceCharge, {{u"pct"_s, m_panel.terms().serviceChargePercent.text()}});
        // The offered charge is written once here; refresh updates the switch beside it but not
        // this figure.
        m_serviceAmount =
            plain(u"+"_s + formatMoney(m_panel.offeredServiceCharge()), 16, 600, palette::tillText, nullptr);
        m_serviceSwitch = new kit::ToggleSwitch(m_panel.serviceOn());
        m_serviceSwitch->setObjectName(u"serviceSwitch"_s);
        // clicked comes from a tap and not from setChecked, so refresh can set the switch without
        // calling back into this handler. toggled would fire in both cases.
        connect(m_serviceSwitch, &QAbstractButton::clicked, this, [this](bool on) {
            m_panel.setServiceOn(on);
            refresh();
        });
        m_serviceRow = summaryRow(summary, plain(name, 16, 400, palette::tillText, nullptr), m_serviceAmount,
                                  m_serviceSwitch);
        column->addWidget(m_serviceRow);
    }

    if (m_panel.terms().tipsEnabled) {
        m_tipsBlock = new QWidget(summary);
        auto *block = new QVBoxLayout(m_tipsBlock);
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(0);
        block->addWidget(caption(money.tips, m_tipsBlock));
        auto *chips = new QWidget(m_tipsBlock);
        auto *flow = new FlowLayout(chips, kTillGap);
        // One chip per entry of kTipPercents, in its order, because refresh and tipChip find a
        // chip's percentage by its index. A 0 is labelled as no tip, while 10 would read "10%".
        for (int percent : PaymentPanel::kTipPercents) {
            const QString label = percent == 0 ? money.noTip : QString::number(percent) + u'%';
            auto *chip = new Chip(label, std::nullopt, percent == m_panel.tipPercent(), chips);
            connect(chip, &QAbstractButton::clicked, this, [this, percent] {
                m_panel.setTipPercent(percent);
                refresh();
            });
            flow->addWidget(chip);
            m_tipChips.append(chip);
        }
        block->addWidget(chips);
        column->addWidget(m_tipsBlock);
    }

    m_roundingAmount = plain({}, 16, 600, palette::tillSecondary, nullptr);
    m_roundingRow = summaryRow(summary, plain(money.rounding, 16, 400, palette::tillSecondary, nullptr),
                               m_roundingAmount);
    keepRoomWhenHidden(m_roundingRow);
    column->addWidget(m_roundingRow);

    m_total = plain({}, 26, 700, palette::tillText, nullptr);
    m_total->setObjectName(u"totalAmount"_s);
    column->addWidget(
        summaryRow(summary, plain(l().amountDue, 20, 600, palette::tillText, nullptr), m_total));

    // Payments taken, with the remaining amount under the divider. Unlike the rounding and change
    // rows, this block gives up its room while hidden, so the summary grows when the first payment
    // is taken.
    m_paidBlock = new QWidget(summary);
    auto *paid = new QVBoxLayout(m_paidBlock);
    paid->setContentsMargins(0, 0, 0, 0);
    paid->setSpacing(6);
    // Starts empty; refresh adds one row per payment, and they land above the divider because this
    // layout was added before it.
    m_paidRows = new QVBoxLayout;
    m_paidRows->setSpacing(6);
    paid->addLayout(m_paidRows);
    auto *divider = new QWidget(m_paidBlock);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, rgba(kDivider));
    divider->setPalette(line);
    paid->addWidget(divider);
    m_remaining = plain({}, 26, 700, palette::tillText, nullptr);
    m_remaining->setObjectName(u"remainingAmount"_s);
    paid->addWidget(
        summaryRow(m_paidBlock, plain(l().remaining, 20, 600, palette::tillText, nullptr), m_remaining));
    column->addWidget(m_paidBlock);

    m_change = plain({}, 32, 700, palette::success, nullptr);
    m_change->setObjectName(u"changeAmount"_s);
    m_changeRow = summaryRow(summary, plain(l().change, 22, 600, palette::success, nullptr), m_change);
    keepRoomWhenHidden(m_changeRow);
    column->addWidget(m_changeRow);

    column->addWidget(caption(l().paymentMethod, summary));
    auto *methods = new QWidget(summary);
    auto *flow = new FlowLayout(methods, kTillGap);
    // Chips follow the order of m_methodKeys, which was copied at construction; methodChip and
    // refresh use the same index for the key and its chip.
    for (const QString &key : m_methodKeys) {
        auto *chip = new Chip(methodLabel(key), std::nullopt, key == m_panel.method(), methods);
        connect(chip, &QAbstractButton::clicked, this, [this, key] {
            m_panel.setMethod(key);
            refresh();
        });
        flow->addWidget(chip);
        m_methodChips.append(chip);
    }
    column->addWidget(methods);
    column->addStretch(1);
    // What the payment offers, for support logs and the end-to-end roads.
    qCInfo(lcScreen).noquote() << "payment offers:" << m_methodKeys.join(QStringLiteral(" | "));
    return summary;
}

// Builds the column where the amount is entered: quick-cash tiles, the display and the keypad. The
// tiles and the keypad both write to the panel's single entry, so the latest tap decides the
// amount.
QWidget *PaymentPanelView::buildEntry()
{
    auto *entry = new QWidget;
    auto *column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_quickBlock = new QWidget(entry);
    auto *quick = new QVBoxLayout(m_quickBlock);
    quick->setContentsMargins(0, 0, 0, 0);
    quick->setSpacing(0);
    quick->addWidget(caption(l().guestGives, m_quickBlock));
    auto *grid = new QGridLayout;
    grid->setSpacing(kTillGap);
    // Place 0 is the exact amount and places 1 to kQuickCashCount are quick amounts, hence the <=.
    // Three tiles fill a grid row, so tile 4 goes to row 1, column 1, counted from 0.
    for (int i = 0; i <= PaymentPanel::kQuickCashCount; ++i) {
        auto *tile = new CashAmount(i == 0 ? l().exactAmount : QString(), false, m_quickBlock);
        tile->setObjectName(i == 0 ? u"cashExact"_s : u"cashQuick%1"_s.arg(i));
        connect(tile, &QAbstractButton::clicked, this, [this, i] {
            if (i == 0) {
                // The exact tile enters no figure. It sends the C key, and refresh marks this tile
                // as chosen while the entry is empty.
                m_panel.press(u"C");
            } else {
                // The amounts are asked for at the time of the tap, since the tile was built
                // before they were known and they can differ between refreshes. The check on the
                // size keeps a tile without an amount from reading past the list.
                const QList<qint64> amounts = m_panel.quickCash();
                if (i <= amounts.size())
                    m_panel.setEntryUnits(amounts[i - 1]);
            }
            refresh();
        });
        // A tile without an amount keeps its cell, so the others don't shift in the grid when the
        // list gets shorter.
        keepRoomWhenHidden(tile);
        grid->addWidget(tile, i / 3, i % 3);
        m_cashTiles.append(tile);
    }
    quick->addLayout(grid);
    keepRoomWhenHidden(m_quickBlock);
    column->addWidget(m_quickBlock);

    auto *box = new DisplayBox(entry);
    m_entryCaption = box->addLine(14, 400, palette::tillSecondary);
    m_entryAmount = box->addLine(34, 700, palette::tillText);
    m_entryAmount->setObjectName(u"enteredAmount"_s);
    column->addWidget(box);

    m_keypad = new Keypad(
        NumberEntry::keys(),
        [this](const QString &key) {
            m_panel.press(key);
            refresh();
        },
        64, 8, entry);
    column->addWidget(m_keypad);
    column->addStretch(1);
    return entry;
}

// Relies on m_methodChips running parallel to m_methodKeys. indexOf gives -1 for a key that is not
// offered, and the caller then gets null.
Chip *PaymentPanelView::methodChip(const QString &key) const
{
    const qsizetype index = m_methodKeys.indexOf(key);
    return index >= 0 ? m_methodChips[index] : nullptr;
}

// Gives null for a percentage without a chip, and for any percentage when tips are off, as the
// list is then empty.
Chip *PaymentPanelView::tipChip(int percent) const
{
    for (qsizetype i = 0; i < m_tipChips.size(); ++i) {
        if (PaymentPanel::kTipPercents[i] == percent)
            return m_tipChips[i];
    }
    return nullptr;
}

QList<CashAmount *> PaymentPanelView::cashTiles() const
{
    // isHidden reads the tile's own flag, where isVisible would also be false while a parent is
    // not shown. The tiles refresh has left in use are therefore found even before the window
    // opens.
    QList<CashAmount *> shown;
    for (CashAmount *tile : m_cashTiles) {
        if (!tile->isHidden())
            shown.append(tile);
    }
    return shown;
}

// The aggregator's key is checked first because its label comes with the terms; other keys are
// looked up through the menu.
QString PaymentPanelView::methodLabel(const QString &key) const
{
    const auto &aggregator = m_panel.terms().aggregator;
    if (aggregator && aggregator->key == key)
        return aggregator->label;
    return paymentMethodLabel(l(), key, m_panel.terms().menu.get());
}

void PaymentPanelView::keepRoomWhenHidden(QWidget *widget)
{
    // The policy is read, changed and set back, so the widget's stretch and size hints behave as
    // before.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

bool PaymentPanelView::hasInput() const
{
    // Compares with the opening state instead of recording taps: a tip changed and then set back
    // counts as no input, while a payment taken counts for as long as the panel lists it.
    return !m_panel.entry().isEmpty() || m_panel.method() != m_firstMethod ||
           m_panel.tipPercent() != m_firstTipPercent || m_panel.serviceOn() != m_firstServiceOn ||
           !m_panel.payments().isEmpty();
}

QString PaymentPanelView::withCurrency(qint64 amount) const
{
    return formatMoneyWithCurrency(amount, m_currency);
}

// Copies the panel's state to the widgets without rebuilding them, so it can run after every tap.
// Only the rows of payments are created here, as their number isn't known when the columns are
// built.
void PaymentPanelView::refresh()
{
    const PaymentPanel &p = m_panel;
    // Locked or done, the service charge and tip can no longer be changed, but the method chips
    // stay enabled.
    const bool locked = p.isLocked() || p.isDone();
    if (m_serviceSwitch) {
        m_serviceSwitch->setChecked(p.serviceOn());
        m_serviceSwitch->setEnabled(!locked);
    }
    for (qsizetype i = 0; i < m_tipChips.size(); ++i) {
        m_tipChips[i]->setData(m_tipChips[i]->text(), std::nullopt,
                               PaymentPanel::kTipPercents[i] == p.tipPercent());
        m_tipChips[i]->setEnabled(!locked);
    }
    const qint64 rounding = p.rounding();
    m_roundingRow->setVisible(rounding > 0);
    m_roundingAmount->setText(u"−"_s + formatMoneyExact(rounding));
    m_total->setText(withCurrency(p.charge()));

    const QList<PaymentPanel::Payment> &payments = p.payments();
    // Each payment has two labels, so half the label count is the index of the next payment to
    // draw. With one row drawn and two payments, 2 < 4 adds payment 1, and the loop stops at 4.
    // Rows already drawn are not revisited, so this counts on payments only being added at the
    // end.
    while (m_paidLabels.size() < 2 * payments.size()) {
        const PaymentPanel::Payment &payment = payments[m_paidLabels.size() / 2];
        QLabel *name = plain(methodLabel(payment.method), 16, 400, palette::tillSecondary, nullptr);
        QLabel *amount = plain(formatMoney(payment.amount), 16, 600, palette::tillText, nullptr);
        m_paidRows->addWidget(summaryRow(m_paidBlock, name, amount));
        m_paidLabels << name << amount;
    }
    m_paidBlock->setVisible(!payments.isEmpty());
    m_remaining->setText(withCurrency(p.remaining()));

    const qint64 change = p.changePreview();
    m_changeRow->setVisible(change > 0);
    m_change->setText(withCurrency(change));

    for (qsizetype i = 0; i < m_methodKeys.size(); ++i)
        m_methodChips[i]->setData(m_methodChips[i]->text(), std::nullopt, m_methodKeys[i] == p.method());

    const bool cash = p.method() == u"cash";
    const QList<qint64> quick = p.quickCash();
    m_quickBlock->setVisible(cash && !quick.isEmpty());
    // Tile 0 is written on every refresh and never hidden by itself; for other methods it
    // disappears with the whole block.
    m_cashTiles[0]->setData(l().exactAmount, p.entry().isEmpty());
    for (int i = 1; i < m_cashTiles.size(); ++i) {
        const bool shown = i <= quick.size();
        m_cashTiles[i]->setVisible(shown);
        if (shown) {
            const qint64 units = quick[i - 1];
            // Quick amounts are whole units while formatMoney takes hundredths, so 50 is passed as
            // 5000. The tile is marked by comparing the entry's text with "50", so the same figure
            // typed on the keypad marks it too.
            m_cashTiles[i]->setData(formatMoney(units * 100), p.entry().text() == QString::number(units));
        }
    }

    m_entryCaption->setText(cash ? l().received : l().amount);
    const qint64 entered = p.entered();
    m_entryAmount->setText(formatMoney(entered));

    m_accept->setText(p.isPartial()
                          ? fmt(l().acceptPartial, {{u"amount"_s, figuresInSentence(formatMoney(entered))}})
                          : l().pay);
    // The action is set anew on each refresh, and an empty one replaces it when the panel can't
    // accept, so the button reaches accept only in a state the panel allows.
    if (p.canAccept())
        m_accept->setAction([this] { accept(); });
    else
        m_accept->setAction({});
}

// The panel returns a result only when the payment is complete; after a part payment it returns
// nothing, and the refresh shows the new row and what remains. The refresh comes before the pop so
// that no widget is touched after the view has been told to close.
void PaymentPanelView::accept()
{
    const std::optional<PaymentResult> result = m_panel.accept();
    refresh();
    if (result)
        Navigator::of(this)->popFromWith(this, *result);
}

void PaymentPanelView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeColumns();
}

// Chooses the arrangement from the current width: 560 gives two columns, 559 stacks them. It runs
// on every resize and returns early while the arrangement stays the same.
void PaymentPanelView::placeColumns()
{
    const bool two = width() >= kTwoColumnsFrom;
    // m_twoColumns starts as true, so without m_placed a wide first call would return here and the
    // entry column would never get its fixed width.
    if (m_placed && two == m_twoColumns)
        return;
    m_placed = true;
    m_twoColumns = two;
    m_columns->setDirection(two ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_columns->setSpacing(two ? kColumnGap : kStackGap);
    if (two) {
        m_entryColumn->setFixedWidth(kEntryWidth);
    } else {
        // setFixedWidth set both the minimum and the maximum, so both have to be released before
        // the entry can fill the stacked width.
        m_entryColumn->setMinimumWidth(0);
        m_entryColumn->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

} // namespace velk::till
