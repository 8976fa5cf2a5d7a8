#include "test_main.h"

#include <QApplication>

namespace {

// Widget tests need a QApplication before their first widget; linked in, this
// puts one in the place of the plain GUI application.
const int widgetApplication =
    velktest::setApplicationFactory([](int &argc, char **argv) -> std::unique_ptr<QCoreApplication> {
        return std::make_unique<QApplication>(argc, argv);
    });

} // namespace
