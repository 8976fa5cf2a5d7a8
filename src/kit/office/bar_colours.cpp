/*
 * Maps the light flag to five ready colours from the palette; in the light look the app bar and
 * the footer share the page colour.
 */
#include "kit/office/bar_colours.h"

#include "kit/theme.h"

namespace velk::kit {

BarColours barColours(bool light)
{
    if (light)
        return {rgba(palette::officePage), rgba(palette::officeText), rgba(palette::officeOutline),
                rgba(palette::officePage), rgba(palette::officeSecondary)};
    return {rgba(palette::tillPage), rgba(palette::tillText), rgba(palette::tillOutline),
            rgba(palette::tillSurface), rgba(palette::tillSecondary)};
}

} // namespace velk::kit
