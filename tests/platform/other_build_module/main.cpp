// A module library as another build of the client left it: the entry points
// of an older interface. Built apart from the tests (a folder with a
// main.cpp), beside the test program.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT int velkModuleInterface()
{
    return 0;
}

extern "C" Q_DECL_EXPORT int velkPdfFirstPagePng()
{
    return 1;
}
