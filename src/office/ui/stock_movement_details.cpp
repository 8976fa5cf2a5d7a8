/*
 * Lays out one stock movement as captioned lines in a grid, with its dishes below when it has any,
 * and shows that in a modal dialog. The constructor reads the movement once and stores nothing, so
 * the widget does not follow later changes. show() pairs the widget with a close button and waits
 * for the dialog to end.
 */
#include "office/ui/stock_movement_details.h"

#include "i18n/stock_movements_l.h"
#include "i18n/string_table.h"
#include "kit/kit_button.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velk::office {

StockMovementDetails::StockMovementDetails(const StockMovement &movement, const QString &unit,
                                           const QString &currency, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stockMovementDetails"));
    const StockMovementsL &t = stockMovementsL();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *lines = new QGridLayout;
    lines->setHorizontalSpacing(16);
    lines->setVerticalSpacing(8);
    lines->setColumnStretch(1, 1);
    // Figures keep their own order in a right-to-left interface; names and
    // notes take theirs from their text.
    const auto addLine = [this, lines](const QString &label, const QString &value, bool figures = true) {
        // The row count lies past the last line in use, so each call starts a new line and a
        // skipped one leaves no gap.
        const int row = lines->rowCount();
        lines->addWidget(wrappedLabel(label, 14, 400, palette::officeSecondary, this), row, 0);
        QLabel *shown =
            wrappedLabel(figures ? figuresInSentence(value) : value, 14, 600, palette::officeText, this);
        shown->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        lines->addWidget(shown, row, 1);
    };
    addLine(movement.typeLabel(), stockSigned(movement.quantity, unit));
    addLine(t.whenLabel, movement.localTime());
    addLine(t.costLabel, stockMoney(movement.costPerUnit, currency));
    addLine(t.amountLabel, stockMoney(movement.value, currency));
    // A movement without a name or a note loses the whole line instead of showing an empty value.
    if (movement.by())
        addLine(t.byLabel, *movement.by(), false);
    if (const auto note = movement.shownNote())
        addLine(t.noteLabel, *note, false);
    column->addLayout(lines);
    if (!movement.dishes().isEmpty()) {
        column->addWidget(plainLabel(t.dishes, 13, 600, palette::officeSecondary, this));
        for (const StockMovement::Dish &dish : movement.dishes()) {
            auto *line = new QHBoxLayout;
            line->setSpacing(8);
            QLabel *name = wrappedLabel(dish.name + QStringLiteral(" ×") + dish.quantity, 14,
                                        dish.usesItem ? 700 : 400, palette::officeText, this);
            // The stretch goes to the name, which pushes the tag of a dish that used the item to
            // the end of the line.
            line->addWidget(name, 1);
            if (dish.usesItem)
                line->addWidget(plainLabel(t.usedHere, 12, 600, palette::accent, this));
            column->addLayout(line);
        }
    }
}

// The arguments are taken by value because this is a coroutine: references could dangle while it
// waits for the dialog.
QCoro::Task<> StockMovementDetails::show(QWidget *context, StockMovement movement, QString unit,
                                         QString currency)
{
    const QString title = movement.docLabel();
    const ModalBuilder build = [movement, unit, currency](QWidget *modal) -> QWidget * {
        auto *close = new KitButton(stockMovementsL().close,
                                    {.fill = QColor::fromRgba(palette::actionFill), .minHeight = 44});
        close->setObjectName(QStringLiteral("stockMovementClose"));
        // The navigator is looked up on the click, not here, since the button is not yet placed in
        // the dialog while it is being built. When none is found the click does nothing.
        QObject::connect(close, &QAbstractButton::clicked, close, [close] {
            if (Navigator *navigator = Navigator::of(close))
                navigator->popFrom(close);
        });
        return new OfficeDialogBody(new StockMovementDetails(movement, unit, currency), close, modal);
    };
    // Named, not a braced temporary: GCC 12 mishandles those inside co_await.
    OfficeDialogOptions options;
    options.maxWidth = kWidth;
    // The bool only fills in the result type; the answer is not read.
    co_await showOfficeDialog<bool>(context, build, title, options);
}

} // namespace velk::office
