#pragma once

#include <QString>
#include <QWidget>

#include "platform/namespaces.h"

class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;

namespace velk::kit {

// A text field of the till's forms: a dense field on the grey tile with
// rounded corners and no border line, the hint dimmed while it is empty and
// the clear button at its end while it holds text. One line, or up to
// `maxLines` wrapped lines where Enter starts a new one.
class FormField : public QWidget
{
    Q_OBJECT
public:
    enum class Keys { Text, Number, Phone };

    explicit FormField(const QString &hint, int maxLines = 1, Keys keys = Keys::Text,
                       QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    // The editor that takes the focus and the typing.
    QWidget *editor() const;
    QAbstractButton *clearButton() const { return m_clear; }

Q_SIGNALS:
    void textChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_lines = nullptr;
    QAbstractButton *m_clear = nullptr;
};

} // namespace velk::kit
