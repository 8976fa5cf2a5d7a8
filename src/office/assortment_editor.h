#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::office {

// Which products of the menu the location sells, without widgets: the
// loaded menu, the ticked products and the baseline they are counted
// against, and the one request that saves the whole selection.
//
// The selection keeps the order in which ids joined it (the loaded ones
// first): each id carries the number of its joining, so ticking and
// unticking thousands of products at once costs a hash lookup each.
class AssortmentEditor : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "menu.manage";

    enum class ErrorKind { NoAccess, Offline };

    struct Category
    {
        QString id;
        QString name;
    };
    struct Product
    {
        QString id;
        QString categoryId;
        QString name;
        bool active = true;
        QString folded; // the name lower-cased, for the search
    };
    // A category's three-state box: none, some or all of its shown products ticked.
    enum class Ticked { None, Some, All };

    struct Setup
    {
        ServiceClient api;
        RosterUser user;
        // Started, not awaited, after a save.
        std::function<void()> sync;
        // The toast of a failed save that was not refused.
        QString noConnection;
    };

    explicit AssortmentEditor(Setup setup, QObject *parent = nullptr);

    // Without the permission only sets the no-access kind; nothing is sent.
    QCoro::Task<> load();

    bool hasData() const { return m_loaded; }
    const QList<Category> &categories() const { return m_categories; }
    const QList<Product> &products() const { return m_products; }
    // The products of the category at `index` (among categories()) that the
    // search finds, as indices into products(), in product order.
    QList<int> visibleIn(int index, const QString &search) const;
    Ticked tickedIn(const QList<int> &visible) const;
    // The box of `selected` ticked among `total` shown.
    static Ticked tickedOf(int selected, qsizetype total);
    int selectedIn(const QList<int> &visible) const;

    bool isSelected(const QString &id) const { return m_selected.contains(id); }
    int selectedCount() const { return int(m_selected.size()); }
    // The ids in the selection and not in the baseline, and the other way.
    int changes() const;
    // The selection in its order, as a save sends it.
    QStringList selection() const;

    // Nothing while saving.
    void toggle(const QString &id);
    // Every shown product of the category off when all are ticked, else on.
    void setCategory(int index, const QString &search);
    // Only with changes and not while saving; a failure toasts (failed()).
    QCoro::Task<> save();

    bool isSaving() const { return m_saving; }
    bool justSaved() const { return m_justSaved; }
    const std::optional<QString> &errorText() const { return m_errorText; }
    const std::optional<ErrorKind> &errorKind() const { return m_errorKind; }
    // A back closes at once: nothing saving and nothing unsaved.
    bool canLeave() const { return !m_saving && changes() == 0; }

Q_SIGNALS:
    void changed();
    // New categories and products arrived (before changed()).
    void loaded();
    void failed(const QString &text);

private:
    void select(const QString &id);
    void reset(const QStringList &ids);

    Setup m_setup;
    bool m_loaded = false;
    QList<Category> m_categories;
    QList<Product> m_products;
    QList<QList<int>> m_byCategory; // by category index
    // id -> when it joined; the baseline is a plain set.
    QHash<QString, quint64> m_selected;
    QHash<QString, bool> m_baseline;
    quint64 m_joined = 0;
    bool m_saving = false;
    bool m_justSaved = false;
    std::optional<QString> m_errorText;
    std::optional<ErrorKind> m_errorKind;
    quint64 m_loads = 0;
};

} // namespace velk::office
