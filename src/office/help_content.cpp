/*
 * Walks the help content from collections to articles and answers lookups by icon key, search
 * words and slug. A value of an unexpected type reads as an empty list or text, so the walks need
 * no checks of their own for a malformed collection. No content is kept between calls: results are
 * copies of the JSON objects.
 */
#include "office/help_content.h"

#include <QRegularExpression>

namespace velk::office::helpContent {

namespace {

// Rows are copied whatever their type; a row that is not an object is dealt with later, when text
// or arrayAt reads it as empty.
QList<Json> arrayAt(const Json &object, const char *key)
{
    QList<Json> out;
    if (!object.is_object())
        return out;
    const auto it = object.find(key);
    if (it != object.end() && it->is_array()) {
        for (const Json &row : *it)
            out.append(row);
    }
    return out;
}

} // namespace

QList<Json> collections(const Json &content)
{
    return arrayAt(content, "collections");
}

QList<Json> articles(const Json &collection)
{
    return arrayAt(collection, "articles");
}

QString text(const Json &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    // A number or null under the key also reads as empty; nothing is converted to text.
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

Icon icon(const Json &collection)
{
    static const QList<std::pair<QString, Icon>> keys{
        {QStringLiteral("rocket"), Icon::Rocket},   {QStringLiteral("pos"), Icon::Pos},
        {QStringLiteral("waiter"), Icon::Waiter},   {QStringLiteral("kitchen"), Icon::Kitchen},
        {QStringLiteral("display"), Icon::Display}, {QStringLiteral("menu"), Icon::Menu},
        {QStringLiteral("stock"), Icon::Stock},     {QStringLiteral("reports"), Icon::Reports},
        {QStringLiteral("staff"), Icon::Staff},     {QStringLiteral("settings"), Icon::Settings},
        {QStringLiteral("trouble"), Icon::Trouble}};
    const QString key = text(collection, "icon");
    for (const auto &[name, shown] : keys) {
        if (name == key)
            return shown;
    }
    // Reached for a missing key as well as an unknown one; "Rocket" with a capital also ends here.
    return Icon::Article;
}

QList<HelpSearchResult> search(const Json &content, const QString &query)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QStringList terms = query.trimmed().toLower().split(blanks, Qt::SkipEmptyParts);
    QList<HelpSearchResult> found;
    // Needed because all_of is true for an empty range: without this return a blank query would
    // match each article.
    if (terms.isEmpty())
        return found;
    for (const Json &collection : collections(content)) {
        const QString collectionTitle = text(collection, "title");
        for (const Json &article : articles(collection)) {
            // The joining space keeps neighbouring fields apart. Terms hold no whitespace, so none
            // can match across the end of one field and the start of the next.
            const QString haystack = QStringList{text(article, "title"), text(article, "summary"),
                                                 text(article, "body"), collectionTitle}
                                         .join(u' ')
                                         .toLower();
            const bool all = std::all_of(terms.begin(), terms.end(), [&haystack](const QString &term) {
                return haystack.contains(term);
            });
            if (all)
                found.append({article, collection});
        }
    }
    return found;
}

std::optional<Json> findBySlug(const QList<Json> &all, const QString &slug)
{
    for (const Json &collection : all) {
        for (const Json &article : articles(collection)) {
            // text gives the same empty result for a missing slug and an empty one, so the type is
            // checked first; otherwise an empty `slug` would match an article that has none.
            if (article.is_object() && article.contains("slug") && article["slug"].is_string() &&
                text(article, "slug") == slug)
                return article;
        }
    }
    return std::nullopt;
}

} // namespace velk::office::helpContent
