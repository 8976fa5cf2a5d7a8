#pragma once

#include "core/json.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace velk::kit {
class OfficeAppBar;
class OfficeLoadError;
class OfficeSearchField;
class ScreenPlaces;
} // namespace velk::kit

namespace velk::office {

// The built-in manual: the help content of the interface language, loaded
// afresh at every opening and never kept, as collections that fold open,
// with a search over every article. An article opens on its own page; back
// from it the query, the open collections and the scroll are as they were.
class HelpScreen : public OfficePage
{
    Q_OBJECT
public:
    explicit HelpScreen(QString title, QWidget *parent = nullptr);

    // What the body shows: "error", "loading", "browse", "results" or "nothing".
    QString showing() const;
    const std::optional<Json> &content() const { return m_content; }
    OfficeLoadError *loadError() const { return m_error; }
    OfficeSearchField *searchField() const { return m_search; }
    QScrollArea *list() const { return m_scroll; }
    // The tappable rows shown: collection cards and article rows, by name.
    QList<QWidget *> rows(const QString &name) const;
    bool isOpen(int collection) const { return m_open.contains(collection); }

    void toggle(int collection);
    // The article page over this one.
    void openArticle(Json article, Json collection);

private:
    QCoro::Task<> load();
    void retry();
    void refresh();
    void fillList();

    QString m_title;
    std::optional<Json> m_content;
    std::optional<QString> m_failure;
    QString m_query;
    QSet<int> m_open;
    OfficeAppBar *m_bar = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loading = nullptr;
    OfficeLoadError *m_error = nullptr;
    QWidget *m_loaded = nullptr;
    QWidget *m_loadedPage = nullptr;
    OfficeSearchField *m_search = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_listContent = nullptr;
    QLabel *m_nothing = nullptr;
    ScreenPlaces *m_places = nullptr;
};

} // namespace velk::office
