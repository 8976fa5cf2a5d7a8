#include "office/products_list.h"

#include "office/stock_components.h"

#include "core/service/menu_setup_requests.h"
#include "core/service/stock_requests.h"
#include "i18n/products_l.h"
#include "i18n/string_table.h"
#include "office/editor_list.h"
#include "office/stock_captions.h"

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

namespace velk::office {

namespace {

const QString kDish = QStringLiteral("dish");
const QString kGoods = QStringLiteral("goods");

// A category row of the back office: its `name` is one text there (a
// language map in the till's snapshot); both read as a name map. None when
// the row cannot be read: then the whole answer is not taken.
std::optional<MenuCategory> officeCategory(const Json &row)
{
    if (!row.is_object())
        return std::nullopt;
    const auto id = row.find("id");
    if (id == row.end() || !id->is_string())
        return std::nullopt;
    MenuCategory category{.id = id->get<QString>(), .name = NameMap::fromJson(row.value("name", Json()))};
    if (const auto parent = row.find("parentId"); parent != row.end() && !parent->is_null()) {
        if (!parent->is_string())
            return std::nullopt;
        category.parentId = parent->get<QString>();
    }
    return category;
}

// The stock items a recipe may use; a failure falls back, never raises.
QCoro::Task<QList<Json>> fetchComponents(ServiceClient api, QString userId)
{
    try {
        const Json items = co_await StockRequests(api).stock().list(userId);
        co_return objectsOf(items);
    } catch (const std::exception &) {
    }
    try {
        const Json items = co_await MenuSetupRequests(api).ingredients().list(userId);
        co_return objectsOf(items);
    } catch (const std::exception &) {
    }
    co_return QList<Json>();
}

} // namespace

ProductsList::ProductsList(Setup setup, QObject *parent)
    : QObject(parent)
    , m_setup(std::move(setup))
{
    const ServiceClient api = m_setup.api;
    const QString userId = m_setup.user.id;
    const QString type = m_setup.type;
    const ProductsL &t = productsL();
    m_list = new EditorList({.user = m_setup.user,
                             .permission = QString::fromLatin1(kPermission),
                             .noAccess = t.noAccess,
                             .noConnection = t.noConnection,
                             // One request after the other; only the products and the modifier
                             // groups can fail the load. Categories the service refused are left
                             // out of the answer, so the ones there were stay.
                             .load = [api, userId, type]() -> QCoro::Task<Json> {
                                 MenuSetupRequests menu(api);
                                 const OfficeCollection::Filters filters{{QStringLiteral("type"), type}};
                                 Json answer = Json::object();
                                 answer["products"] = co_await menu.products().list(userId, filters);
                                 answer["modifierGroups"] = co_await menu.modifierGroups().list(userId);
                                 answer["sizeScales"] = Json::array();
                                 try {
                                     answer["sizeScales"] = co_await menu.sizeScales().list(userId);
                                 } catch (const std::exception &) {
                                 }
                                 try {
                                     const CategoriesResult categories = co_await menu.categories(userId);
                                     answer["categories"] = categories.categories;
                                 } catch (const std::exception &) {
                                 }
                                 co_return answer;
                             }},
                            this);
    connect(m_list, &EditorList::changed, this, &ProductsList::takeAnswer);
    indexCategories();
}

QCoro::Task<> ProductsList::load()
{
    co_await m_list->load();
}

void ProductsList::takeAnswer()
{
    if (m_list->answerRevision() != m_revision) {
        m_revision = m_list->answerRevision();
        const Json &answer = *m_list->answer();
        // Read in place: value() would copy twenty thousand products once
        // more before they are taken.
        const auto listOf = [&answer](const char *key) {
            const auto it = answer.find(key);
            return it != answer.end() ? objectsOf(*it) : QList<Json>();
        };
        // The products stay in the answer, which stays until the next one:
        // copying them all cost the first frame of a large menu more than
        // the rest of it together.
        QList<const Json *> rows;
        if (const auto products = answer.find("products"); products != answer.end() && products->is_array()) {
            rows.reserve(qsizetype(products->size()));
            for (const Json &row : *products) {
                if (row.is_object())
                    rows.append(&row);
            }
        }
        m_rows = std::move(rows);
        m_groups = listOf("modifierGroups");
        m_scales = listOf("sizeScales");
        if (const auto rows = answer.find("categories"); rows != answer.end() && rows->is_array()) {
            QList<MenuCategory> read;
            bool whole = true;
            for (const Json &row : *rows) {
                const auto category = officeCategory(row);
                whole = whole && category.has_value();
                if (!whole)
                    break;
                read.append(*category);
            }
            if (whole)
                m_categories = std::move(read);
        }
        indexCategories();
    }
    emit changed();
}

QList<MenuCategory> ProductsList::categories() const
{
    if (m_categories)
        return *m_categories;
    return m_setup.snapshotCategories ? m_setup.snapshotCategories() : QList<MenuCategory>();
}

void ProductsList::indexCategories()
{
    m_parents.clear();
    m_captions.clear();
    for (const MenuCategory &category : categories()) {
        if (m_captions.contains(category.id))
            continue; // the first of one id names it
        m_captions.insert(category.id, category.name.text(QStringLiteral("ru")));
        m_parents.insert(category.id, category.parentId.value_or(QString()));
    }
    m_folded = false;
}

void ProductsList::foldRows() const
{
    m_folded = true;
    m_rowCategoryIds.clear();
    m_foldedCaptions.clear();
    m_rowCategories.clear();
    m_foldedNames.clear();
    m_nameEnds.clear();
    if (!m_rows)
        return;
    const auto count = size_t(m_rows->size());
    m_rowCategories.reserve(count);
    m_nameEnds.reserve(count);
    // Thousands of rows among a few hundred categories: each category's
    // caption is folded once, and the rows share it. Texts are read where
    // they lie in the answer; a member that is no text reads as the row's
    // own readers read it.
    std::unordered_map<std::string, int> places;
    for (const Json *row : *m_rows) {
        const auto category = row->find("categoryId");
        std::string read;
        const std::string *key = &read;
        if (category != row->end() && category->is_string())
            key = &category->get_ref<const std::string &>();
        else if (category != row->end())
            read = jsonText(*category).toStdString();
        auto place = places.find(*key);
        if (place == places.end()) {
            const QString id = QString::fromStdString(*key);
            place = places.emplace(*key, int(m_rowCategoryIds.size())).first;
            m_rowCategoryIds.append(id);
            m_foldedCaptions.append(categoryName(id).toLower());
        }
        m_rowCategories.push_back(place->second);
        const auto name = row->find("name");
        QString text;
        if (name != row->end()) {
            text = name->is_string() ? QString::fromStdString(name->get_ref<const std::string &>())
                                     : jsonText(*name);
        }
        m_foldedNames.append(std::move(text).toLower());
        m_nameEnds.push_back(m_foldedNames.size());
    }
}

QString ProductsList::categoryName(const QString &id) const
{
    return id.isEmpty() ? QString() : m_captions.value(id);
}

bool ProductsList::inFilter(const QString &category, const QString &filter) const
{
    if (filter.isEmpty() || category == filter)
        return true;
    const auto parent = m_parents.constFind(category);
    return parent != m_parents.cend() && !parent->isEmpty() && *parent == filter;
}

QList<ProductsList::FilterEntry> ProductsList::filterEntries() const
{
    QList<FilterEntry> entries{{QString(), productsL().allCategories}};
    for (const MenuCategory &category : categories()) {
        const QString caption = category.name.text(QStringLiteral("ru"));
        entries.append({category.id, category.parentId ? QStringLiteral("- ") + caption : caption});
    }
    return entries;
}

QString ProductsList::shownFilter(const QString &filter) const
{
    return m_captions.contains(filter) ? filter : QString();
}

std::vector<bool> ProductsList::passing(const QString &filter, const QString &search) const
{
    const QString query = search.trimmed().toLower();
    // Not narrowed: every row passes, whatever it holds.
    if (filter.isEmpty() && query.isEmpty())
        return std::vector<bool>(m_rows ? size_t(m_rows->size()) : 0, true);
    if (!m_folded)
        foldRows();
    // Whether a category passes the filter, and whether its caption alone
    // matches the search, is the same for all its rows.
    std::vector<char> categoryIn(size_t(m_rowCategoryIds.size()));
    std::vector<char> captionMatches(categoryIn.size());
    for (qsizetype c = 0; c < m_rowCategoryIds.size(); ++c) {
        categoryIn[size_t(c)] = inFilter(m_rowCategoryIds[c], filter);
        captionMatches[size_t(c)] = query.isEmpty() || m_foldedCaptions[c].contains(query);
    }
    const QStringView names(m_foldedNames);
    std::vector<bool> out(m_rowCategories.size(), false);
    qsizetype start = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto category = size_t(m_rowCategories[i]);
        const qsizetype end = m_nameEnds[i];
        out[i] = categoryIn[category] &&
                 (captionMatches[category] || names.sliced(start, end - start).contains(query));
        start = end;
    }
    return out;
}

