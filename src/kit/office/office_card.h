#pragma once

#include <QString>
#include <QWidget>

#include "platform/namespaces.h"

namespace velk::kit {

// A card of a report page: header (title, trailing control) and a
// divider when it has either, then the child (inset 14, or flush).
class OfficeCard : public QWidget
{
    Q_OBJECT
public:
    OfficeCard(const QString &title, QWidget *child, QWidget *trailing = nullptr, bool flush = false,
               QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

// The grey empty-state text of a report.
QWidget *officeEmpty(const QString &text, QWidget *parent = nullptr);

} // namespace velk::kit
