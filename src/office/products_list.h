#pragma once

#include "core/json.h"
#include "core/menu/menu_category.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "office/product_form_request.h"
#include "platform/namespaces.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace velk::office {

class EditorList;

// The products list of one kind (dishes or goods) without its widgets: the
// load of everything the product form needs, the category view, the filter
// and search over the rows, and the writes the form's answer asks for.
//
// The rows are the answer's own products, not copies. Their categories and
// search texts are worked out once per load, when the list is first
// narrowed: a menu of twenty thousand products is filtered at every
// keystroke, and opens without them.
class ProductsList : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "menu.manage";

    struct Setup
    {
        ServiceClient api;
        RosterUser user;
        QString type;  // "dish" or "goods"
        QString label; // the page's title, in its texts
        // The till's snapshot categories: the view until a load brings its own.
        std::function<QList<MenuCategory>()> snapshotCategories;
        // Started, not awaited, after each change taken.
        std::function<void()> sync;
    };

    // A filter entry: the category's id (empty: all) and its caption.
    struct FilterEntry
    {
        QString value;
        QString label;
    };

    // What a change ended with: a success note or a failure to toast.
    struct Outcome
    {
        std::optional<QString> note;
        std::optional<QString> failure;
    };

    explicit ProductsList(Setup setup, QObject *parent = nullptr);

    EditorList *list() const { return m_list; }
    QCoro::Task<> load();

    // The rows of the last load in the service's order; none before it.
    // They point into that load's answer: good until the next one is taken
    // (changed() follows it at once).
    const std::optional<QList<const Json *>> &rows() const { return m_rows; }
    const QList<Json> &modifierGroups() const { return m_groups; }
    const QList<Json> &sizeScales() const { return m_scales; }
    // The loaded categories, else the till's, else none.
    QList<MenuCategory> categories() const;

    // The category's caption: its Russian name, else the first one; empty
    // for no or an unknown category.
    QString categoryName(const QString &id) const;
    // The row's category is the filter or a direct child of it.
    bool inFilter(const QString &categoryId, const QString &filter) const;
    // "All categories", then every category (children after "- ").
    QList<FilterEntry> filterEntries() const;
    // The filter as the field shows it: itself when a category has that id.
    QString shownFilter(const QString &filter) const;
    // For each row, whether it passes the filter and matches the search (its
    // name or its category's caption).
    std::vector<bool> passing(const QString &filter, const QString &search) const;

    static QString name(const Json &row);
    static QString categoryId(const Json &row);
    // `basePrice` cut to whole minor units; 0 when absent or unreadable.
    static qint64 basePrice(const Json &row);
    // Only the value false makes a row inactive.
    static bool isActive(const Json &row);

    // The stock items a recipe may use: the location's stock, else the
    // ingredients, else none. Never fails.
    QCoro::Task<QList<Json>> components() const;
    // Without the edited product itself and without dishes.
    static QList<Json> pickable(const QList<Json> &components, const QString &productId);
    // The form's arguments for `row` (none: a new product).
    ProductFormRequest formRequest(const std::optional<Json> &row, const QString &filter,
                                   QList<Json> components) const;

    // The form's answer for `row` (none: a new product): its fields, or the
    // delete it confirmed. Delete, create or update, then the list again and
    // the till's sync; a failure does neither.
    QCoro::Task<Outcome> apply(std::optional<Json> row, Json fields, bool remove);

Q_SIGNALS:
    void changed();

private:
    void takeAnswer();
    void indexCategories();
    // What the filter and the search read of every row, from the rows of
    // the last answer; the first narrowing after each answer makes it.
    void foldRows() const;

    Setup m_setup;
    EditorList *m_list = nullptr;
    quint64 m_revision = 0;
    std::optional<QList<const Json *>> m_rows;
    QList<Json> m_groups;
    QList<Json> m_scales;
    std::optional<QList<MenuCategory>> m_categories;
    // Of the category view: id -> parent id, id -> caption.
    QHash<QString, QString> m_parents;
    QHash<QString, QString> m_captions;
    mutable bool m_folded = false;
    // Each category the rows name (known or not): its id and lower-cased
    // caption; each row's place among them.
    mutable QList<QString> m_rowCategoryIds;
    mutable QList<QString> m_foldedCaptions;
    mutable std::vector<int> m_rowCategories;
    // The rows' lower-cased names one after another, and where each ends:
    // one block instead of twenty thousand strings.
    mutable QString m_foldedNames;
    mutable std::vector<qsizetype> m_nameEnds;
};

} // namespace velk::office
