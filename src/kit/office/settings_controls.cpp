/*
 * Builds the shared inputs, captions, rows and buttons of the settings pages, each function
 * returning a widget for the caller to fill, connect and place. Colours are set through each
 * input's palette, and the inputs use size 15 except the bare editor, which takes its size from
 * the caller. The two row builders take an existing control and move it into a new parent, so it
 * is then destroyed with that row. Captions and buttons come back with empty text.
 */
#include "kit/office/settings_controls.h"

#include "kit/fonts.h"
#include "kit/kit_button.h"
#include "kit/office/office_icon_button.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "kit/toggle_switch.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace velk::kit {

namespace {

// Changes just three roles on a copy of the widget's own palette, so its other colours stay as
// they were.
void officeFieldColours(QWidget *edit)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, rgba(palette::officeSurface));
    p.setColor(QPalette::Text, rgba(palette::officeText));
    p.setColor(QPalette::PlaceholderText, rgba(palette::officeSecondary));
    edit->setPalette(p);
}

} // namespace

QLabel *settingsCaption(QWidget *parent)
{
    return plainLabel(QString(), 13, 500, palette::officeSecondary, parent);
}

QComboBox *settingsDropDown(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    kit::setFont(box, 15);
    box->setMinimumHeight(44);
    QPalette p = box->palette();
    p.setColor(QPalette::Button, rgba(palette::officeSurface));
    p.setColor(QPalette::ButtonText, rgba(palette::officeText));
    p.setColor(QPalette::Base, rgba(palette::officeSurface));
    p.setColor(QPalette::Text, rgba(palette::officeText));
    box->setPalette(p);
    return box;
}

QLineEdit *settingsLineEdit(const QString &hint, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setPlaceholderText(hint);
    kit::setFont(edit, 15);
    edit->setMinimumHeight(44);
    edit->setTextMargins(8, 0, 8, 0);
    officeFieldColours(edit);
    return edit;
}

QLineEdit *bareLineEdit(qreal px, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    // Without this macOS would draw its native focus ring around the editor although the frame is
    // off.
    edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    kit::setFont(edit, px);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, rgba(palette::officeText));
    p.setColor(QPalette::PlaceholderText, rgba(palette::officeSecondary));
    edit->setPalette(p);
    return edit;
}

QPlainTextEdit *settingsTextEdit(const QString &hint, int lines, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setPlaceholderText(hint);
    kit::setFont(edit, 15);
    // Tab moves on to the next field instead of being typed into the text.
    edit->setTabChangesFocus(true);
    officeFieldColours(edit);
    const int lineHeight = QFontMetrics(edit->font()).lineSpacing();
    // The font must be set before this measurement, as the height isn't worked out again later.
    // With a line spacing of 18, 3 lines and a document margin of 4 it is 54 + 8 + 8 = 70.
    edit->setFixedHeight(lineHeight * lines + 2 * int(edit->document()->documentMargin()) + 8);
    return edit;
}

QWidget *settingsFieldWithClear(QLineEdit *edit, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    edit->setParent(row);
    layout->addWidget(edit, 1);
    // The clear action keeps a bare pointer to the field, which the row now owns, so the field
    // must stay in place as long as the button does.
    layout->addWidget(clearFieldSuffix(
        edit, [edit] { edit->clear(); }, row));
    return row;
}

QWidget *settingsSwitchRow(const QString &label, ToggleSwitch *toggle, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->addWidget(wrappedLabel(label, 15, 400, palette::officeText, row), 1);
    toggle->setParent(row);
    line->addWidget(toggle, 0, Qt::AlignVCenter);
    return row;
}

KitButton *settingsFilledButton(QWidget *parent)
{
    return new KitButton(QString(), {.kind = KitButton::Kind::Filled, .fill = rgba(palette::actionFill)},
                         parent);
}

KitButton *settingsOutlinedButton(QWidget *parent)
{
    return new KitButton(QString(),
                         {.kind = KitButton::Kind::Outlined,
                          .label = rgba(palette::officeText),
                          .outline = rgba(palette::officeOutline)},
                         parent);
}

} // namespace velk::kit