QString ProductsList::name(const Json &row)
{
    return memberText(row, "name");
}

QString ProductsList::categoryId(const Json &row)
{
    return memberText(row, "categoryId");
}

qint64 ProductsList::basePrice(const Json &row)
{
    const auto price = row.is_object() ? row.find("basePrice") : row.end();
    if (!row.is_object() || price == row.end() || !price->is_number())
        return 0;
    if (price->is_number_integer())
        return price->get<qint64>();
    const double value = std::trunc(price->get<double>());
    // Beyond what minor units hold: nothing sensible to show.
    if (!std::isfinite(value) || std::abs(value) >= 9.2e18)
        return 0;
    return qint64(value);
}

bool ProductsList::isActive(const Json &row)
{
    return !(row.is_object() && row.value("isActive", Json()) == Json(false));
}

QCoro::Task<QList<Json>> ProductsList::components() const
{
    co_return co_await fetchComponents(m_setup.api, m_setup.user.id);
}

QList<Json> ProductsList::pickable(const QList<Json> &components, const QString &productId)
{
    QList<Json> out;
    for (const Json &item : components) {
        if (memberText(item, "id") != productId && memberText(item, "type") != kDish)
            out.append(item);
    }
    return out;
}

ProductFormRequest ProductsList::formRequest(const std::optional<Json> &row, const QString &filter,
                                             QList<Json> components) const
{
    const ProductsL &t = productsL();
    const QString productId = row ? memberText(*row, "id") : QString();
    const ServiceClient api = m_setup.api;
    const QString userId = m_setup.user.id;
    return {
        .api = api,
        .userId = userId,
        .title = row ? t.itemTitle : fmt(t.newTitle, {{QStringLiteral("label"), m_setup.label}}),
        .row = row,
        .categoryId = filter.isEmpty() ? std::nullopt : std::optional<QString>(filter),
        .type = m_setup.type,
        .categories = categories(),
        .modifierGroups = m_groups,
        .components = pickable(components, productId),
        // Whatever the list's kind: the form asks only when it shows a recipe.
        .reloadComponents = [api, userId, productId]() -> QCoro::Task<QList<Json>> {
            const QList<Json> fetched = co_await fetchComponents(api, userId);
            co_return pickable(fetched, productId);
        },
        .sizeScales = m_scales,
    };
}

