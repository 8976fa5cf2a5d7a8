/*
 * Lets a test open a dialog, go on tapping it and read its answer later. start() runs the dialog's
 * task and leaves the answer in a shared Pending, while DialogStage owns the window and reaches
 * into whichever modal is on top.
 */
#pragma once

#include "ui/widget_input.h"

#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

using namespace velk;
using namespace velk::kit;

// A dialog left running while the test taps it: what it gave, once it ended.
template <typename T> struct Pending
{
    // Empty both while the dialog runs and after a dismissal, so read it together with done.
    std::optional<T> value;
    bool done = false;
};

template <typename T> std::shared_ptr<Pending<T>> start(QCoro::Task<std::optional<T>> task)
{
    auto pending = std::make_shared<Pending<T>>();
    // The lambda captures nothing: its closure is gone after this statement, while parameters live
    // on in the coroutine's frame.
    [](QCoro::Task<std::optional<T>> running, std::shared_ptr<Pending<T>> into) -> QCoro::Task<> {
        // Stored before done is set, so whoever sees done can read the value.
        into->value = co_await std::move(running);
        into->done = true;
    }(std::move(task), pending);
    return pending;
}

// How a person leaves a dialog without its own confirm.
enum class Dismissal { CloseButton, BarrierTap, Escape };
Q_DECLARE_METATYPE(Dismissal)

// A window with its navigator and a page, for the dialogs to open over.
class DialogStage
{
public:
    DialogStage()
    {
        installVelkTheme(*qApp);
        m_nav = std::make_unique<Navigator>();
        m_nav->resize(1280, 800);
        m_page = new QWidget;
        m_nav->push(m_page);
        m_nav->show();
    }

    Navigator *navigator() const { return m_nav.get(); }
    QWidget *page() const { return m_page; }
    // Null when the page itself is on top, as the cast fails then.
    ModalRoute *modal() const { return qobject_cast<ModalRoute *>(m_nav->top()); }

    template <typename W> W *find(const QString &name = {}) const
    {
        return modal() ? modal()->findChild<W *>(name) : nullptr;
    }

    void tap(QWidget *widget) const
    {
        QVERIFY(widget);
        QVERIFY(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton);
        settle();
    }

    void dismiss(Dismissal how) const
    {
        ModalRoute *route = modal();
        QVERIFY(route);
        switch (how) {
        case Dismissal::CloseButton:
            // tap() already settles, hence the return past the call below.
            tap(route->findChild<QAbstractButton *>(QStringLiteral("modalClose")));
            return;
        case Dismissal::BarrierTap:
            // A point by the window's corner, clear of a centred dialog.
            QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(4, 4));
            break;
        case Dismissal::Escape:
            QTest::keyClick(route, Qt::Key_Escape);
            break;
        }
        settle();
    }

private:
    std::unique_ptr<Navigator> m_nav;
    QWidget *m_page = nullptr;
};
