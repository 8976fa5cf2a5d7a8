/*
 * Gives names to single glyphs of the icon font, so that code which only builds data, such as a
 * tile group with its icon, can refer to a picture without a widget. The values lie in Unicode's
 * private use area and have a meaning only in that font: text set in another font shows a
 * placeholder or an unrelated sign for them. A QChar is one UTF-16 unit, so a glyph above 0xFFFF
 * cannot be added here in this form.
 */
#pragma once

#include "platform/namespaces.h"

#include <QChar>

namespace velk::office {

// The glyphs of the office tiles and their groups in the icon font (Material
// Design Icons), by what they show; the office home's catalogue is data
// below the widgets, so it names them here rather than through the kit.
namespace tileIcon {
// The list follows no order of code points, so search it by value before adding a glyph that may
// already have a name.
inline constexpr QChar nameBadge{0xea67};
inline constexpr QChar groupOfPeople{0xe7ef};
inline constexpr QChar gears{0xf10c};
inline constexpr QChar knifeAndFork{0xe56c};
inline constexpr QChar stockBoxes{0xe1a1};
inline constexpr QChar peopleOutline{0xe7fc};
inline constexpr QChar personWithGear{0xf02e};
inline constexpr QChar wallet{0xe850};
inline constexpr QChar pointOfSale{0xf17e};
// Not to be mixed up with historyClock or lockWithClock, which are different glyphs.
inline constexpr QChar clock{0xe8b5};
inline constexpr QChar personOutline{0xe7ff};
inline constexpr QChar contactCard{0xe0ba};
inline constexpr QChar envelope{0xe158};
inline constexpr QChar printer{0xe8ad};
inline constexpr QChar clipboard{0xe14f};
inline constexpr QChar shoppingCart{0xe8cc};
inline constexpr QChar deliveryTruck{0xe558};
inline constexpr QChar swapArrows{0xe8d4};
inline constexpr QChar deliveryScooter{0xea72};
inline constexpr QChar qrCode{0xef6b};
inline constexpr QChar apartment{0xea40};
inline constexpr QChar map{0xe55b};
inline constexpr QChar picture{0xe3f4};
inline constexpr QChar downloadIntoTray{0xe8d7};
inline constexpr QChar longReceipt{0xef6e};
// A single gear; gears above is a separate glyph with its own code.
inline constexpr QChar gear{0xe8b8};
inline constexpr QChar banknotes{0xef63};
inline constexpr QChar moneyCrossedOut{0xe25c};
inline constexpr QChar barChart{0xe26b};
inline constexpr QChar lockWithClock{0xef57};
inline constexpr QChar inboxTray{0xe156};
inline constexpr QChar returnBox{0xe860};
inline constexpr QChar handWithHeart{0xea70};
inline constexpr QChar percentSign{0xeb58};
inline constexpr QChar starOutline{0xe83a};
inline constexpr QChar giftCard{0xe8f6};
inline constexpr QChar shopFront{0xea12};
inline constexpr QChar ruler{0xe41c};
inline constexpr QChar layers{0xe53b};
inline constexpr QChar cookingPot{0xe7d3};
inline constexpr QChar desktopMonitor{0xe30c};
inline constexpr QChar moneySign{0xe227};
// One plain box; stockBoxes and returnBox are separate glyphs.
inline constexpr QChar box{0xe149};
inline constexpr QChar checklist{0xe065};
inline constexpr QChar noodleBowl{0xea64};
inline constexpr QChar leaf{0xea35};
inline constexpr QChar sliders{0xe429};
inline constexpr QChar monthCalendar{0xebcc};
inline constexpr QChar calendarWithTick{0xe614};
inline constexpr QChar prohibitionSign{0xe14b};
inline constexpr QChar calendarCrossed{0xe615};
inline constexpr QChar speechBubbles{0xe0bf};
inline constexpr QChar bell{0xe7f4};
inline constexpr QChar sparkles{0xe65f};
inline constexpr QChar questionInCircle{0xe8fd};
inline constexpr QChar dashboard{0xe871};
inline constexpr QChar lineChart{0xe6e1};
inline constexpr QChar cartWithPlus{0xe854};
inline constexpr QChar television{0xe333};
inline constexpr QChar historyClock{0xe889};
inline constexpr QChar table{0xe265};
} // namespace tileIcon

} // namespace velk::office
