#pragma once

#include "platform/namespaces.h"
#include "till/bar/till_bar_button.h"
#include "till/bar/till_bar_inputs.h"

#include <QList>

#include <optional>

namespace velk::core {
struct Menu;
struct TillOrder;
struct RosterUser;
} // namespace velk::core

namespace velk::till {

// The till's bottom bar without widgets: which buttons exist, react, carry a
// badge or look held down, and how many stay in the row on a narrow screen
// with the rest behind "Ещё".
class TillBarModel
{
public:
    static TillBarInputs inputs(const TillOrder &order, const Menu *menu, const RosterUser &user, bool wide,
                                int newOrders, int parkedCount);
    // The row's buttons in their order, before any overflow.
    static QList<TillBarButton> buttons(const TillBarInputs &in);

    // Slot width of the row's and the back button: none from 600 wide.
    static std::optional<int> slotWidth(int screenWidth);
    // The pay button's widest: none from 600 wide.
    static std::optional<int> payMaxWidth(int screenWidth);
    // How many buttons stay in the row inside `rowWidth` (the bar less its
    // side margins): all of them, or fewer with "Ещё" after them.
    // `payWidth` is the pay button's width, or none when there is none.
    static int rowFor(int buttonCount, qreal rowWidth, int screenWidth, qreal textScale,
                      std::optional<qreal> payWidth);
    // "Ещё" over the buttons it holds: their badges summed, active when any is.
    static TillBarButton moreFor(const QList<TillBarButton> &held);
};

} // namespace velk::till
