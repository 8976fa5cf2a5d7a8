#pragma once

#include <QWidget>

namespace velk {

// Says in the screen log when a screen has been drawn for the first time
// ("painted: LoginScreen"): support logs see how long a start took to show
// something, and the start-up benchmark stops its clock there.
class FirstPaintLog
{
public:
    static void watch(QWidget *screen);
};

} // namespace velk
