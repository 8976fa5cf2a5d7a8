#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "kit/screen_namespaces.h"

namespace velk::kit {
class KitButton;
class OfficeDialogButtonRow;
} // namespace velk::kit

namespace velk::office {

// An office dialog that sends what was typed itself and closes with true
// only once the service has taken it. While the request runs its save is
// disabled and nothing dismisses it; a refusal or a failure leaves every
// typed value in place. Cancel leaves through the unsaved-changes guard.
class SubmitDialog : public QWidget
{
    Q_OBJECT
public:
    SubmitDialog(const QString &cancelLabel, const QString &saveLabel, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    KitButton *saveButton() const;
    OfficeDialogButtonRow *buttons() const { return m_buttons; }

    // Checks, then sends; stays open unless the service took it.
    QCoro::Task<> save();

    // The modal's body for the dialog: the guard around it, and no dismissal
    // of the modal while a request runs.
    static QWidget *guarded(SubmitDialog *dialog, QWidget *modal);

protected:
    // The scrolling content over the buttons; once, from the constructor.
    void setContent(QWidget *content);
    // False (having shown why) keeps the dialog open without a request.
    virtual bool check() = 0;
    // Sends; true once the service took it. Reports its own failures.
    virtual QCoro::Task<bool> submit() = 0;
    virtual QString snapshot() const = 0;

private:
    void follow();

    OfficeDialogButtonRow *m_buttons = nullptr;
    bool m_busy = false;
};

} // namespace velk::office
