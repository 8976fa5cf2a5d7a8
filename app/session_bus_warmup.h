#pragma once

namespace velk {

// The window system's accessibility bridge connects to the session bus the
// first time a widget is given an accessible name, on the UI thread, and the
// first screen names its keys while it is built. Without a bus to find that
// connection starts a helper process; either way the first screen waited
// for it. Started on a worker right after the application object, the same
// connection is made while the window system and the fonts are set up, and
// the bridge finds it made (or waits only for what is left of it).
class SessionBusWarmup
{
public:
    // Only where that bridge exists (the X11 platform): a platform without
    // one never connects, and neither does this.
    static void start();
};

} // namespace velk
