/*
 * Keeps the payment rows inside an EditorList and adds the short-lived state around them: the add
 * line, one open rename and the ids whose toggle is running. An edit sends its request, then reads
 * rows() again, changes that copy and hands it back through putRows(), so changes that landed
 * during the wait are kept; move() instead rewrites the list before sending. Refused edits go out
 * through failed(). Where members are used after an edit's co_await, a QPointer is tested first,
 * because the object may be destroyed while the request runs.
 */
#include "office/payment_method_list.h"

#include "core/service/menu_setup_requests.h"
#include "office/editor_list.h"
#include "office/stock_captions.h"

#include <QPointer>

namespace velk::office {

PaymentMethodList::PaymentMethodList(ServiceClient api, RosterUser user, Texts texts, QObject *parent)
    : QObject(parent)
    , m_api(api)
{
    // Read before the user is moved into the list below; the loader keeps copies of the id and the
    // client instead of reaching through this.
    const QString userId = user.id;
    m_list = new EditorList({.user = std::move(user),
                             .permission = QString::fromLatin1(kPermission),
                             .noAccess = std::move(texts.noAccess),
                             .noConnection = std::move(texts.noConnection),
                             .load = [api, userId]() -> QCoro::Task<Json> {
                                 co_return co_await MenuSetupRequests(api).paymentMethods().list(userId);
                             }},
                            this);
    connect(m_list, &EditorList::changed, this, &PaymentMethodList::changed);
}

QString PaymentMethodList::id(const Json &row)
{
    return memberText(row, "id");
}

QString PaymentMethodList::label(const Json &row)
{
    return memberText(row, "label");
}

bool PaymentMethodList::isShown(const Json &row)
{
    // A row counts as shown unless `active` is exactly false, while isBuiltIn() below needs an
    // exact true.
    const auto it = row.find("active");
    return it == row.end() || !it->is_boolean() || it->get<bool>();
}

bool PaymentMethodList::isBuiltIn(const Json &row)
{
    const auto it = row.find("isBuiltIn");
    return it != row.end() && it->is_boolean() && it->get<bool>();
}

bool PaymentMethodList::canDelete(const Json &row)
{
    // Goes by the key, not by the label that a rename edits.
    return memberText(row, "key") != QStringLiteral("cash");
}

QList<Json> PaymentMethodList::rows() const
{
    QList<Json> out;
    if (!m_list->answer() || !m_list->answer()->is_array())
        return out;
    for (const Json &row : *m_list->answer()) {
        if (row.is_object())
            out.append(row);
    }
    return out;
}

bool PaymentMethodList::hasRows() const
{
    // True for an empty list too: it tells loaded from not yet loaded.
    return m_list->answer().has_value();
}

const std::optional<QString> &PaymentMethodList::error() const
{
    return m_list->error();
}

bool PaymentMethodList::isBusy() const
{
    return m_renaming || m_sendingNew || m_list->isBusy();
}

void PaymentMethodList::putRows(const QList<Json> &rows)
{
    Json table = Json::array();
    for (const Json &row : rows)
        table.push_back(row);
    m_list->replaceAnswer(std::move(table));
}

void PaymentMethodList::replaceRow(const Json &row)
{
    // An id found in no row changes nothing, so a row deleted during the request is not brought
    // back.
    QList<Json> shown = rows();
    for (Json &old : shown) {
        if (id(old) == id(row))
            old = row;
    }
    putRows(shown);
}

void PaymentMethodList::showError(const std::exception &error)
{
    emit failed(m_list->failureText(error));
}

QCoro::Task<> PaymentMethodList::load()
{
    co_await m_list->load();
}

QCoro::Task<> PaymentMethodList::toggleActive(QString id)
{
    std::optional<Json> row;
    for (const Json &each : rows()) {
        if (PaymentMethodList::id(each) == id)
            row = each;
    }
    if (!row || m_toggling.contains(id))
        co_return;
    QPointer self(this);
    m_toggling.insert(id);
    emit changed();
    const QString userId = m_list->user().id;
    // Fixed before the wait, from the row as displayed: a hidden row sends true.
    const bool shown = !isShown(*row);
    try {
        const Json answer =
            co_await MenuSetupRequests(m_api).editPaymentMethod(id, userId, std::nullopt, shown);
        if (!self)
            co_return;
        // Cleared before the row is replaced, so whoever reads the new row no longer finds it
        // toggling.
        m_toggling.remove(id);
        replaceRow(answer.value("method", Json::object()));
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        m_toggling.remove(id);
        emit changed();
        showError(error);
    }
}

void PaymentMethodList::openAdd()
{
    m_adding = true;
    emit changed();
}

void PaymentMethodList::setNewName(const QString &text)
{
    m_newName = text;
}

void PaymentMethodList::closeAdd()
{
    m_adding = false;
    m_newName.clear();
    emit changed();
}

QCoro::Task<> PaymentMethodList::add()
{
    const QString label = m_newName.trimmed();
    // isBusy() includes m_sendingNew, so a second call while the first is being sent adds nothing.
    if (!m_adding || label.isEmpty() || isBusy())
        co_return;
    QPointer self(this);
    const QString userId = m_list->user().id;
    m_sendingNew = true;
    emit changed();
    try {
        const Json answer = co_await MenuSetupRequests(m_api).addPaymentMethod(label, userId);
        if (!self)
            co_return;
        QList<Json> shown = rows();
        shown.append(answer.value("method", Json::object()));
        // The line is closed and the busy flag dropped before the rows change, so a redraw on the
        // new rows sees the finished state.
        m_adding = false;
        m_newName.clear();
        m_sendingNew = false;
        putRows(shown);
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        m_sendingNew = false;
        showError(error);
        emit changed();
    }
}

QCoro::Task<> PaymentMethodList::saveOpenRows()
{
    QPointer self(this);
    // What counted as changed when asked: the rename is sent after the add,
    // whatever the add's answer did meanwhile.
    const std::optional<QString> edited = m_editedId;
    const bool renamed = renameChanged();
    if (m_adding && !m_newName.trimmed().isEmpty()) {
        co_await add();
        if (!self)
            co_return;
    }
    // An emptied rename counts as changed but sends nothing: the page stays.
    if (renamed && edited && m_editedId == edited)
        co_await saveLabel();
}

bool PaymentMethodList::renameChanged() const
{
    if (!m_editedId)
        return false;
    for (const Json &row : rows()) {
        if (id(row) == *m_editedId)
            return m_renameText.trimmed() != label(row);
    }
    // The row is no longer in the list, so a rename whose row was deleted does not count as
    // unsent.
    return false;
}

Snapshot PaymentMethodList::snapshot() const
{
    const QString added = m_adding ? m_newName.trimmed() : QString();
    Snapshot rename;
    if (renameChanged())
        rename = Snapshot(m_renameText.trimmed());
    // Both places are always filled, so text typed in the add line cannot compare equal to the
    // same text typed in the rename.
    return Snapshot::list({Snapshot(added), rename});
}

void PaymentMethodList::openRename(const QString &id)
{
    // rows() returns a copy, which keeps the loop valid if a listener changes the list. An id not
    // found leaves an already open rename as it is.
    for (const Json &row : rows()) {
        if (PaymentMethodList::id(row) == id) {
            m_editedId = id;
            m_renameText = label(row);
            emit changed();
        }
    }
}

void PaymentMethodList::setRenameText(const QString &text)
{
    m_renameText = text;
}

void PaymentMethodList::closeRename()
{
    m_editedId.reset();
    m_renameText.clear();
    emit changed();
}

QCoro::Task<> PaymentMethodList::saveLabel()
{
    const QString text = m_renameText.trimmed();
    if (!m_editedId || text.isEmpty() || isBusy())
        co_return;
    QPointer self(this);
    const QString id = *m_editedId;
    const QString userId = m_list->user().id;
    m_renaming = true;
    emit changed();
    try {
        const Json answer = co_await MenuSetupRequests(m_api).editPaymentMethod(id, userId, text);
        if (!self)
            co_return;
        m_editedId.reset();
        m_renameText.clear();
        replaceRow(answer.value("method", Json::object()));
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        showError(error);
    }
    // Both outcomes meet here; until then isBusy() holds back a second save and an add.
    m_renaming = false;
    emit changed();
}

QCoro::Task<> PaymentMethodList::move(int index, int step)
{
    QList<Json> order = rows();
    const int target = index + step;
    // Moving row 0 by -1 gives target -1 and ends here with no request; so does moving the last
    // row by +1.
    if (index < 0 || index >= order.size() || target < 0 || target >= order.size())
        co_return;
    order.swapItemsAt(index, target);
    putRows(order);
    // The whole order is sent, not just the two swapped ids.
    QStringList ids;
    for (const Json &row : order)
        ids.append(id(row));
    QPointer self(this);
    const QString userId = m_list->user().id;
    try {
        co_await MenuSetupRequests(m_api).reorderPaymentMethods(ids, userId);
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        showError(error);
        // Back to the service's order; the page does not wait for it.
        m_list->load();
    }
}

QCoro::Task<> PaymentMethodList::remove(QString id)
{
    QPointer self(this);
    const QString userId = m_list->user().id;
    try {
        co_await MenuSetupRequests(m_api).paymentMethods().remove(id, userId);
        if (!self)
            co_return;
        // The row goes only after the service agrees, and from the rows as they are now, not as
        // they were at the tap.
        QList<Json> left = rows();
        left.removeIf([&id](const Json &row) { return PaymentMethodList::id(row) == id; });
        putRows(left);
    } catch (const std::exception &error) {
        if (self)
            showError(error);
    }
}

} // namespace velk::office
