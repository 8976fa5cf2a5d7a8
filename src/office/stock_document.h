#pragma once

#include "core/numbers/decimal.h"
#include "core/service/stock_requests.h"
#include "core/snapshot.h"
#include "platform/namespaces.h"

#include <QDate>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace velk::i18n {
struct StockLevelsL;
} // namespace velk::i18n

namespace velk::office {

// A multi-line supply, write-off or balance correction, kept on the device
// until it is posted: one movement per line, in order, each awaited before
// the next. A line leaves the document the moment the service takes it, so
// a posting stopped by a refusal leaves exactly what is still to be posted.
class StockDocument
{
public:
    struct Line
    {
        QString productId;
        QString name;
        QString unit;
        Decimal quantity;
        std::optional<qint64> costPerUnit; // a supply's, in minor units
        std::optional<QDate> expiresAt;    // a supply's best-before day
    };

    // How a posting ended.
    struct Outcome
    {
        int posted = 0;
        int total = 0;
        // The refusal's text, or none for a failure without one; unset when
        // every line was taken or the posting was stopped.
        std::optional<std::optional<QString>> failure;
        bool stopped = false;

        bool complete() const { return !failure && !stopped && posted == total; }
        // The toast after the posting: the count posted, the partial count,
        // or the refusal (`noConnection` without a service text).
        QString message(const i18n::StockLevelsL &texts) const;
    };

    static inline const QStringList kTypes{QStringLiteral("supply"), QStringLiteral("writeoff"),
                                           QStringLiteral("inventory_adjust")};

    const QString &type() const { return m_type; }
    const QList<Line> &lines() const { return m_lines; }
    bool isPosting() const { return m_posting; }
    // The type is fixed while a line exists or a posting runs.
    bool canChangeType() const { return m_lines.isEmpty() && !m_posting; }
    bool canPost() const { return !m_lines.isEmpty() && !m_posting; }
    // Lines the service took over every posting: the levels behind changed.
    int taken() const { return m_taken; }

    // False when the type cannot change now.
    bool setType(const QString &type);
    void add(Line line);
    void remove(qsizetype index);
    // The type and every line's product, quantity, cost and day.
    Snapshot snapshot() const;

    // Sends the lines one by one; `taken` runs after each line left the
    // document. Ends at the first failure, or before the next line once
    // stop() was called (the line in flight still ends).
    static QCoro::Task<Outcome> post(std::shared_ptr<StockDocument> document, StockRequests api,
                                     QString userId, std::function<void()> taken);
    void stop() { m_stopped = true; }
    // Runs `settled` once the posting under way has ended (at once when none runs).
    void whenSettled(std::function<void()> settled);

private:
    QString m_type = QStringLiteral("writeoff");
    QList<Line> m_lines;
    bool m_posting = false;
    bool m_stopped = false;
    int m_taken = 0;
    QList<std::function<void()>> m_settled;
};

} // namespace velk::office
