// The audit log as the service keeps it: made from what the stand-in holds
// (the receipts' discounts, cancellations, deleted items, refunds and
// returns, the shifts with their cash operations and acceptance) and the
// changes it noted (staff, positions, payroll), each with a Russian label,
// who, when, whether it is alarming and its detail.
#include "audit_trail.h"

#include "pos_state.h"
#include "report_receipts.h"
#include "resource_store.h"
#include "routes.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <vector>

namespace standin {

namespace {

constexpr int kAuditPageSize = 50;

// The time is kept as a number beside the row, so filtering and sorting needn't parse the row's
// "at" text.
struct AuditEntry
{
    qint64 atMs = 0;
    Json row;
};

QString auditIso(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

// Zero stands for "no readable time". For a shift it means the event hasn't happened; a cash
// operation or noted event keeps its row and sorts as 1970.
qint64 auditMs(const Json &object, const char *key)
{
    const QDateTime at = QDateTime::fromString(textOf(object, key), Qt::ISODateWithMs);
    return at.isValid() ? at.toMSecsSinceEpoch() : 0;
}

QString auditNameOf(const StandIn &service, const QString &userId)
{
    const Json *member = service.staffById(userId);
    return member ? textOf(*member, "name") : userId;
}

// The shape shared by rows made from state and rows noted by recordAudit, so both kinds look alike
// to the reader of the log.
Json auditRow(const char *action, const QString &label, const QString &by, qint64 atMs, bool alarming,
              Json detail)
{
    return Json{{"action", action},          {"actionLabel", str(label)}, {"by", str(by)},
                {"at", str(auditIso(atMs))}, {"alarming", alarming},      {"detail", std::move(detail)}};
}

// Gathers the location's rows grouped by source, not by time; the route sorts them afterwards.
// Everything is built anew on each request.
std::vector<AuditEntry> auditEntriesOf(const StandIn &service, const QString &location)
{
    std::vector<AuditEntry> out;
    // reportReceipts() can't be called on a const service, hence the cast.
    const ReportReceipts &receipts = const_cast<StandIn &>(service).reportReceipts();
    for (const ReportReceipt &r : receipts.receipts()) {
        if (r.locationId != location || r.discount <= 0)
            continue;
        // Without a subtotal the price before the discount is rebuilt: total 800 plus discount 200
        // makes 1000, so the discount is 20 percent. That is also the limit from which a row is
        // alarming. The rounding comes first, so 19.5 percent already counts as 20.
        const qint64 before = r.subtotal > 0 ? r.subtotal : r.total + r.discount;
        const qint64 percent =
            before > 0 ? qint64(std::llround(100.0 * double(r.discount) / double(before))) : 0;
        Json detail{{"discount", r.discount}, {"percent", percent}};
        if (r.number)
            detail["number"] = r.number;
        out.push_back({r.closedAtMs, auditRow("discount", QStringLiteral("Скидка"), r.staffName, r.closedAtMs,
                                              percent >= 20, detail)});
    }
    for (const ReportLoss &loss : receipts.losses()) {
        if (loss.locationId != location)
            continue;
        Json detail = Json::object();
        if (loss.amount)
            detail["amount"] = *loss.amount;
        if (loss.number)
            detail["number"] = *loss.number;
        if (loss.reason && !loss.reason->isEmpty())
            detail["reason"] = str(*loss.reason);
        // Cancellations and refunds are alarming in every case, a deletion only when the kitchen
        // already had the item. A refund tied to a receipt number is "refund", one without is
        // "return".
        switch (loss.kind) {
        case ReportLoss::Kind::Cancellation:
            out.push_back({loss.atMs, auditRow("order.cancel", QStringLiteral("Отмена заказа"), loss.by,
                                               loss.atMs, true, detail)});
            break;
        case ReportLoss::Kind::Deletion:
            detail["quantity"] = loss.quantity;
            out.push_back(
                {loss.atMs, auditRow("order.line.delete",
                                     loss.afterKitchen ? QStringLiteral("Удаление позиции после кухни")
                                                       : QStringLiteral("Удаление позиции"),
                                     loss.by, loss.atMs, loss.afterKitchen, detail)});
            break;
        case ReportLoss::Kind::Refund:
            out.push_back({loss.atMs, auditRow(loss.number ? "refund" : "return",
                                               loss.number ? QStringLiteral("Возврат")
                                                           : QStringLiteral("Возврат без чека"),
                                               loss.by, loss.atMs, true, detail)});
            break;
        }
    }
    for (const Json &shift : service.state().value("shifts", Json::array())) {
        if (textOf(shift, "locationId") != location)
            continue;
        // One shift can give a row each for opening, closing and acceptance. A zero time skips the
        // row, so an open shift shows only its opening.
        if (const qint64 opened = auditMs(shift, "openedAt")) {
            out.push_back({opened, auditRow("shift.open", QStringLiteral("Открытие смены"),
                                            auditNameOf(service, textOf(shift, "openedById")), opened, false,
                                            Json{{"amount", shift.value("openingCash", Json())}})});
        }
        if (const qint64 closed = auditMs(shift, "closedAt")) {
            out.push_back({closed, auditRow("shift.close", QStringLiteral("Закрытие смены"),
                                            auditNameOf(service, textOf(shift, "closedById")), closed, false,
                                            Json{{"amount", shift.value("countedCash", Json())}})});
        }
        if (const qint64 accepted = auditMs(shift, "acceptedAt")) {
            out.push_back({accepted, auditRow("shift.accept", QStringLiteral("Приём смены"),
                                              auditNameOf(service, textOf(shift, "acceptedById")), accepted,
                                              false, Json::object())});
        }
        for (const Json &op : shift.value("cashOps", Json::array())) {
            const QString type = textOf(op, "type");
            // The same rule as in the accountant's cash sheet: "deposit" and "in" are money put
            // in, everything else is money taken out.
            const bool in = type == u"deposit" || type == u"in";
            Json detail{{"amount", op.value("amount", Json())}};
            // Tested first because op is const, and reading a missing key with [] on const JSON is
            // undefined.
            if (!textOf(op, "comment").isEmpty())
                detail["reason"] = op["comment"];
            const qint64 at = auditMs(op, "at");
            out.push_back(
                {at, auditRow(in ? "cash.in" : "cash.out",
                              in ? QStringLiteral("Внесение в кассу") : QStringLiteral("Изъятие из кассы"),
                              auditNameOf(service, textOf(op, "userId")), at, false, detail)});
        }
    }
    for (const Json &event : service.state().value("auditEvents", Json::array())) {
        if (textOf(event, "locationId") != location)
            continue;
        // Works on a copy, since the location id is needed in the stored event for the next
        // request's filter but isn't part of the answer.
        Json shown = event;
        shown.erase("locationId");
        out.push_back({auditMs(event, "at"), shown});
    }
    return out;
}

} // namespace

// The user's name is resolved now and stored, so a later rename leaves the noted row as it was.
// Shift rows differ: they look the name up on each request. Noted changes aren't alarming.
void recordAudit(StandIn &service, const QString &locationId, const char *action, const QString &label,
                 const QString &userId, const Json &detail)
{
    // The [] creates the key as null on first use, which the next test turns into an array.
    Json &events = service.state()["auditEvents"];
    if (!events.is_array())
        events = Json::array();
    Json event =
        auditRow(action, label, auditNameOf(service, userId),
                 QDateTime::fromString(pos::nowIso(), Qt::ISODateWithMs).toMSecsSinceEpoch(), false, detail);
    // Added on top of the usual row, because auditEntriesOf selects events by it.
    event["locationId"] = str(locationId);
    events.push_back(std::move(event));
}

void installAuditLog(StandIn &service)
{
    service.route("GET", QStringLiteral("/api/pos/{loc}/audit-log"), [&service](Request &request) {
        if (auto no = denied(service, request, QStringLiteral("reports.view")))
            return *no;
        std::optional<qint64> from;
        std::optional<qint64> to;
        // The period applies only when both ends are given; with just one of them the whole log is
        // shown.
        if (request.query.hasQueryItem(QStringLiteral("from")) &&
            request.query.hasQueryItem(QStringLiteral("to"))) {
            const QDateTime a =
                QDateTime::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODateWithMs);
            const QDateTime b =
                QDateTime::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODateWithMs);
            if (!a.isValid() || !b.isValid())
                return Reply::message(400, QStringLiteral("Неверный период"));
            from = a.toMSecsSinceEpoch();
            to = b.toMSecsSinceEpoch();
        }
        bool pageOk = false;
        const int asked = request.queryValue(QStringLiteral("page")).toInt(&pageOk);
        std::vector<AuditEntry> entries = auditEntriesOf(service, locationOf(request));
        // The start is included and the end is not, so neighbouring periods never show the same
        // entry twice. The two bounds are set together, so testing from covers to as well.
        std::erase_if(entries,
                      [&](const AuditEntry &e) { return from && (e.atMs < *from || e.atMs >= *to); });
        // Newest first. The stable sort keeps entries of the same moment in the order they were
        // gathered, so they don't move between pages from one request to the next.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const AuditEntry &a, const AuditEntry &b) { return a.atMs > b.atMs; });
        // Rounds up: 101 entries give (101 + 49) / 50 = 3 pages. An empty log still has one page,
        // which std::clamp needs, as its upper limit mustn't be below the lower.
        const int pages = std::max(1, int((entries.size() + kAuditPageSize - 1) / kAuditPageSize));
        // A page out of range is moved to the nearest one, and text that isn't a number gives the
        // first.
        const int page = pageOk ? std::clamp(asked, 1, pages) : 1;
        Json rows = Json::array();
        // Page 2 covers indexes 50 to 99, or fewer when the entries run out.
        for (size_t i = size_t(page - 1) * kAuditPageSize;
             i < entries.size() && i < size_t(page) * kAuditPageSize; ++i)
            rows.push_back(entries[i].row);
        return Reply::json(Json{{"rows", rows}, {"page", page}, {"pages", pages}});
    });
}

} // namespace standin
