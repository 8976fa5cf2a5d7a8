#pragma once

#include <QScrollArea>
#include <QWidget>

#include "platform/namespaces.h"

namespace velk::kit {

// The body shared by office dialogs: the content scrolling under insets, the
// actions (as a rule the button row) below it and always in view.
class OfficeDialogBody : public QWidget
{
    Q_OBJECT
public:
    OfficeDialogBody(QWidget *content, QWidget *actions = nullptr, QWidget *parent = nullptr);

    QScrollArea *scroll() const { return m_scroll; }

private:
    QScrollArea *m_scroll = nullptr;
};

} // namespace velk::kit
