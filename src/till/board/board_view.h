#pragma once

#include "platform/namespaces.h"
#include "till/board/board_inputs.h"
#include "till/board/board_menu.h"
#include "till/board/board_rail_entry.h"
#include "till/board/board_tab.h"

#include <QColor>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace velk::till {

// What the product board shows for one state of the till: worked out whole
// from the prepared menu and the till's inputs, then drawn as it is.
struct BoardView
{
    std::shared_ptr<const BoardMenu> menu;

    QString searchText; // the query trimmed and lower-cased; empty: no search
    bool searching = false;
    bool popularShown = false;
    int quickMenu = -1;       // index into the menu's quick menus, shown; -1 none
    int currentRoot = -1;     // index into the menu's categories; -1 none
    int currentSubgroup = -1; // likewise

    QList<int> products; // indexes into the menu's products, in the order shown
    QList<BoardRailEntry> rail;

    QString title;
    QColor titleColour;
    int count = 0; // the products listed

    QList<BoardTab> tabs; // empty: the bar shows no tabs
    QColor tabColour;     // the current root's colour

    // Whether any listed product has a picture (the grid's tiles grow).
    bool anyPicture = false;
};

// The board for the till's inputs, with rail and heading texts in `language`.
BoardView boardView(const std::shared_ptr<const BoardMenu> &menu, const BoardInputs &inputs,
                    const QString &language);

} // namespace velk::till
