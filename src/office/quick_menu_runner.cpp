/*
 * Keeps, for each quick menu, the product list last answered by the service apart from the row on
 * screen, which is that list with the unanswered taps replayed over it. A tap is queued, shown,
 * and sent by one loop per quick menu, a single request at a time. Names, order and removal are
 * sent through the base class's run instead. rowsOf renews the answered lists from an answer and
 * lays the waiting taps over its rows.
 */
#include "office/quick_menu_runner.h"

#include "core/menu/menu.h"
#include "core/service/api_rejected.h"
#include "core/service/menu_setup_requests.h"

#include <QPointer>

namespace velk::office {

QuickMenuRunner::QuickMenuRunner(Setup setup, QObject *parent)
    : WholeListRunner(std::move(setup), parent)
{}

// A missing or non-array list reads as empty, and entries that are not strings are skipped.
QStringList QuickMenuRunner::productIds(const Json &row)
{
    QStringList out;
    const auto it = row.find("productIds");
    if (it == row.end() || !it->is_array())
        return out;
    for (const Json &id : *it) {
        if (id.is_string())
            out.append(QString::fromStdString(id.get<std::string>()));
    }
    return out;
}

void QuickMenuRunner::seed(const core::Menu &menu)
{
    QList<Json> rows;
    for (const core::MenuQuickMenu &quick : menu.quickMenus) {
        Json products = Json::array();
        for (const QString &id : quick.productIds)
            products.push_back(id.toStdString());
        // A name map without any text reads as an empty name.
        rows.append(Json{{"id", quick.id.toStdString()},
                         {"name", quick.label(QStringLiteral("ru")).toStdString()},
                         {"productIds", products}});
        // Noted as answered so that a tap made before the service replies has a list to build on.
        m_answered.insert(quick.id, quick.productIds);
    }
    setRows(std::move(rows));
}

WholeListRunner::Action QuickMenuRunner::listAction() const
{
    const MenuSetupRequests api(setup().api);
    const QString userId = setup().user.id;
    return [api, userId]() -> QCoro::Task<Json> {
        // Captures live in the lambda object, not in its coroutine, so this copy keeps the
        // requests in the coroutine's own frame across the wait. It is also non-const, which the
        // capture is not.
        MenuSetupRequests requests = api;
        co_return co_await requests.quickMenus(userId);
    };
}

QList<Json> QuickMenuRunner::rowsOf(const Json &answer)
{
    QList<Json> rows = WholeListRunner::rowsOf(answer);
    // Cleared first so that a quick menu missing from the answer leaves no old list behind.
    m_answered.clear();
    for (Json &row : rows) {
        const QString id = WholeListRunner::id(row);
        const QStringList products = productIds(row);
        // Stored before the taps are laid over it; otherwise a waiting tap would pass for answered
        // and could not be taken back.
        m_answered.insert(id, products);
        // Taps not answered yet stay on screen over the new list.
        if (const auto taps = m_taps.value(id); !taps.isEmpty()) {
            Json list = Json::array();
            for (const QString &product : applied(products, taps))
                list.push_back(product.toStdString());
            row["productIds"] = list;
        }
    }
    return rows;
}

// A tap says add or remove rather than flip, so replaying it over a list that already reflects it
// changes nothing: adding B to [A, B] leaves [A, B]. An added product goes to the end.
QStringList QuickMenuRunner::applied(QStringList list, const QList<Tap> &taps)
{
    for (const Tap &tap : taps) {
        if (tap.add && !list.contains(tap.productId))
            list.append(tap.productId);
        else if (!tap.add)
            list.removeAll(tap.productId);
    }
    return list;
}

void QuickMenuRunner::showTaps(const QString &id)
{
    if (!rows())
        return;
    QList<Json> shown = *rows();
    for (Json &row : shown) {
        if (WholeListRunner::id(row) != id)
            continue;
        Json list = Json::array();
        // Starts from the answered list, not from the row, whose products may already include
        // earlier taps.
        for (const QString &product : applied(m_answered.value(id, productIds(row)), m_taps.value(id)))
            list.push_back(product.toStdString());
        row["productIds"] = list;
    }
    setRows(std::move(shown));
}

bool QuickMenuRunner::tap(const QString &id, const QString &productId)
{
    if (!rows())
        return false;
    std::optional<QStringList> shown;
    for (const Json &row : *rows()) {
        if (WholeListRunner::id(row) == id)
            shown = productIds(row);
    }
    if (!shown)
        return false;
    // Has to come before showTaps rewrites the row, or this tap would become part of the base
    // list.
    if (!m_answered.contains(id))
        m_answered.insert(id, *shown);
    // The direction comes from the list on screen, waiting taps included: with [A] shown, two
    // quick taps on B are noted as add, then remove.
    m_taps[id].append({.productId = productId, .add = !shown->contains(productId)});
    showTaps(id);
    // One sender a quick menu: a tap made while it runs waits its turn.
    return !m_sending.contains(id);
}

Json QuickMenuRunner::membership(const QString &id, const QStringList &productIds)
{
    Json products = Json::array();
    for (const QString &product : productIds)
        products.push_back(product.toStdString());
    return Json{{"id", id.toStdString()}, {"productIds", products}};
}

QCoro::Task<> QuickMenuRunner::toggleProduct(QString id, QString productId)
{
    // When a sender is already running, this task ends at once and that sender's loop picks the
    // tap up.
    if (tap(id, productId))
        co_await sendTaps(id);
}

QCoro::Task<> QuickMenuRunner::sendTaps(QString id)
{
    // The runner can be destroyed during the wait, so self is checked after it, on success and on
    // failure, before a member is touched.
    QPointer self(this);
    m_sending.insert(id);
    const MenuSetupRequests api(setup().api);
    const QString userId = setup().user.id;
    while (!m_taps.value(id).isEmpty()) {
        // From the list as the answer before left it.
        const QList<Tap> first = m_taps.value(id).mid(0, 1);
        // Only the oldest tap goes into the request. With [A, B] answered and the taps remove B,
        // add C, the first request carries [A]; if the answer leaves [A], the second carries [A,
        // C].
        const QStringList list = applied(m_answered.value(id), first);
        const Json changes = membership(id, list);
        const quint64 number = startRequest();
        try {
            MenuSetupRequests requests = api;
            const Json answer = co_await requests.updateQuickMenus(changes, userId);
            if (!self)
                co_return;
            // New taps are only appended, so the first is still the one just sent. It leaves the
            // queue before the answer is taken, so that it is not replayed over a list that
            // already accounts for it.
            m_taps[id].removeFirst();
            if (takeAnswer(number, answer))
                emit changed();
            else
                showTaps(id);
            if (setup().sync)
                setup().sync();
        } catch (const std::exception &error) {
            if (!self)
                co_return;
            // A failed tap is dropped, not retried, and the loop goes on with the next one.
            m_taps[id].removeFirst();
            // Back to the list before this tap (with the taps after it).
            showTaps(id);
            // Only a refusal carries its own text; another exception is reported as a missing
            // connection, or as offline when that text is empty.
            const auto *refused = dynamic_cast<const ApiRejected *>(&error);
            emit failed(refused ? refused->text()
                                : (setup().noConnection.isEmpty() ? setup().offline : setup().noConnection));
        }
    }
    // Nothing is awaited between the empty check and these removals, so a tap cannot slip in and
    // count on a sender that is about to end.
    m_taps.remove(id);
    m_sending.remove(id);
}

QCoro::Task<> QuickMenuRunner::saveName(std::optional<QString> id, QString name)
{
    const QString text = name.trimmed();
    if (text.isEmpty())
        co_return;
    const MenuSetupRequests api(setup().api);
    const QString userId = setup().user.id;
    // Built before the coroutine: a braced value inside one is not safe
    // with this compiler.
    Json changes = Json::object();
    // Without an id the object stays empty and unused, as the action then creates instead of
    // updating.
    if (id) {
        changes["id"] = *id;
        changes["name"] = text;
    }
    const Action action = [api, userId, id, text, changes]() -> QCoro::Task<Json> {
        MenuSetupRequests requests = api;
        if (!id)
            co_return co_await requests.createQuickMenu(text, userId);
        co_return co_await requests.updateQuickMenus(changes, userId);
    };
    co_await run(action);
}

Json QuickMenuRunner::orderChange(const QList<Json> &rows)
{
    Json ids = Json::array();
    for (const Json &row : rows)
        ids.push_back(WholeListRunner::id(row).toStdString());
    return Json{{"order", ids}};
}

QCoro::Task<> QuickMenuRunner::move(qsizetype index, int delta)
{
    if (!rows())
        co_return;
    QList<Json> order = *rows();
    const qsizetype target = index + delta;
    // Moving the first row up gives target -1 and is ignored, as is moving the last one down.
    if (index < 0 || index >= order.size() || target < 0 || target >= order.size())
        co_return;
    order.move(index, target);
    // Built before the list is moved into setRows, which may leave order empty.
    const Json changes = orderChange(order);
    setRows(std::move(order));
    const MenuSetupRequests api(setup().api);
    const QString userId = setup().user.id;
    const Action action = [api, userId, changes]() -> QCoro::Task<Json> {
        MenuSetupRequests requests = api;
        co_return co_await requests.updateQuickMenus(changes, userId);
    };
    co_await run(action);
}

// Unlike move, this leaves the rows on screen alone before the request runs.
QCoro::Task<> QuickMenuRunner::remove(QString id)
{
    const MenuSetupRequests api(setup().api);
    const QString userId = setup().user.id;
    const Action action = [api, userId, id]() -> QCoro::Task<Json> {
        MenuSetupRequests requests = api;
        co_return co_await requests.deleteQuickMenu(id, userId);
    };
    co_await run(action);
}

} // namespace velk::office
