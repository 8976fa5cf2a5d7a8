#include "office/ui/customers_screen.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "i18n/customers_l.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_table_rows.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/cached_list_load.h"
#include "office/ui/customer_dialog.h"
#include "sync/offline_store.h"

#include <QPointer>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace velk::office {

namespace {

// The member `key` of a guest's row; none when absent.
const Json *field(const Json &row, const char *key)
{
    if (!row.is_object())
        return nullptr;
    const auto it = row.find(key);
    return it == row.end() ? nullptr : &*it;
}

QString textOf(const Json &row, const char *key)
{
    const Json *value = field(row, key);
    return value && value->is_string() ? json::toText(*value) : QString();
}

double numberOf(const Json &row, const char *key)
{
    const Json *value = field(row, key);
    return value && value->is_number() ? value->get<double>() : 0;
}

// Whole units, the amount rounded half away from zero first.
QString moneyOf(const Json &row, const char *key)
{
    return core::formatMoney(qint64(std::llround(numberOf(row, key))));
}

QString menuCurrency()
{
    const auto menu = sync::OfflineStore::instance().menu();
    return menu ? menu->currency : QString();
}

} // namespace

CustomersScreen::CustomersScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficeRecordsPage({.title = customersL().title,
                         .name = QStringLiteral("customers"),
                         .addText = customersL().add,
                         .userId = user.id,
                         .load = [this] { load(); },
                         .searchHint = customersL().searchHint},
                        parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_list(new CachedListLoad(sync::OfflineStore::instance().lists(), customersL().noConnection, this))
{
    setObjectName(QStringLiteral("customersScreen"));
    connect(m_list, &CachedListLoad::changed, this, [this] {
        ++m_version;
        refresh();
    });
    refresh();
}

QString CustomersScreen::listName() const
{
    return QStringLiteral("customers.") + m_user.id;
}

bool CustomersScreen::matches(const Json &row, const QString &query)
{
    if (query.isEmpty())
        return true;
    const QString q = query.toLower();
    return textOf(row, "phone").contains(q) || textOf(row, "name").toLower().contains(q);
}

QCoro::Task<> CustomersScreen::load()
{
    co_await loadAfterSave();
}

QCoro::Task<> CustomersScreen::loadAfterSave()
{
    // The cached rows carry no currency: the menu's stands in until the
    // service names its own.
    if (m_list->rows() || sync::OfflineStore::instance().lists().cached(listName())) {
        if (const QString currency = menuCurrency(); !currency.isEmpty() && currency != m_currency) {
            m_currency = currency;
            ++m_version;
        }
    }
    auto currency = std::make_shared<std::optional<QString>>();
    const QString userId = m_user.id;
    const sync::ListCaches::Fetch fetch = [currency, userId](ServiceClient client) -> QCoro::Task<Json> {
        Json answer = co_await TableRequests(client).fetchCustomers(userId);
        if (const Json *named = field(answer, "currency"); named && named->is_string())
            *currency = json::toText(*named);
        // Moved out, not copied: the rows run to tens of thousands.
        if (const auto rows = answer.find("rows"); rows != answer.end() && rows->is_array())
            co_return std::move(*rows);
        co_return Json::array();
    };
    QPointer<CustomersScreen> self(this);
    auto loading = m_list->load(listName(), fetch, m_busy);
    co_await std::move(loading);
    if (self && *currency && **currency != self->m_currency) {
        self->m_currency = **currency;
        ++self->m_version;
        self->refresh();
    }
}

QCoro::Task<> CustomersScreen::openForm(std::optional<qsizetype> index)
{
    QString phone;
    QString name;
    if (index) {
        const auto &rows = m_list->rows();
        if (!rows || *index < 0 || *index >= rows->size())
            co_return;
        phone = textOf(rows->at(*index), "phone");
        name = textOf(rows->at(*index), "name");
    }
    QPointer<CustomersScreen> self(this);
    const auto answer = co_await CustomerDialog::open(this, phone, name);
    if (!self || !answer)
        co_return;
    setBusy(true);
    const auto menu = sync::OfflineStore::instance().menu();
    // Named before the wait: GCC 12 miscompiles a conditional's temporary
    // among a co_await's arguments.
    const QString organizationId = menu ? menu->organizationId : QString();
    bool saved = false;
    try {
        co_await m_api.createCustomer(answer->name, organizationId, answer->phone);
        saved = true;
    } catch (const std::exception &) {
        // The create request fails plainly for a refusal too: one text for all.
    }
    if (!self)
        co_return;
    if (!saved) {
        showVelkToast(self, customersL().noConnection, ToastKind::Error);
        setBusy(false);
        co_return;
    }
    showVelkToast(self, customersL().saved, ToastKind::Success);
    // A fetch under way may have been answered before the save: the reload
    // waits it out and fetches again (busy says so to loadAfterSave).
    co_await self->loadAfterSave();
    if (self)
        self->setBusy(false);
}

void CustomersScreen::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void CustomersScreen::refresh()
{
    QPointer<CustomersScreen> self(this);
    const auto &rows = m_list->rows();
    // No guests at all reads as no matches: the list itself says so.
    showRecords({.error = m_list->error(),
                 .empty = rows ? std::optional<bool>(false) : std::nullopt,
                 .busy = m_busy,
                 .onAdd = [self] {
                     if (self && !self->m_busy)
                         self->openForm(std::nullopt);
                 }});
}

void CustomersScreen::fillRows()
{
    const auto &guests = m_list->rows();
    if (!guests)
        return;
    // The rows are made once per list; a keystroke only filters them.
    if (m_builtVersion != m_version) {
        m_builtVersion = m_version;
        buildRows(*guests);
    }
    if (query().isEmpty()) {
        // Every guest shows: nothing to walk.
        rows()->setFilter({});
        listBody()->setNoMatches(guests->isEmpty());
        return;
    }
    // As matches() decides, without making a text of every guest at each
    // keystroke: the phone is searched in its bytes as the answer gave them
    // (a UTF-8 text holds another one's bytes only where it holds the text),
    // the names are lowered once a list.
    if (m_lowerNamesVersion != m_version) {
        m_lowerNamesVersion = m_version;
        m_lowerNames.assign(size_t(guests->size()), QString());
        for (qsizetype i = 0; i < guests->size(); ++i)
            m_lowerNames[size_t(i)] = textOf(guests->at(i), "name").toLower();
    }
    const QString q = query().toLower();
    const std::string bytes = q.toStdString();
    QList<int> kept;
    for (qsizetype i = 0; i < guests->size(); ++i) {
        const Json *phone = field(guests->at(i), "phone");
        if ((phone && phone->is_string() &&
             phone->get_ref<const std::string &>().find(bytes) != std::string::npos) ||
            m_lowerNames[size_t(i)].contains(q))
            kept.append(int(i));
    }
    if (kept.size() == guests->size()) {
        rows()->setFilter({});
    } else {
        auto keep = std::make_shared<std::vector<bool>>(size_t(guests->size()), false);
        for (int i : kept)
            (*keep)[size_t(i)] = true;
        rows()->setFilter([keep](int row) { return (*keep)[size_t(row)]; });
    }
    listBody()->setNoMatches(kept.isEmpty());
}

void CustomersScreen::buildRows(const QList<Json> &guests)
{
    const CustomersL &t = customersL();
    struct Texts
    {
        QString ordersLead;
        QString spentLead;
        QString currency;
        QString noOrders;
        // One colour map shared by every row: a map of its own each cost
        // two allocations a guest.
        QMap<int, QRgb> colours;
    };
    auto texts =
        std::make_shared<const Texts>(Texts{t.ordersLabel + QStringLiteral(": "),
                                            QStringLiteral(" · ") + t.spentLabel + QStringLiteral(": "),
                                            u' ' + m_currency,
                                            t.noOrders,
                                            {{1, palette::accent}}});
    // A row is made as it comes into sight, from the list as it was given
    // (shared, not copied): a later answer makes rows of its own.
    const auto make = [this, guests, texts](int i) {
        const Json &row = guests.at(i);
        const QString phone = textOf(row, "phone");
        const QString name = textOf(row, "name");
        QString stats;
        if (const Json *last = field(row, "lastOrderAt"); last && !last->is_null()) {
            const Json *orders = field(row, "totalOrders");
            stats = texts->ordersLead + (orders ? json::toText(*orders) : QStringLiteral("0")) +
                    texts->spentLead + moneyOf(row, "totalSpent") + texts->currency;
        } else {
            stats = texts->noOrders;
        }
        // The rows live in this page's own panel, so a tap on one comes
        // while the page does.
        OfficeTableRowOptions options{.colors = texts->colours,
                                      .onTap =
                                          [this, i] {
                                              if (!m_busy)
                                                  openForm(i);
                                          },
                                      .strong = true,
                                      .sub = name.isEmpty() ? stats : phone + u'\n' + stats};
        QList<OfficeCell> cells;
        cells.reserve(2);
        cells.append({name.isEmpty() ? phone : name, 3, Qt::AlignLeading});
        if (const qint64 bonus = qint64(std::llround(numberOf(row, "bonusBalance"))); bonus > 0)
            cells.append(
                {core::formatMoney(bonus) + texts->currency, 1, Qt::AlignTrailing | Qt::AlignVCenter});
        return officeTableRow(std::move(cells), std::move(options));
    };
    this->rows()->setRows(int(guests.size()), make);
}

} // namespace velk::office
