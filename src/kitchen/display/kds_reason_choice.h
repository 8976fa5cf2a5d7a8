#pragma once

#include "platform/namespaces.h"

#include <QString>
#include <QStringList>

namespace velk::kitchen {

// The reason dialog's choice: a preset tapped or the own text typed, the
// last of them counting; clearing the field empties both.
class KdsReasonChoice
{
public:
    // "Клиент передумал", "Ошибка кассира", "Нет ингредиента".
    static QStringList presets();

    void pick(const QString &preset) { m_choice = preset; }
    void type(const QString &text) { m_choice = text; }
    void clear() { m_choice.clear(); }
    const QString &choice() const { return m_choice; }
    // The trimmed choice, or "Без причины" when nothing but blanks is left.
    QString result() const;

private:
    QString m_choice;
};

} // namespace velk::kitchen
