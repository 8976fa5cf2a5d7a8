#pragma once

#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/toast_host.h"

#include <QPointer>
#include <QSize>
#include <QTest>
#include <QWidget>

namespace velktest {

// A page pushed over a plain one in a shown window of its own that takes
// toasts: where an office page is tested as it opens from the home.
template <typename Page> struct ShownPage
{
    QWidget window;
    velk::kit::Navigator *navigator = nullptr;
    QPointer<Page> page;

    explicit ShownPage(Page *opened, QSize size = QSize(1024, 700))
    {
        window.resize(size);
        velk::kit::ToastHost::attach(&window);
        navigator = new velk::kit::Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        page = opened;
        navigator->push(opened);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // A widget of the top route (a dialog's body, a picker over it).
    template <typename W> W *onTop() const
    {
        return navigator->top() ? navigator->top()->findChild<W *>() : nullptr;
    }
    // The shown button of the top route with that label (a question's answer).
    velk::kit::KitButton *topButton(const QString &label) const
    {
        if (!navigator->top())
            return nullptr;
        for (velk::kit::KitButton *button : navigator->top()->findChildren<velk::kit::KitButton *>()) {
            if (button->text() == label && button->isVisible())
                return button;
        }
        return nullptr;
    }
};

} // namespace velktest
