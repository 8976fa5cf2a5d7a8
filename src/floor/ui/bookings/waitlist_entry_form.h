#pragma once

#include "core/snapshot.h"
#include "floor/bookings/waitlist.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;

namespace velk::kit {
class KitButton;
}

namespace velk::floor {

// The add dialog of the walk-in queue: the guest's name (focused), phone,
// party size and a note, and "add" across the dialog while there is a name.
// Leaving it with something typed asks first.
class WaitlistEntryForm : public QWidget
{
    Q_OBJECT
public:
    explicit WaitlistEntryForm(QWidget *parent = nullptr);

    // The 420-wide dialog over `context`; the party, or nothing when left.
    static QCoro::Task<std::optional<WaitlistParty>> open(QWidget *context);

    WaitlistParty party() const;
    Snapshot snapshot() const;
    bool canAdd() const;

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *phoneEdit() const { return m_phone; }
    QLineEdit *noteEdit() const { return m_note; }
    KitButton *minusButton() const { return m_minus; }
    KitButton *plusButton() const { return m_plus; }
    QLabel *countLabel() const { return m_count; }
    KitButton *addButton() const { return m_add; }

private:
    void follow();
    void add();

    int m_guests = 2;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_note = nullptr;
    KitButton *m_minus = nullptr;
    KitButton *m_plus = nullptr;
    QLabel *m_count = nullptr;
    KitButton *m_add = nullptr;
};

} // namespace velk::floor
