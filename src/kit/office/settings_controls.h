#pragma once

#include <QString>

#include "platform/namespaces.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace velk::kit {

class KitButton;
class ToggleSwitch;

// The controls the settings pages share (the printing settings, the till's
// returns and debts), in the office look.

// A field's caption, small and grey.
QLabel *settingsCaption(QWidget *parent);
// A one-line field with its hint.
QLineEdit *settingsLineEdit(const QString &hint, QWidget *parent);
// A one-line editor without frame or ground, for a field that draws its own
// frame around it (the search field, the number fields of the stock pages).
QLineEdit *bareLineEdit(qreal px, QWidget *parent);
// A field of several lines, as tall as `lines` lines of its type.
QPlainTextEdit *settingsTextEdit(const QString &hint, int lines, QWidget *parent);
// A field with the shared clear button at its end.
QWidget *settingsFieldWithClear(QLineEdit *edit, QWidget *parent);
// A switch with its label before it, the label taking the width.
QWidget *settingsSwitchRow(const QString &label, ToggleSwitch *toggle, QWidget *parent);
// A drop-down list of choices.
QComboBox *settingsDropDown(QWidget *parent);
KitButton *settingsFilledButton(QWidget *parent);
KitButton *settingsOutlinedButton(QWidget *parent);

} // namespace velk::kit
