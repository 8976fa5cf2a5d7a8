/*
 * Joins a text field and a confirm button into a dialog body that closes its own dialog, handing
 * over the trimmed text as the result. The text is not checked: an empty field, or one with only
 * spaces, gives an empty string.
 */
#include "kit/till/text_entry_panel.h"

#include "i18n/l.h"
#include "kit/navigator.h"
#include "kit/till/primary_button.h"

#include <QTimer>
#include <QVBoxLayout>

namespace velk::kit {

TextEntryPanel::TextEntryPanel(const QString &hint, const QString &initial, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(16);
    m_field = new FormField(hint, 2, FormField::Keys::Text, this);
    m_field->setObjectName(QStringLiteral("textEntryField"));
    m_field->setText(initial);
    column->addWidget(m_field);
    m_confirm = new PrimaryButton(
        l().save, [this] { save(); }, std::nullopt, this);
    column->addWidget(m_confirm);
}

QString TextEntryPanel::trimmedText() const
{
    return m_field->text().trimmed();
}

void TextEntryPanel::save()
{
    if (Navigator *nav = Navigator::of(this))
        nav->popFromWith(this, trimmedText());
}

// The field takes the focus as soon as the dialog is shown.
void TextEntryPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_focused)
        return;
    // Later show events must not pull the focus back to the field.
    m_focused = true;
    // Waits for the event loop so that the focus is set after the show event is handled; with the
    // editor as context, the call is dropped if the editor is destroyed first.
    QTimer::singleShot(0, m_field->editor(),
                       [editor = m_field->editor()] { editor->setFocus(Qt::OtherFocusReason); });
}

} // namespace velk::kit
