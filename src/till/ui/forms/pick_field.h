#pragma once

#include <QAbstractButton>
#include <QChar>
#include <QString>

#include "kit/screen_namespaces.h"

namespace velk::till {

// A full-width tappable field on the grey tile for a value chosen in another
// dialog (a date, a number, a table, an amount): the icon (18 points,
// dimmed), a gap of 10 and the text in 15 points.
class PickField : public QAbstractButton
{
    Q_OBJECT
public:
    PickField(const QString &text, QChar icon, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QChar m_icon;
};

} // namespace velk::till
