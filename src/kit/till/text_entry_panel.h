#pragma once

#include "kit/till/form_field.h"
#include "platform/namespaces.h"

#include <QWidget>

namespace velk::kit {

class PrimaryButton;

// The body of the text entry: one field of up to two wrapped lines and
// "Save", which closes the dialog with the text trimmed at both ends.
class TextEntryPanel : public QWidget
{
    Q_OBJECT
public:
    TextEntryPanel(const QString &hint, const QString &initial, QWidget *parent = nullptr);

    FormField *field() const { return m_field; }
    PrimaryButton *confirm() const { return m_confirm; }
    QString trimmedText() const;
    // Closes the dialog with the trimmed text.
    void save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    FormField *m_field = nullptr;
    PrimaryButton *m_confirm = nullptr;
    bool m_focused = false;
};

} // namespace velk::kit
