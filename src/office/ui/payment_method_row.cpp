/*
 * Builds one line of the till's payment list, either as a label with its buttons or as an open
 * rename field. The constructor picks the form once from the `Shown` it is given and never
 * switches it, so a change of data means a new row made by the owner. Taps and typing leave
 * through the `Actions` callbacks, and the list itself is not touched here. In the button form
 * `place` lays out the same six parts at the end of `buildView`, and again from `resizeEvent` when
 * the width crosses `kOneLineWidth`.
 */
#include "office/ui/payment_method_row.h"

#include "i18n/payment_methods_l.h"
#include "kit/clamped_text.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/payment_method_list.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// Arrows and icon buttons: a 44 by 44 target.
constexpr qreal kTapRadius = 22;

OfficeIconButton *iconButton(QChar glyph, QRgb colour, const QString &name, QWidget *parent)
{
    auto *button = new OfficeIconButton(glyph, 24, rgba(colour), kTapRadius, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

PaymentMethodRow::PaymentMethodRow(Shown shown, Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_shown(std::move(shown))
    , m_actions(std::move(actions))
{
    // Read from the member, since the `shown` parameter was already moved from in the initialiser
    // list.
    const QString id = PaymentMethodList::id(m_shown.row);
    setObjectName(QStringLiteral("paymentMethod-") + id);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(12, 6, 12, 6);
    m_grid->setHorizontalSpacing(4);
    m_grid->setVerticalSpacing(4);
    // In the rename form the button pointers stay null, and `resizeEvent` relies on that to leave
    // the rename alone.
    if (m_shown.editing)
        buildRename();
    else
        buildView();
}

void PaymentMethodRow::buildView()
{
    const PaymentMethodsL &t = paymentMethodsL();
    const Json &row = m_shown.row;
    const QString id = PaymentMethodList::id(row);
    const bool shown = PaymentMethodList::isShown(row);

    auto *up = iconButton(kit::icon::arrowUpward, palette::officeText,
                          QStringLiteral("paymentMethodUp-") + id, this);
    // The first row cannot go up and the last cannot go down: of 3 rows, index 0 fails `0 > 0` and
    // index 2 fails `2 < 2`. A sole row has both arrows off.
    up->setEnabled(m_shown.index > 0);
    // The actions are called without a test, and an empty `std::function` throws when called, so
    // the owner has to fill in each one that a button here uses.
    connect(up, &QAbstractButton::clicked, this, [this] { m_actions.move(-1); });
    auto *down = iconButton(kit::icon::arrowDownward, palette::officeText,
                            QStringLiteral("paymentMethodDown-") + id, this);
    down->setEnabled(m_shown.index < m_shown.count - 1);
    connect(down, &QAbstractButton::clicked, this, [this] { m_actions.move(+1); });
    m_up = up;
    m_down = down;

    m_label = new QWidget(this);
    auto *labelColumn = new QVBoxLayout(m_label);
    labelColumn->setContentsMargins(4, 0, 4, 0);
    labelColumn->setSpacing(2);
    auto *label =
        new ClampedText(16, 500, shown ? palette::officeText : palette::officeSecondary, 2, m_label);
    label->setObjectName(QStringLiteral("paymentMethodLabel-") + id);
    // `font()` gives no access for writing, so a copy is changed and handed back.
    QFont font = label->font();
    font.setStrikeOut(!shown);
    label->setFont(font);
    label->setText(PaymentMethodList::label(row));
    labelColumn->addWidget(label);
    if (PaymentMethodList::isBuiltIn(row))
        labelColumn->addWidget(plainLabel(t.builtIn, 12, 400, palette::officeSecondary, m_label));
    // Keeps the label and its caption at the top when the row is taller than they are.
    labelColumn->addStretch(1);
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *edit =
        iconButton(kit::icon::edit, palette::officeText, QStringLiteral("paymentMethodEdit-") + id, this);
    connect(edit, &QAbstractButton::clicked, this, [this] { m_actions.openRename(); });
    m_edit = edit;

    m_toggle = new KitButton(shown ? t.hide : t.show,
                             {.kind = KitButton::Kind::Text,
                              .label = rgba(palette::accent),
                              .minHeight = 44,
                              .sidePadding = 10,
                              .fontPx = 15},
                             this);
    m_toggle->setObjectName(QStringLiteral("paymentMethodToggle-") + id);
    // Off only while this row's own request runs; the other buttons stay as they are.
    m_toggle->setEnabled(!m_shown.toggling);
    connect(m_toggle, &QAbstractButton::clicked, this, [this] { m_actions.toggle(); });

    if (PaymentMethodList::canDelete(row)) {
        auto *bin = iconButton(kit::icon::deleteOutline, palette::error,
                               QStringLiteral("paymentMethodDelete-") + id, this);
        connect(bin, &QAbstractButton::clicked, this, [this] { m_actions.remove(); });
        m_bin = bin;
    } else {
        // Cash keeps its place in the column of bins.
        m_bin = new QWidget(this);
        m_bin->setFixedSize(int(kTapRadius * 2), int(kTapRadius * 2));
    }
    // A first guess, as the owner's layout has yet to size the row: no width counts as one line,
    // 479 as two, 480 as one. `resizeEvent` puts it right once the real width comes.
    place(width() <= 0 || width() >= kOneLineWidth);
}

void PaymentMethodRow::buildRename()
{
    const QString id = PaymentMethodList::id(m_shown.row);
    m_rename = settingsLineEdit(QString(), this);
    m_rename->setObjectName(QStringLiteral("paymentMethodRename"));
    m_rename->setText(m_shown.renameText);
    // `textEdited` answers typing only, so the `setText` above is not reported back as an edit.
    connect(m_rename, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Keeps `shown()` level with the typed text before the owner hears of it. The owner
        // compares the two to decide on a new row, and a stale text here would cost the field its
        // cursor.
        m_shown.renameText = text;
        m_actions.renameEdited(text);
    });
    connect(m_rename, &QLineEdit::returnPressed, this, [this] { m_actions.saveRename(); });
    auto *save =
        iconButton(kit::icon::check, palette::accent, QStringLiteral("paymentMethodRenameSave"), this);
    connect(save, &QAbstractButton::clicked, this, [this] { m_actions.saveRename(); });
    auto *close = iconButton(kit::icon::close, palette::officeSecondary,
                             QStringLiteral("paymentMethodRenameClose"), this);
    connect(close, &QAbstractButton::clicked, this, [this] { m_actions.closeRename(); });
    m_grid->addWidget(m_rename, 0, 0);
    m_grid->addWidget(save, 0, 1);
    m_grid->addWidget(close, 0, 2);
    m_grid->setColumnStretch(0, 1);
    // The focus waits for the event loop, because the row is not yet in its owner's layout while
    // it is being built.
    QTimer::singleShot(0, m_rename, [edit = QPointer<QLineEdit>(m_rename)] {
        if (edit)
            edit->setFocus();
    });
}

// Needs the parts made by `buildView`. They remain children of the row throughout, so a change of
// layout keeps their state and connections.
void PaymentMethodRow::place(bool oneLine)
{
    m_oneLine = oneLine;
    for (QWidget *part : {m_up, m_down, m_label, m_edit, static_cast<QWidget *>(m_toggle), m_bin})
        m_grid->removeWidget(part);
    // Stretch belongs to the grid's columns, not to the widgets. Left in place, column 2 would
    // still stretch after a change to two lines, where it holds the edit button.
    for (int column = 0; column < 6; ++column)
        m_grid->setColumnStretch(column, 0);
    if (oneLine) {
        m_grid->addWidget(m_up, 0, 0);
        m_grid->addWidget(m_down, 0, 1);
        m_grid->addWidget(m_label, 0, 2);
        m_grid->addWidget(m_edit, 0, 3);
        m_grid->addWidget(m_toggle, 0, 4);
        m_grid->addWidget(m_bin, 0, 5);
        m_grid->setColumnStretch(2, 1);
        m_toggle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    } else {
        // The label alone on the first line, the buttons under it with the
        // show or hide filling what is left.
        m_grid->addWidget(m_label, 0, 0, 1, 5);
        m_grid->addWidget(m_up, 1, 0);
        m_grid->addWidget(m_down, 1, 1);
        m_grid->addWidget(m_edit, 1, 2);
        m_grid->addWidget(m_toggle, 1, 3);
        m_grid->addWidget(m_bin, 1, 4);
        m_grid->setColumnStretch(3, 1);
        // `Ignored` drops the caption's own width from the reckoning, so a long caption cannot
        // widen a narrow row. The one-line branch has to set `Preferred` back.
        m_toggle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
}

void PaymentMethodRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool oneLine = event->size().width() >= kOneLineWidth;
    // Lays out again only on a crossing: 600 to 500 does nothing, 500 to 479 moves the parts.
    if (m_toggle && oneLine != m_oneLine)
        place(oneLine);
}

} // namespace velk::office
