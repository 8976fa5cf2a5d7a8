#pragma once

#include "floor/board/board_tag.h"
#include "kit/kit_button.h"
#include "kit/screen_namespaces.h"

#include <QFont>
#include <QRect>

class QPainter;

namespace velk::floor {

// The board's tinted pills and its buttons, as its cards and its dialogs
// draw them.
namespace boardPill {

inline constexpr int kHeight = 24;
inline constexpr int kGap = 6;

QFont font();
// The width the pill's icon and text take, at most `limit`.
int width(const BoardTag &tag, int limit);
// Draws the pill in `r`, its icon at the reading start.
void paint(QPainter &p, const QRect &r, const BoardTag &tag, bool rtl);
// A board button: the primary blue, the danger red outline, else neutral.
kit::KitButton::Look buttonLook(bool primary, bool danger);

} // namespace boardPill

} // namespace velk::floor
