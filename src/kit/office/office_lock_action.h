#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "platform/namespaces.h"

class QAbstractButton;

namespace velk::kit {

struct OfficeLockOptions
{
    bool light = false;
    // The user the page acts for. Only this user's PIN carries the page on;
    // anyone else who signs in lands on their own start screen instead. None:
    // the user signed in when the action is built. With nobody signed in,
    // nobody can continue the page and everyone lands on their own.
    std::optional<QString> userId;
};

// The app bar's lock: opens the PIN screen over the page and waits for a
// sign-in. Takes no space while the device has no location.
class OfficeLockAction : public QWidget
{
    Q_OBJECT
public:
    explicit OfficeLockAction(OfficeLockOptions options = {}, QWidget *parent = nullptr);

    QAbstractButton *button() const { return m_button; }
    // Locks the page now, as a press does.
    QCoro::Task<> lock();

private:
    void follow();

    OfficeLockOptions m_options;
    QAbstractButton *m_button = nullptr;
    std::optional<QString> m_locationId;
};

OfficeLockAction *officeLockAction(OfficeLockOptions options = {});

} // namespace velk::kit
