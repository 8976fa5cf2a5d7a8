/*
 * Passes each user edit through the rule and writes the resulting text and caret back to the
 * field, then announces the text.
 */
#include "kit/formatted_line_edit.h"

#include <QLineEdit>

namespace velk::kit {

FormattedLineEdit *FormattedLineEdit::attach(QLineEdit *edit, std::shared_ptr<const EditRule> rule)
{
    return new FormattedLineEdit(edit, std::move(rule));
}

FormattedLineEdit::FormattedLineEdit(QLineEdit *edit, std::shared_ptr<const EditRule> rule)
    : QObject(edit)
    , m_edit(edit)
    , m_rule(std::move(rule))
{
    connect(edit, &QLineEdit::textEdited, this, &FormattedLineEdit::apply);
}

void FormattedLineEdit::apply()
{
    // A nested call made while the field is being rewritten is dropped.
    if (m_applying || !m_edit || !m_rule)
        return;
    m_applying = true;
    const EditResult result = m_rule->edit(m_edit->text(), m_edit->cursorPosition());
    if (result.text != m_edit->text())
        m_edit->setText(result.text); // setText does not emit textEdited
    // Must follow setText(), which moves the caret to the end. A result without a caret puts it at
    // 0.
    m_edit->setCursorPosition(result.caret.value_or(0));
    m_applying = false;
    Q_EMIT edited(result.text);
}

} // namespace velk::kit
