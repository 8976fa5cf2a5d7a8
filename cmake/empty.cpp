// An area with nothing built yet still needs one translation unit.
