/*
 * Turns an OrderSheet into a modal dialog whose result is the choice of the pressed button.
 * showOrderSheet hands a builder to showCenteredModal; the builder calls orderSheetBody, which
 * joins the texts from sheetContent and a column of buttons in one dialog body. A press pops the
 * dialog through the Navigator with the choice, and the awaiting caller gets it back. Optional
 * texts that are empty add no widget, so they leave no gap.
 */
#include "floor/ui/board/order_sheet_dialog.h"

#include "floor/board/board_colours.h"
#include "floor/ui/board/board_pill.h"
#include "floor/ui/board/board_pill_row.h"
#include "i18n/orders_l.h"
#include "kit/fonts.h"
#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/office_dialog_body.h"
#include "kit/screen_places.h"
#include "kit/text_block.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velk::floor {

namespace {

constexpr int kWidth = 480;

// The name becomes the object name and marks the kind of text, not the single block: two items
// give two blocks named sheetItem.
TextBlock *sheetText(const QString &text, qreal px, int weight, QRgb colour, const char *name)
{
    auto *block = new TextBlock(text, px, weight, 1.35, QColor::fromRgba(colour));
    block->setObjectName(QString::fromLatin1(name));
    return block;
}

// The line is the widget's own background, so it needs both the Window colour and
// autoFillBackground.
QWidget *divider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(boardColour::border));
    line->setPalette(colours);
    return line;
}

// "Сумма" at the start, the amount at the end, in one colour.
QWidget *totalRow(const QString &label, const QString &amount)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("sheetTotal"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    for (const QString &text : {label, amount}) {
        auto *part = new QLabel(text);
        part->setFont(kit::font(17, 700));
        QPalette colours = part->palette();
        colours.setColor(QPalette::WindowText, Qt::white);
        part->setPalette(colours);
        line->addWidget(part);
        if (text == label)
            line->addStretch(1);
    }
    return row;
}

QWidget *sheetContent(const OrderSheet &sheet)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new BoardPillRow(sheet.pills));
    if (!sheet.opened.isEmpty())
        column->addWidget(sheetText(sheet.opened, 14, 400, boardColour::grey, "sheetOpened"));
    if (!sheet.explanation.isEmpty())
        column->addWidget(sheetText(sheet.explanation, 15, 400, boardColour::grey, "sheetExplanation"));
    // Each item is followed by its modifiers and then its note, so a reader can tell which item
    // they belong to by position alone.
    for (const OrderSheet::Item &item : sheet.items) {
        column->addWidget(sheetText(item.first, 16, 600, 0xFFFFFFFF, "sheetItem"));
        for (const QString &modifier : item.modifiers)
            column->addWidget(sheetText(modifier, 14, 400, boardColour::grey, "sheetModifier"));
        if (!item.note.isEmpty())
            column->addWidget(sheetText(item.note, 14, 400, boardColour::yellow, "sheetNote"));
    }
    // The divider and the total stand whatever else the sheet leaves out.
    column->addWidget(divider());
    column->addWidget(totalRow(ordersL().columnAmount, sheet.total));
    for (const QString &due : sheet.dues)
        column->addWidget(sheetText(due, 15, 600, boardColour::yellow, "sheetDue"));
    if (!sheet.hint.isEmpty())
        column->addWidget(sheetText(sheet.hint, 14, 400, boardColour::grey, "sheetHint"));
    return content;
}

} // namespace

QWidget *orderSheetBody(QWidget *modal, const OrderSheet &sheet)
{
    auto *actions = new QWidget;
    auto *buttons = new QVBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    for (const OrderSheet::Button &shown : sheet.buttons) {
        KitButton::Look look = boardPill::buttonLook(shown.primary, shown.danger);
        // Overrides the height from buttonLook, which makes a primary button 56, so that the whole
        // column is even.
        look.minHeight = 52;
        auto *button = new KitButton(shown.label, look);
        button->setObjectName(QStringLiteral("sheet_") + shown.choice);
        // Copied for the handler, since sheet is a reference and the press comes after this
        // function has returned.
        const QString choice = shown.choice;
        // The Navigator is looked up from the button at the press; where none is found the press
        // does nothing.
        QObject::connect(button, &QAbstractButton::clicked, button, [button, choice] {
            if (Navigator *navigator = Navigator::of(button))
                navigator->popFromWith(button, choice);
        });
        buttons->addWidget(button);
    }
    auto *body = new OfficeDialogBody(sheetContent(sheet), actions, modal);
    body->setObjectName(QStringLiteral("orderSheet"));
    new ScreenPlaces(body);
    return body;
}

// The sheet is taken by value because the coroutine is suspended while the dialog is open, when a
// reference to the caller's sheet could dangle.
QCoro::Task<std::optional<QString>> showOrderSheet(QWidget *context, OrderSheet sheet)
{
    // Copied before the next statement moves the sheet into the builder.
    const QString title = sheet.title;
    ModalBuilder builder = [sheet = std::move(sheet)](QWidget *modal) {
        return orderSheetBody(modal, sheet);
    };
    ModalOptions options{.title = title};
    co_return co_await showCenteredModal<QString>(context, std::move(builder), kWidth, std::move(options));
}

} // namespace velk::floor
