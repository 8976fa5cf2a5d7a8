#pragma once

#include "kit/screen_namespaces.h"

#include <QWidget>

class QAbstractButton;
class QLineEdit;

namespace velk::office {

// A number input of a purchase order line: grouped digits as they are
// typed, right-aligned, a clear button while it holds text, and a frame that
// is blue while focused and rests red while the field is in error.
class DraftNumberField : public QWidget
{
    Q_OBJECT
public:
    explicit DraftNumberField(QWidget *parent = nullptr);

    QLineEdit *editor() const { return m_editor; }
    QAbstractButton *clearButton() const { return m_clear; }
    bool hasError() const { return m_error; }
    void setError(bool error);

Q_SIGNALS:
    // The user changed the text (typing, pasting or the clear button).
    void edited(const QString &text);
    // Enter in the field.
    void submitted();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_editor = nullptr;
    QAbstractButton *m_clear = nullptr;
    bool m_error = false;
};

} // namespace velk::office
