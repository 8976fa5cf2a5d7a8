/*
 * Loads a menu and the ids assigned to a location, lets products be ticked singly or by category,
 * and saves the whole selection. The view works with indices: visibleIn() gives positions in the
 * product list, which selectedIn(), tickedIn() and setCategory() look up again. Two hashes hold
 * the state, the current selection and the baseline, and their difference decides whether a save
 * is sent. Both are refilled by reset() after a load and after a save, so the service's answer
 * becomes the new starting point.
 */
#include "office/assortment_editor.h"

#include "core/json.h"
#include "core/service/api_rejected.h"
#include "core/service/menu_setup_requests.h"

#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

namespace velk::office {

AssortmentEditor::AssortmentEditor(Setup setup, QObject *parent)
    : QObject(parent)
    , m_setup(std::move(setup))
{}

QCoro::Task<> AssortmentEditor::load()
{
    if (!m_setup.user.has(QString::fromLatin1(kPermission))) {
        m_errorKind = ErrorKind::NoAccess;
        emit changed();
        co_return;
    }
    QPointer self(this);
    // Each load takes the next number. If a second one starts during the await, the first finds
    // m_loads changed and drops its answer or error, so only the latest load reports.
    const quint64 number = ++m_loads;
    m_errorText.reset();
    m_errorKind.reset();
    emit changed();
    MenuSetupRequests api(m_setup.api);
    const QString userId = m_setup.user.id;
    try {
        const AssortmentResult answer = co_await api.assortment(userId);
        // Read whole before anything is taken: a product that cannot be read
        // fails the load.
        QList<Category> categories;
        for (const Json &row : answer.categories)
            categories.append({json::req<QString>(row, "id"), json::req<QString>(row, "name")});
        QList<Product> products;
        for (const Json &row : answer.products) {
            Product product{.id = json::req<QString>(row, "id"),
                            .categoryId = json::req<QString>(row, "categoryId"),
                            .name = json::req<QString>(row, "name"),
                            .active = row.value("isActive", Json()) != Json(false)};
            product.folded = product.name.toLower();
            products.append(std::move(product));
        }
        // self must be tested first, since m_loads is a member of an object that may be gone.
        if (!self || number != m_loads)
            co_return;
        // Maps a category id to its position; for a repeated id the last position wins.
        QHash<QString, int> places;
        for (int i = 0; i < categories.size(); ++i)
            places.insert(categories[i].id, i);
        m_byCategory = QList<QList<int>>(categories.size());
        for (int i = 0; i < products.size(); ++i) {
            // A product of no listed category is never shown; its id stays selected.
            if (const auto place = places.constFind(products[i].categoryId); place != places.cend())
                m_byCategory[*place].append(i);
        }
        // The lists and m_byCategory are replaced with no await in between, because the stored
        // indices are only valid for this m_products. A failed load gets nowhere near here and
        // leaves the previous menu in place.
        m_categories = std::move(categories);
        m_products = std::move(products);
        m_loaded = true;
        reset(answer.assignedIds);
        emit loaded();
    } catch (const std::exception &error) {
        if (!self || number != m_loads)
            co_return;
        if (const auto *refused = dynamic_cast<const ApiRejected *>(&error))
            m_errorText = refused->text();
        else
            m_errorKind = ErrorKind::Offline;
    }
    emit changed();
}

// Numbering restarts at 0, so the ids keep the order given. A repeated id keeps its last place: a,
// b, a gives b the number 1 and a the number 2, and selection() returns b, a.
void AssortmentEditor::reset(const QStringList &ids)
{
    m_selected.clear();
    m_baseline.clear();
    m_joined = 0;
    for (const QString &id : ids) {
        select(id);
        m_baseline.insert(id, true);
    }
}

void AssortmentEditor::select(const QString &id)
{
    m_selected.insert(id, m_joined++);
}

QList<int> AssortmentEditor::visibleIn(int index, const QString &search) const
{
    if (index < 0 || index >= m_byCategory.size())
        return {};
    // Lower-cased like Product::folded, so the search ignores case; both sides must be folded the
    // same way.
    const QString query = search.trimmed().toLower();
    if (query.isEmpty())
        return m_byCategory[index];
    QList<int> out;
    for (int product : m_byCategory[index]) {
        if (m_products[product].folded.contains(query))
            out.append(product);
    }
    return out;
}

int AssortmentEditor::selectedIn(const QList<int> &visible) const
{
    int count = 0;
    for (int product : visible)
        count += m_selected.contains(m_products[product].id) ? 1 : 0;
    return count;
}

AssortmentEditor::Ticked AssortmentEditor::tickedIn(const QList<int> &visible) const
{
    return tickedOf(selectedIn(visible), visible.size());
}

AssortmentEditor::Ticked AssortmentEditor::tickedOf(int selected, qsizetype total)
{
    // Tested before the total, so an empty list (0 of 0) is None and not All.
    if (selected == 0)
        return Ticked::None;
    return selected == total ? Ticked::All : Ticked::Some;
}

// Counts both directions: with a and c selected against a baseline of a and b, c was added and b
// removed, which makes 2. Order plays no part, so unticking and reticking an id leaves no change.
int AssortmentEditor::changes() const
{
    int count = 0;
    for (auto it = m_selected.cbegin(); it != m_selected.cend(); ++it)
        count += m_baseline.contains(it.key()) ? 0 : 1;
    for (auto it = m_baseline.cbegin(); it != m_baseline.cend(); ++it)
        count += m_selected.contains(it.key()) ? 0 : 1;
    return count;
}

// The hash has no order of its own, so the pairs are sorted by joining number, which comes first
// in each pair and is unique.
QStringList AssortmentEditor::selection() const
{
    std::vector<std::pair<quint64, QString>> joined;
    joined.reserve(size_t(m_selected.size()));
    for (auto it = m_selected.cbegin(); it != m_selected.cend(); ++it)
        joined.emplace_back(it.value(), it.key());
    std::sort(joined.begin(), joined.end());
    QStringList ids;
    ids.reserve(qsizetype(joined.size()));
    for (auto &entry : joined)
        ids.append(std::move(entry.second));
    return ids;
}

void AssortmentEditor::toggle(const QString &id)
{
    if (m_saving)
        return;
    m_justSaved = false;
    // Unticked and ticked again, an id moves to the end.
    if (!m_selected.remove(id))
        select(id);
    emit changed();
}

void AssortmentEditor::setCategory(int index, const QString &search)
{
    if (m_saving)
        return;
    const QList<int> visible = visibleIn(index, search);
    m_justSaved = false;
    // Decided once before the loop, as the ticks change while it runs. With 2 of 3 shown products
    // ticked, the third is added and the other two keep their numbers; with 3 of 3, all are
    // removed. Products hidden by the search are left alone.
    const bool untick = !visible.isEmpty() && tickedIn(visible) == Ticked::All;
    for (int product : visible) {
        const QString &id = m_products[product].id;
        if (untick)
            m_selected.remove(id);
        else if (!m_selected.contains(id))
            select(id);
    }
    emit changed();
}

// The saving flag blocks toggle(), setCategory() and a second save during the await, so no tick
// made meanwhile is lost when reset() takes over the stored ids. A failure leaves selection and
// baseline as they were, and the save can be repeated.
QCoro::Task<> AssortmentEditor::save()
{
    if (m_saving || changes() == 0)
        co_return;
    QPointer self(this);
    m_saving = true;
    emit changed();
    MenuSetupRequests api(m_setup.api);
    const QStringList ids = selection();
    const QString userId = m_setup.user.id;
    // Copied before the await along with the ids and the user id; it may be empty, hence the test
    // before the call.
    const std::function<void()> sync = m_setup.sync;
    try {
        const QStringList stored = co_await api.saveAssortment(ids, userId);
        if (!self)
            co_return;
        // The service's word is the new selection and baseline.
        reset(stored);
        m_justSaved = true;
        if (sync)
            sync();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        const auto *refused = dynamic_cast<const ApiRejected *>(&error);
        emit failed(refused ? refused->text() : m_setup.noConnection);
    }
    m_saving = false;
    emit changed();
}

} // namespace velk::office
