#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "platform/namespaces.h"

namespace velk::kit {

// A card of fields on an office form: the title (when given) and the
// children, stretched to the card's width, in order.
class OfficeFormCard : public QWidget
{
    Q_OBJECT
public:
    OfficeFormCard(const std::optional<QString> &title, const QList<QWidget *> &children,
                   QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velk::kit
