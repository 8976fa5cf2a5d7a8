#pragma once

#include "kit/press_ink.h"
#include "kit/screen_namespaces.h"
#include "till/board/board_rail_entry.h"

namespace velk::till {

// One rail entry: a coloured tile with its label, a picture on a full-size
// tile of a category that has one. A picture that cannot be loaded leaves the
// plain tile, until the entry is given another picture address.
class GroupTile : public PressInk
{
    Q_OBJECT
public:
    explicit GroupTile(QWidget *parent = nullptr);

    void setEntry(const BoardRailEntry &entry, bool compact);
    const BoardRailEntry &entry() const { return m_entry; }
    bool pictureFailed() const { return m_pictureFailed; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool showsPicture() const;

    BoardRailEntry m_entry;
    bool m_compact = false;
    bool m_pictureFailed = false;
};

} // namespace velk::till
