#pragma once

#include "kit/press_ink.h"
#include "kit/screen_namespaces.h"
#include "office/group_tile.h"

namespace velk::office {

// One tile of a tile group: its icon and one-line label (cut with an
// ellipsis), centred in a card or start-aligned on a group's page; the whole
// cell is the tap area, tinted while held. A new tile changes it in place,
// so a press that is being held survives a repaint of the caller's groups.
class GroupTileCell : public PressInk
{
    Q_OBJECT
public:
    GroupTileCell(bool centred, bool light, QWidget *parent = nullptr);

    void setTile(const GroupTile &tile);
    const QString &label() const { return m_label; }
    QChar icon() const { return m_icon; }

    static constexpr int kHeight = 56;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QChar m_icon;
    bool m_centred;
    bool m_light;
};

} // namespace velk::office
