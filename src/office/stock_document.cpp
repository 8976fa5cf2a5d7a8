/*
 * Collects stock movement lines and posts them one at a time, removing each once the service has
 * taken it. While m_posting is set, the type cannot change, lines cannot be removed and a second
 * posting does not start, but lines can still be added. Screens end a posting early with stop()
 * and wait for its end with whenSettled().
 */
#include "office/stock_document.h"

#include "core/service/api_rejected.h"
#include "i18n/stock_levels_l.h"
#include "i18n/string_table.h"

#include <QVariant>

#include <utility>

namespace velk::office {

QString StockDocument::Outcome::message(const i18n::StockLevelsL &texts) const
{
    if (!failure)
        return fmt(texts.posted, {{QStringLiteral("n"), figuresInSentence(QString::number(posted))}});
    // Once some lines were taken, the partial count replaces the refusal's text.
    if (posted > 0)
        return fmt(texts.partlyPosted,
                   {{QStringLiteral("done"), figuresInSentence(QString::number(posted))},
                    {QStringLiteral("total"), figuresInSentence(QString::number(total))}});
    return failure->value_or(texts.offlineError);
}

bool StockDocument::setType(const QString &type)
{
    if (!canChangeType() || !kTypes.contains(type))
        return false;
    m_type = type;
    return true;
}

void StockDocument::add(Line line)
{
    // Cost and best-before day belong to a supply only. Checking here is enough, because the type
    // is fixed once a line exists.
    if (m_type != u"supply") {
        line.costPerUnit.reset();
        line.expiresAt.reset();
    }
    m_lines.append(std::move(line));
}

void StockDocument::remove(qsizetype index)
{
    // Removal is refused during a posting because the first line may be in flight, and post()
    // later removes whatever stands first.
    if (!m_posting && index >= 0 && index < m_lines.size())
        m_lines.removeAt(index);
}

void StockDocument::whenSettled(std::function<void()> settled)
{
    if (m_posting)
        m_settled.append(std::move(settled));
    else
        settled();
}

Snapshot StockDocument::snapshot() const
{
    // Names and units are left out, so they do not affect a comparison. A missing cost is an empty
    // snapshot, distinct from a cost of 0.
    Snapshot lines = Snapshot::List{};
    for (const Line &line : m_lines) {
        lines.append(
            Snapshot::list({line.productId, line.quantity.toString(),
                            line.costPerUnit ? Snapshot(*line.costPerUnit) : Snapshot(),
                            line.expiresAt ? Snapshot::other(QVariant(*line.expiresAt)) : Snapshot()}));
    }
    return Snapshot::list({m_type, lines});
}

// The shared pointer is held by value, so the document outlives the screen that started the
// posting.
QCoro::Task<StockDocument::Outcome> StockDocument::post(std::shared_ptr<StockDocument> document,
                                                        StockRequests api, QString userId,
                                                        std::function<void()> taken)
{
    Outcome outcome;
    if (!document->canPost())
        co_return outcome;
    // Set before the first await, so a second call made meanwhile returns an empty outcome and
    // sends nothing.
    document->m_posting = true;
    // Taken before the loop, which shrinks the list.
    outcome.total = int(document->m_lines.size());
    while (!document->m_lines.isEmpty()) {
        if (document->m_stopped) {
            outcome.stopped = true;
            break;
        }
        // A copy, since add() may change the list during the await.
        const Line line = document->m_lines.first();
        std::optional<std::optional<QString>> failure;
        try {
            co_await api.postStockMovement(line.productId, line.quantity, document->m_type, userId,
                                           line.costPerUnit, line.expiresAt);
        } catch (const ApiRejected &refused) {
            failure = std::optional<QString>(refused.text());
        } catch (const std::exception &) {
            // The outer optional says that the line failed, the empty inner one that there is no
            // service text to show.
            failure = std::optional<QString>();
        }
        if (failure) {
            // The failed line stays first: if the second of three is refused, posted is 1, total
            // is 3 and two lines remain.
            outcome.failure = failure;
            break;
        }
        document->m_lines.removeFirst();
        ++outcome.posted;
        ++document->m_taken;
        // After stop() the line in flight is still counted, but the caller is no longer told.
        if (taken && !document->m_stopped)
            taken();
    }
    // Cleared before the callbacks run, so they see a finished posting and a whenSettled() call
    // from one of them runs at once. The exchange empties the list, so each callback runs once.
    document->m_posting = false;
    const QList<std::function<void()>> settled = std::exchange(document->m_settled, {});
    for (const std::function<void()> &callback : settled)
        callback();
    co_return outcome;
}

} // namespace velk::office