QCoro::Task<ProductsList::Outcome> ProductsList::apply(std::optional<Json> row, Json fields, bool remove)
{
    const MenuSetupRequests api(m_setup.api);
    const QString userId = m_setup.user.id;
    const QString type = m_setup.type;
    const bool stored = row.has_value();
    const QString id = row ? memberText(*row, "id") : QString();
    auto note = std::make_shared<std::optional<QString>>();
    const EditorList::Request request = [api, userId, type, stored, id, fields, remove,
                                         note]() -> QCoro::Task<Json> {
        const ProductsL &t = productsL();
        if (remove) {
            const Json answer = co_await api.products().remove(id, userId);
            if (answer.is_object() && answer.value("deactivated", Json()) == Json(true))
                *note = t.deactivated;
            co_return answer;
        }
        if (!stored)
            co_return co_await api.products().create(fields, userId);
        // The row's id leads; the form's fields follow as it gave them.
        Json body = Json::object();
        body["id"] = id;
        if (fields.is_object()) {
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                if (it.key() != "id")
                    body[it.key()] = it.value();
            }
        }
        const Json answer = co_await api.products().update(body, userId);
        if (fields.is_object() && fields.contains("type")) {
            const QString moved = jsonText(fields["type"]);
            if (moved != type)
                *note = moved == kGoods ? t.movedToGoods : t.movedToDishes;
        }
        co_return answer;
    };
    // The list is read again first; the till's refresh follows, not awaited,
    // also when the page closed meanwhile: the service took the change.
    const std::function<void()> sync = m_setup.sync;
    const EditorList::Step noStep;
    const std::optional<QString> failure = co_await m_list->write(request, noStep);
    if (failure)
        co_return Outcome{.failure = failure};
    if (sync)
        sync();
    co_return Outcome{.note = *note};
}

} // namespace velk::office
