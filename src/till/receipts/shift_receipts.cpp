/*
 * Decides which shift's receipts are on screen and whether a running load may still change them.
 * beginLoad hands out a ticket with a fresh load number; showCached and finishLoad act only while
 * that number is the latest. choose and back raise it too, so moving to another shift orphans
 * whatever is running. Rows arrive in service order and are stored reversed.
 */
#include "till/receipts/shift_receipts.h"

#include "core/numbers/format.h"
#include "core/service/api_rejected.h"
#include "i18n/tools_l.h"
#include "sync/lenient_json.h"

#include <QDateTime>

#include <algorithm>

namespace velk::till {

namespace {

QList<Json> newestFirst(QList<Json> rows)
{
    std::reverse(rows.begin(), rows.end());
    return rows;
}

} // namespace

std::optional<QString> ShiftReceipts::shownShift(const std::optional<QString> &openShift) const
{
    return m_chosen ? m_chosen : openShift;
}

std::optional<ShiftReceipts::Ticket> ShiftReceipts::beginLoad(const std::optional<QString> &openShift)
{
    ++m_load; // whatever runs still belongs to the state before
    const std::optional<QString> shift = shownShift(openShift);
    // An empty id counts as no shift. Rows already loaded are left in place; only the failure
    // changes.
    if (!shift || shift->isEmpty()) {
        m_failure = Failure::NoShift;
        return std::nullopt;
    }
    return Ticket{*shift, m_load};
}

void ShiftReceipts::showCached(const Ticket &ticket, const std::optional<QList<Json>> &cached)
{
    if (!current(ticket))
        return;
    // Cleared even when nothing is cached. finishLoad does not clear an earlier failure itself, so
    // it relies on this call having come first.
    m_failure = Failure::None;
    if (cached)
        m_rows = newestFirst(*cached);
}

void ShiftReceipts::finishLoad(const Ticket &ticket, const std::optional<QList<Json>> &cached,
                               std::exception_ptr failure)
{
    if (!current(ticket))
        return;
    // A cached list wins over the failure: with rows to show, a failed refresh is dropped without
    // a message.
    if (cached) {
        m_rows = newestFirst(*cached);
        return;
    }
    if (!failure)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiRejected &refusal) {
        m_failure = Failure::Refused;
        m_refusal = refusal.text();
    } catch (...) {
        m_failure = Failure::Offline;
    }
}

void ShiftReceipts::showRows(const QString &shiftId, const std::optional<QString> &openShift,
                             const QList<Json> &serviceOrder)
{
    // Matched by shift id and not by ticket, so the change lands even while a load of the same
    // shift is running.
    if (shownShift(openShift) != shiftId)
        return;
    m_rows = newestFirst(serviceOrder);
}

void ShiftReceipts::choose(const QString &shiftId)
{
    m_chosen = shiftId;
    // No value, rather than an empty list, keeps "not loaded yet" apart from "no receipts".
    m_rows.reset();
    m_failure = Failure::None;
    ++m_load;
}

bool ShiftReceipts::back()
{
    if (!m_chosen)
        return true;
    m_chosen.reset();
    m_rows.reset();
    m_failure = Failure::None;
    ++m_load;
    return false;
}

QString ShiftReceipts::failureText(const ToolsL &t) const
{
    switch (m_failure) {
    case Failure::None:
        return {};
    case Failure::NoShift:
        return t.noShift;
    case Failure::Offline:
        return t.receiptsOffline;
    case Failure::Refused:
        return m_refusal;
    }
    return {};
}

QString ShiftReceipts::emptyText(const ToolsL &t) const
{
    return m_chosen ? t.noReceipts : t.noReceiptsYet;
}

std::optional<QString> ShiftReceipts::rowTime(const Json &row)
{
    const std::optional<QString> text = lenient::text(row, "createdAt");
    if (!text)
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!at.isValid())
        return std::nullopt;
    return at.toLocalTime().toString(QStringLiteral("HH:mm"));
}

QString ShiftReceipts::shiftPeriod(const Json &shift)
{
    // A missing time and an unreadable one both come out as an invalid QDateTime, so one isValid
    // check covers both.
    const auto local = [&shift](const char *key) -> QDateTime {
        const std::optional<QString> text = lenient::text(shift, key);
        return text ? QDateTime::fromString(*text, Qt::ISODateWithMs).toLocalTime() : QDateTime();
    };
    const QDateTime opened = local("openedAt");
    if (!opened.isValid())
        return {};
    const QDateTime closed = local("closedAt");
    if (!closed.isValid())
        return fmtDateTime(opened);
    return fmtDateTime(opened) + QStringLiteral(" – ") + fmtDateTime(closed);
}

bool ShiftReceipts::isOpenShift(const Json &shift)
{
    return !lenient::text(shift, "closedAt");
}

QList<Json> ShiftReceipts::lowered(QList<Json> rows, const QString &orderId, qint64 amount)
{
    for (Json &row : rows) {
        if (!lenient::textIs(row, "id", orderId.toStdString()))
            continue;
        const qint64 left = lenient::money(row, "total");
        // Subtracted in 128 bits because a 64-bit difference could overflow at the extremes. A
        // total of 5000 lowered by 1200 becomes 3800.
        row["total"] = saturatedMinor(__int128(left) - amount);
    }
    return rows;
}

} // namespace velk::till
