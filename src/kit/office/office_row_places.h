#pragma once

#include "kit/screen_places.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::kit {

class OfficeListPanel;

// Says in the screen log where a painted table draws the rows a person taps,
// as ScreenPlaces says it of controls: "places <caption>: first cell@x,y |
// ...", the centres in the window of the tappable rows in sight, written
// again whenever they move and never while the log is off. Support logs and
// the end-to-end roads, which tap a row by what it says, read it.
class OfficeRowPlaces : public ScreenPlaces
{
public:
    OfficeRowPlaces(OfficeListPanel *panel, const QString &caption);
};

} // namespace velk::kit
