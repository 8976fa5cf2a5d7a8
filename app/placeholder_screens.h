#pragma once

// Stand-ins for the pairing screen, the PIN sign-in and the landing screens
// until those screens are built: each registers itself in shellScreens().
void registerPlaceholderScreens();
