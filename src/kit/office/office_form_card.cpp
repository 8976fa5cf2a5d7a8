/*
 * Stacks an optional wrapping title and the given widgets in a vertical layout and paints a
 * rounded background behind them.
 */
#include "kit/office/office_form_card.h"

#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace velk::kit {

OfficeFormCard::OfficeFormCard(const std::optional<QString> &title, const QList<QWidget *> &children,
                               QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 4);
    column->setSpacing(0);
    if (title) {
        auto *label = wrappedLabel(*title, 16, 700, palette::officeText, this);
        label->setObjectName(QStringLiteral("cardTitle"));
        column->addWidget(label);
        column->addSpacing(14);
    }
    // addWidget reparents the child, so the card owns it from here on.
    for (QWidget *child : children)
        column->addWidget(child);
    // A wrapped title makes the height depend on the width; this flag tells an enclosing layout to
    // ask for heightForWidth.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void OfficeFormCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFill(painter, this, palette::officeSurface, 12);
}

} // namespace velk::kit
