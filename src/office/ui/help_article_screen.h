#pragma once

#include "core/json.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QString>

namespace velk::office {

class HelpTextView;

// One help article on a page of its own: its title, summary and body, then
// the other articles of the collection. The page's collection gives its bar
// title and related list, also when a link led to an article of another
// collection. A body link opens the article named over this page; a related
// one takes this page's place. Nothing but articles ever opens from here.
class HelpArticleScreen : public OfficePage
{
    Q_OBJECT
public:
    static constexpr int kCardWidth = 680;

    HelpArticleScreen(Json article, Json collection, QList<Json> collections, QWidget *parent = nullptr);

    const Json &article() const { return m_article; }
    const Json &collection() const { return m_collection; }
    QList<HelpTextView *> textViews() const;
    // The titles of the related articles, in order.
    QStringList related() const;

    // A body link's target: the article with that slug over this page, or
    // nothing at all.
    void followLink(const QString &target);
    // The related article at that place, in this page's place.
    void openRelated(int index);

private:
    QList<Json> relatedArticles() const;

    Json m_article;
    Json m_collection;
    QList<Json> m_collections;
};

} // namespace velk::office
