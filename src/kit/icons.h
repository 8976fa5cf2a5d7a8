/*
 * Names the icon font's glyphs by code point, so that drawing code can pass them as ordinary text.
 * The numbers lie in Unicode's private use area, where a character has no meaning of its own: they
 * must be drawn with iconFont(), not the interface font. Each fits in a single 16-bit QChar. A new
 * constant shows its icon only if the embedded font has a glyph at that number.
 */
#pragma once

#include <QChar>

#include "platform/namespaces.h"

namespace velk::kit {

// The glyphs the kit draws with the icon font (Material Design Icons).
namespace icon {
// Not the same glyph as clear, which has its own code point.
inline constexpr QChar close{0xe5cd};
inline constexpr QChar checkCircleOutline{0xe92d};
inline constexpr QChar infoOutline{0xe88f};
inline constexpr QChar warningAmber{0xf083};
inline constexpr QChar errorOutline{0xe001};
inline constexpr QChar search{0xe8b6};
inline constexpr QChar clear{0xe14c};
inline constexpr QChar arrowDropDown{0xe5c5};
inline constexpr QChar check{0xe5ca};
inline constexpr QChar refresh{0xe5d5};
inline constexpr QChar print{0xe8ad};
inline constexpr QChar deleteOutline{0xe92e};
inline constexpr QChar lock{0xe897};
inline constexpr QChar lockOutline{0xe899};
inline constexpr QChar dateRange{0xe916};
inline constexpr QChar schedule{0xe8b5};
// Private-use characters are not mirrored in right-to-left text, so code that wants an arrow or
// chevron to follow the writing direction has to choose the glyph itself.
inline constexpr QChar arrowBack{0xe5c4};
inline constexpr QChar arrowUpward{0xe5d8};
inline constexpr QChar arrowDownward{0xe5db};
inline constexpr QChar chevronLeft{0xe5cb};
inline constexpr QChar chevronRight{0xe5cc};
inline constexpr QChar expandLess{0xe5ce};
inline constexpr QChar expandMore{0xe5cf};
inline constexpr QChar image{0xe3f4};
// The nested namespace keeps this apart from the palette scope in velk::kit that holds colours
// such as officeSurface.
inline constexpr QChar palette{0xe40a};
inline constexpr QChar systemUpdate{0xe62a};
inline constexpr QChar keyboard{0xe312};
inline constexpr QChar keyboardHide{0xe31a};
inline constexpr QChar cardGiftcard{0xe8f6};
inline constexpr QChar add{0xe145};
inline constexpr QChar addCircleOutline{0xe148};
// FloorOfflineMark wraps this in a QString and draws it centred in a square of the icon font's
// size.
inline constexpr QChar cloudOff{0xe2c1};
inline constexpr QChar sync{0xe627};
inline constexpr QChar receipt{0xe8b0};
inline constexpr QChar alert{0xe000};
inline constexpr QChar checkCircle{0xe86c};
inline constexpr QChar noFood{0xf1a7};
inline constexpr QChar visibility{0xe8f4};
inline constexpr QChar visibilityOff{0xe8f5};
// Three separate glyphs for the box; a tri-state control picks one by name, as the mixed one does
// not follow the other two in number.
inline constexpr QChar checkBox{0xe834};
inline constexpr QChar checkBoxBlank{0xe835};
inline constexpr QChar checkBoxMixed{0xe909};
// The tiles of the office pages and the till's tools.
inline constexpr QChar badge{0xea67};
inline constexpr QChar pointOfSale{0xf17e};
inline constexpr QChar build{0xe869};
inline constexpr QChar personOutline{0xe7ff};
inline constexpr QChar payments{0xef63};
inline constexpr QChar moneyOff{0xe25c};
inline constexpr QChar barChart{0xe26b};
inline constexpr QChar lockClock{0xef57};
inline constexpr QChar swapHoriz{0xe8d4};
inline constexpr QChar inbox{0xe156};
inline constexpr QChar volunteerActivism{0xea70};
inline constexpr QChar receiptLong{0xef6e};
inline constexpr QChar block{0xe14b};
inline constexpr QChar tv{0xe333};
inline constexpr QChar hourglass{0xe88b};
inline constexpr QChar playArrow{0xe037};
inline constexpr QChar fileUpload{0xe2c6};
// Here the "on" glyph has the higher number (0xe837 against 0xe836), while checkBox is lower than
// checkBoxBlank (0xe834 against 0xe835). Choose by name, never by adding the state to a base
// number.
inline constexpr QChar radioOn{0xe837};
inline constexpr QChar radioOff{0xe836};
inline constexpr QChar mail{0xe158};
inline constexpr QChar priorityHigh{0xe645};
inline constexpr QChar edit{0xe3c9};
// The stock pages: a day, a crossed-out day, and a purchase order's steps.
inline constexpr QChar calendarToday{0xe935};
inline constexpr QChar eventBusy{0xe615};
inline constexpr QChar send{0xe163};
inline constexpr QChar moveToInbox{0xe168};
inline constexpr QChar cancel{0xe5c9};
inline constexpr QChar editNote{0xe745};
inline constexpr QChar save{0xe161};
inline constexpr QChar undo{0xe166};
// The product form: its photo tile and the scanner in front of the barcode.
inline constexpr QChar addAPhoto{0xe439};
inline constexpr QChar qrCodeScanner{0xf206};
inline constexpr QChar people{0xe7fb};
inline constexpr QChar personAdd{0xe7fe};
inline constexpr QChar searchOff{0xea76};
// The C library has a function called remove; write icon::remove so that the glyph is the one
// found.
inline constexpr QChar remove{0xe15b};
inline constexpr QChar eventAvailable{0xe614};
// A stock item's movement history.
inline constexpr QChar history{0xe889};
// Posting stock: a correction's sliders, production's machine, a new document.
inline constexpr QChar tune{0xe429};
inline constexpr QChar precisionManufacturing{0xf049};
inline constexpr QChar noteAdd{0xe89c};
inline constexpr QChar helpOutline{0xe8fd};
inline constexpr QChar star{0xe838};
} // namespace icon

} // namespace velk::kit
