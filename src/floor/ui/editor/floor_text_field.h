#pragma once

#include <QWidget>

#include <functional>

#include "kit/screen_namespaces.h"

class QLabel;
class QLineEdit;
class QAbstractButton;

namespace velk::floor {

// A labelled, outlined text field of the floor editor's panels with the
// clear button at its end. It keeps its own text from the moment it is made:
// every change, typed or cleared, goes to `onChange`, and nothing from
// outside overwrites what is being typed.
class FloorTextField : public QWidget
{
    Q_OBJECT
public:
    FloorTextField(const QString &text, std::function<void(const QString &)> onChange,
                   QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QLineEdit *editor() const { return m_editor; }
    QAbstractButton *clearButton() const { return m_clear; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label = nullptr;
    QLineEdit *m_editor = nullptr;
    QAbstractButton *m_clear = nullptr;
};

} // namespace velk::floor
