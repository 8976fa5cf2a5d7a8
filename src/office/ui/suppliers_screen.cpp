/*
 * Keeps the supplier list as the service returned it and shows it through the base page. load()
 * fetches the list, refresh() hands the current error, emptiness and busy state to the page, and
 * fillRows() turns the records into table rows. openForm() takes a result from the dialog, sends
 * the one matching request and then reloads, so the list is not patched locally. Both coroutines
 * hold a QPointer to the screen and stop after a wait if it has been destroyed.
 */
#include "office/ui/suppliers_screen.h"

#include "core/office_widget_rules.h"
#include "core/service/api_rejected.h"
#include "i18n/suppliers_l.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_table_rows.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/stock_captions.h"
#include "office/ui/supplier_dialog.h"

#include <QPointer>

namespace velk::office {

namespace {

QString textOf(const Json &row, const char *key)
{
    return row.is_object() && row.contains(key) ? jsonText(row[key]) : QString();
}

} // namespace

SuppliersScreen::SuppliersScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : OfficeRecordsPage({.title = title,
                         .name = QStringLiteral("suppliers"),
                         .emptyText = suppliersL().empty,
                         .addText = suppliersL().add,
                         .userId = user.id,
                         .load = [this] { load(); }},
                        parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{
    setObjectName(QStringLiteral("suppliersScreen"));
    refresh();
}

QCoro::Task<> SuppliersScreen::load()
{
    // Without the permission no request is made, and refresh() recognises this exact text to
    // withhold the retry.
    if (!m_user.has(QString::fromLatin1(kPermission))) {
        m_errorText = suppliersL().noAccess;
        refresh();
        co_return;
    }
    // Numbers this request. If load 1 is still waiting when load 2 starts, the counter stands at
    // 2, so answer 1 is dropped below and leaves busy for load 2 to clear.
    const quint64 generation = ++m_generation;
    setBusy(true);
    m_errorText.reset();
    refresh();
    QPointer<SuppliersScreen> self(this);
    std::optional<QString> failure;
    Json answer;
    try {
        answer = co_await m_api.suppliers().list(m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = suppliersL().noConnection;
    }
    if (!self || generation != m_generation)
        co_return;
    // A failure keeps the suppliers loaded earlier. An answer that is not an array is taken as an
    // empty list.
    if (failure)
        m_errorText = failure;
    else
        m_suppliers = answer.is_array() ? answer : Json::array();
    setBusy(false);
    refresh();
}

QCoro::Task<> SuppliersScreen::openForm(std::optional<qsizetype> index)
{
    // The record is copied before the dialog opens, because a reload meanwhile could put another
    // supplier at this index. An index outside the list leaves it empty and opens the form for a
    // new supplier.
    std::optional<Json> supplier;
    if (index && m_suppliers && *index >= 0 && *index < qsizetype(m_suppliers->size()))
        supplier = (*m_suppliers)[size_t(*index)];
    QPointer<SuppliersScreen> self(this);
    const auto answer = co_await SupplierDialog::open(this, supplier);
    if (!self || !answer)
        co_return;
    const SuppliersL &t = suppliersL();
    setBusy(true);
    std::optional<QString> failure;
    try {
        if (answer->remove) {
            // The inner try words refusals of a delete: "in_use" gets its own message, an empty
            // error the general one, and other text is shown as it came. Other exceptions pass on
            // to the outer handlers.
            try {
                // The supplier is present here, as the dialog offers delete only for an existing
                // record.
                co_await m_api.suppliers().remove(textOf(*supplier, "id"), m_user.id);
            } catch (const ApiRejected &refused) {
                const QString text = refused.error().value_or(QString());
                failure = text == u"in_use" ? t.inUse : text.isEmpty() ? t.saveFailed : text;
            }
        } else {
            Json fields{{"name", answer->name.toStdString()},
                        {"phone", answer->phone.toStdString()},
                        {"note", answer->note.toStdString()}};
            if (supplier)
                co_await m_api.updateSupplier(textOf(*supplier, "id"), fields, m_user.id);
            else
                co_await m_api.suppliers().create(fields, m_user.id);
        }
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = t.noConnection;
    }
    if (!self)
        co_return;
    // Nothing is reloaded after a failure: the list stays as it was and busy is cleared here. On
    // success busy stays set until load() ends.
    if (failure) {
        showVelkToast(self, *failure, ToastKind::Error);
        setBusy(false);
        co_return;
    }
    co_await self->load();
}

void SuppliersScreen::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

// Emptiness has three states: unset until a list has arrived, then true or false. This lets the
// page tell "not loaded yet" from "no suppliers".
void SuppliersScreen::refresh()
{
    QPointer<SuppliersScreen> self(this);
    showRecords({.error = m_errorText,
                 .retry = m_errorText != suppliersL().noAccess,
                 .empty = m_suppliers ? std::optional<bool>(m_suppliers->empty()) : std::nullopt,
                 .busy = m_busy,
                 .onAdd = [self] {
                     if (self)
                         self->openForm(std::nullopt);
                 }});
}

void SuppliersScreen::fillRows()
{
    if (!m_suppliers)
        return;
    QList<OfficeTableRow> rows;
    QList<int> kept;
    QPointer<SuppliersScreen> self(this);
    // Every supplier gets a row, matching or not, so a row number equals its index in m_suppliers
    // and onTap can pass i to openForm().
    for (qsizetype i = 0; i < qsizetype(m_suppliers->size()); ++i) {
        const Json &row = (*m_suppliers)[size_t(i)];
        const QString name = textOf(row, "name");
        const QString phone = textOf(row, "phone");
        const QString note = textOf(row, "note");
        OfficeTableRowOptions options{.colors = {{1, palette::officeSecondary}},
                                      .onTap =
                                          [self, i] {
                                              // Taps are ignored while a request runs, so a second
                                              // form cannot be opened from a row in that time.
                                              if (self && !self->m_busy)
                                                  self->openForm(i);
                                          },
                                      .strong = true};
        if (!note.isEmpty())
            options.sub = note;
        QList<OfficeCell> cells{{name, 3, Qt::AlignLeading}};
        cells.append({phone, 2, Qt::AlignTrailing | Qt::AlignVCenter});
        rows.append(officeTableRow(cells, options));
        if (officeSearchMatch(query(), {name, phone, note}))
            kept.append(int(i));
    }
    this->rows()->setRows(rows);
    // With three suppliers and a query that fits the first and last, kept is {0, 2} and the filter
    // hides row 1. When all match, no filter is needed.
    if (kept.size() != rows.size())
        this->rows()->setFilter([kept](int row) { return kept.contains(row); });
    listBody()->setNoMatches(kept.isEmpty());
}

} // namespace velk::office
