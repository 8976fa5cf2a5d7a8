#pragma once

#include <QAbstractButton>
#include <QChar>

#include "kit/screen_namespaces.h"

namespace velk::floor {

// An outlined button of the floor editor's dark strips and side panel: an
// icon and a text, or an icon alone in a square. `round` gives it the ends
// of a chip (the add-hall chip). A selected button is filled (a segment of a
// choice); `ink` gives the icon and text a colour of their own.
class FloorToolButton : public QAbstractButton
{
    Q_OBJECT
public:
    FloorToolButton(QChar icon, const QString &text, bool round = false, QWidget *parent = nullptr);

    void setIcon(QChar icon);
    QChar icon() const { return m_icon; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setInk(QColor ink);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QChar m_icon;
    bool m_round;
    bool m_selected = false;
    QColor m_ink;
};

} // namespace velk::floor
