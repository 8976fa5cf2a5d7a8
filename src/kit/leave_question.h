#pragma once

#include <QObject>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

#include "platform/namespaces.h"

namespace velk::kit {

// A page's own question before it is left while something on it would be
// lost that no save keeps (not an edit: see UnsavedGuard): whether asking is
// needed now, and the asking (true: the page may go). The window's close
// button asks every page on the stack that has one, as it asks pages with
// unsaved edits; the page's own ways out ask through confirmLeave().
class LeaveQuestion : public QObject
{
    Q_OBJECT
public:
    using Needed = std::function<bool()>;
    using Ask = std::function<QCoro::Task<bool>()>;

    LeaveQuestion(QWidget *page, Needed needed, Ask ask);

    bool needed() const { return m_needed && m_needed(); }
    QWidget *page() const { return qobject_cast<QWidget *>(parent()); }
    // True when the page may go: nothing to ask, or the person agreed. A
    // second call while the question is open is refused.
    QCoro::Task<bool> confirmLeave();

private:
    Needed m_needed;
    Ask m_ask;
    bool m_asking = false;
};

} // namespace velk::kit
