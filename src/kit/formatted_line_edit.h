#pragma once

#include "core/numbers/edit_rule.h"
#include "platform/namespaces.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include <memory>

namespace velk::kit {

// Wires an edit rule to a line edit: every edit the user makes (typing,
// deleting, pasting) is replaced by the rule's text and caret. Text set from
// code is left alone, so a form fills its fields with the format helpers
// (formatMoneyInput ...). Lives as a child of the line edit.
class FormattedLineEdit : public QObject
{
    Q_OBJECT
public:
    static FormattedLineEdit *attach(QLineEdit *edit, std::shared_ptr<const EditRule> rule);

    QLineEdit *lineEdit() const { return m_edit; }

Q_SIGNALS:
    // After the rule has been applied: the text the user now sees.
    void edited(const QString &text);

private:
    FormattedLineEdit(QLineEdit *edit, std::shared_ptr<const EditRule> rule);
    void apply();

    QPointer<QLineEdit> m_edit;
    std::shared_ptr<const EditRule> m_rule;
    bool m_applying = false;
};

} // namespace velk::kit
