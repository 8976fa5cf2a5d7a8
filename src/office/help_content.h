#pragma once

#include "core/json.h"
#include "office/help_search_result.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <optional>

namespace velk::office {

// Reading the help content as the service sends it: collections of
// articles, every text optional (absent reads as empty), handed on as the
// objects they are.
namespace helpContent {

// The icons of the collections; any other key shows the article sheet.
enum class Icon {
    Rocket,
    Pos,
    Waiter,
    Kitchen,
    Display,
    Menu,
    Stock,
    Reports,
    Staff,
    Settings,
    Trouble,
    Article
};

QList<Json> collections(const Json &content);
QList<Json> articles(const Json &collection);
QString text(const Json &object, const char *key);
// By the `icon` key, exactly (case matters).
Icon icon(const Json &collection);

// The articles whose title, summary, body and collection title together
// hold every word of the query (lower-cased, in any order, also inside
// words), in the content's order. A blank query finds nothing: the page
// then browses.
QList<HelpSearchResult> search(const Json &content, const QString &query);

// The first article with exactly that slug, over every collection.
std::optional<Json> findBySlug(const QList<Json> &collections, const QString &slug);

} // namespace helpContent

} // namespace velk::office
