#pragma once

#include "core/json.h"
#include "core/menu/menu_product.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "core/snapshot.h"
#include "platform/namespaces.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::sync {
class OfflineStore;
}

namespace velk::till {

// One product taken back: how many, at what price per unit (minor units), and
// the texts its two fields show. The quantity text is what was typed, or the
// quantity written out when the quantity was set by a button.
struct ReturnLine
{
    int key = 0; // stays with the line while others come and go
    MenuProduct product;
    double qty = 1;
    qint64 price = 0;
    QString qtyText;
    QString priceText;

    qint64 total() const;
};

// What a return sent to the service came to.
struct ReturnSent
{
    enum class Outcome { Done, Refused, NoAnswer };
    Outcome outcome = Outcome::NoAnswer;
    // Refused: the service's text.
    QString error;
    // Done with a printer configured whose slip did not print.
    std::optional<QString> printerError;
    // Done and the slip went to the printer.
    bool printed = false;
};

// A return of goods without a sales receipt as the cashier puts it together:
// the lines, how the money goes back, the reason and the stock switch, and
// the identity of the body sent, so that a retry after a lost answer is taken
// once by the service.
class ReturnDraft : public QObject
{
    Q_OBJECT
public:
    // The store gives the menu (the default method, the slip's language and
    // layout) and the open shift (the cashier on the slip).
    explicit ReturnDraft(OfflineStore &store, QObject *parent = nullptr);

    const QList<ReturnLine> &lines() const { return m_lines; }
    // The line's place in lines(), or -1.
    qsizetype indexOf(int key) const;

    // The same product again adds one to its line; a new line starts at
    // `price`, what the till asks for the product now.
    void add(const MenuProduct &product, qint64 price);
    // Sets the quantity and writes it into the field. A quantity that is not
    // above 0, or whose line amount would not fit the 64-bit count, changes
    // nothing.
    void setQty(int key, double qty);
    void increment(int key);
    // Only above 1.
    void decrement(int key);
    static bool canDecrement(const ReturnLine &line) { return line.qty > 1; }
    // The typed text stays as typed; a number above 0 ("," read as ".")
    // becomes the quantity, anything else leaves the quantity as it was.
    void typeQty(int key, const QString &text);
    // Whole units: every character but the digits is dropped.
    void typePrice(int key, const QString &text);
    void remove(int key);

    // A whole number as an integer, else rounded to thousandths without
    // trailing zeros, "." as the separator.
    static QString qtyText(double qty);

    // The sum of the lines; never past the 64-bit count.
    qint64 total() const;

    // The payment method key; until one is picked, the default method of the
    // current menu.
    QString method() const;
    void setMethod(const QString &key);
    bool restock() const { return m_restock; }
    void setRestock(bool restock);
    const QString &reason() const { return m_reason; }
    void setReason(const QString &reason);

    bool busy() const { return m_busy; }
    bool canSubmit() const { return !m_busy && !m_lines.isEmpty() && total() > 0; }

    // The body without its clientUuid, keys in the service's order.
    Json body(const QString &userId, const QString &shiftId) const;
    // The body as sent: an unchanged body keeps the clientUuid of the
    // attempt before it, a changed one gets a new one.
    Json identifiedBody(const QString &userId, const QString &shiftId);
    const std::optional<QString> &clientUuid() const { return m_clientUuid; }

    // The unsaved-changes guard's view of the draft.
    Snapshot snapshot() const;

    // Sends the return for the shift and, once the service took it, prints
    // the return slip when a receipt printer is configured. Busy from the
    // moment it is sent; stays busy after success (the screen closes).
    QCoro::Task<ReturnSent> send(ServiceClient api, RosterUser user, QString shiftId);

Q_SIGNALS:
    // Lines, quantities, prices, method, reason, restock or busy changed.
    void changed();

private:
    ReturnLine *find(int key);
    void setBusy(bool busy);

    OfflineStore &m_store;
    QList<ReturnLine> m_lines;
    int m_nextKey = 1;
    std::optional<QString> m_method;
    bool m_restock = false;
    QString m_reason;
    bool m_busy = false;
    std::optional<QString> m_clientUuid;
    std::optional<QByteArray> m_lastBody;
};

} // namespace velk::till
