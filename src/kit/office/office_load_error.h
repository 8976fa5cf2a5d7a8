#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "platform/namespaces.h"

class QLabel;
class QStackedWidget;

namespace velk::kit {

// The full-page load-failure panel: icon, the page's message, and a retry
// button only when there is a retry action.
class OfficeLoadError : public QWidget
{
    Q_OBJECT
public:
    OfficeLoadError(const QString &message, std::function<void()> retry = {}, QWidget *parent = nullptr);
    QWidget *retryButton() const { return m_retry; }
    QString message() const;
    void setIcon(QChar glyph, QRgb colour);

private:
    QLabel *m_icon = nullptr;
    QWidget *m_retry = nullptr;
    QLabel *m_message = nullptr;
};

// What a page shows while it has no data: the spinner while the load runs
// (no error yet), the failure panel after it failed.
// Shows the stack's failure panel saying `message`, with a retry only when
// given one; the panel is made anew (under the same object name) only when
// its message or its retry changed.
void showOfficeLoadError(QStackedWidget *stack, OfficeLoadError *&panel, const QString &message,
                         std::function<void()> retry);

QWidget *officeStateBody(const std::optional<QString> &error, std::function<void()> onRetry = {},
                         QWidget *parent = nullptr);

} // namespace velk::kit
