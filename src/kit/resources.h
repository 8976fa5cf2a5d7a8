#pragma once

#include <QtGlobal>

// Loads the program's compiled-in assets (fonts, sounds, pictures). Qt's
// initialiser must be called from the global namespace, so it lives here,
// outside the kit's own namespace.
inline void initVelkAssets()
{
    Q_INIT_RESOURCE(assets);
}
