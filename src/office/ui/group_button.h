#pragma once

#include "kit/press_ink.h"
#include "kit/screen_namespaces.h"
#include "office/tile_group.h"

namespace velk::office {

// A group as one button of the narrow layout: filled with the group's
// colour, its icon above its title (as written), in white.
class GroupButton : public PressInk
{
    Q_OBJECT
public:
    explicit GroupButton(QWidget *parent = nullptr);

    void setGroup(const TileGroup &group);
    const QString &title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QChar m_icon;
    QRgb m_colour = 0;
};

} // namespace velk::office
