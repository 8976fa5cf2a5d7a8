#pragma once

#include "kit/press_ink.h"
#include "kit/screen_namespaces.h"
#include "till/board/board_tab.h"

#include <QColor>

namespace velk::till {

// One sub-category tab: filled with the root's colour when selected, dark
// with grey text otherwise; the label in upper case on up to two lines.
class HeadTabButton : public PressInk
{
    Q_OBJECT
public:
    explicit HeadTabButton(QWidget *parent = nullptr);

    void setTab(const BoardTab &tab, const QColor &colour);
    const BoardTab &tab() const { return m_tab; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BoardTab m_tab;
    QColor m_colour;
};

} // namespace velk::till
