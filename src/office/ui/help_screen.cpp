/*
 * Loads the manual when the page opens and shows it as a foldable list or as search results. The
 * constructor builds a stack of three pages, shows the loading one and queues load(). When the
 * answer comes, load() sets m_content or m_failure, and refresh() picks the page from those two.
 * The query and the set of open collections are kept outside the widgets, so fillList() can drop
 * the list and build it anew on a keystroke, a fold or a language change.
 */
#include "office/ui/help_screen.h"

#include "core/service/service_client.h"
#include "core/service/table_requests.h"
#include "i18n/current_language.h"
#include "i18n/help_l.h"
#include "i18n/string_table.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_divided_panel.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_width_box.h"
#include "kit/plain_label.h"
#include "kit/press_ink.h"
#include "kit/retranslate.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "office/help_content.h"
#include "office/ui/help_article_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// Names an article's row in the screen log.
constexpr const char *kSlugProperty = "helpSlug";

// Maps an icon kind to its font glyph. Article shares the glyph after the switch with values
// outside the enum; having no default label lets a compiler warn when a new kind is not handled.
QChar glyphOf(helpContent::Icon icon)
{
    using I = helpContent::Icon;
    switch (icon) {
    case I::Rocket:
        return QChar(0xeb9b);
    case I::Pos:
        return QChar(0xf17e);
    case I::Waiter:
        return QChar(0xe7ff);
    case I::Kitchen:
        return QChar(0xe7d3);
    case I::Display:
        return QChar(0xe30c);
    case I::Menu:
        return QChar(0xe561);
    case I::Stock:
        return QChar(0xe1a1);
    case I::Reports:
        return QChar(0xe26b);
    case I::Staff:
        return QChar(0xe7ef);
    case I::Settings:
        return QChar(0xe8b8);
    case I::Trouble:
        return QChar(0xe8fd);
    case I::Article:
        break;
    }
    return QChar(0xef42);
}

// An article's row: its title over a grey line of at most two lines, a
// chevron at the end.
QWidget *articleRow(const Json &article, const Json &collection, bool showCollection,
                    std::function<void()> onTap)
{
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(16, 10, 12, 10);
    line->setSpacing(8);
    auto *texts = new QWidget(content);
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel *title = wrappedLabel(helpContent::text(article, "title"), 15, 600, palette::officeText, texts);
    title->setObjectName(QStringLiteral("helpArticleRowTitle"));
    column->addWidget(title);
    // In search results the collection's title goes in front of the summary, because there the row
    // does not stand under its collection's card.
    QString grey = helpContent::text(article, "summary");
    if (showCollection)
        grey = helpContent::text(collection, "title") + QStringLiteral(" · ") + grey;
    QLabel *sub = wrappedLabel(grey, 13, 400, palette::officeSecondary, texts);
    sub->setObjectName(QStringLiteral("helpArticleRowSub"));
    // Two lines at most; the rest is cut.
    const QFontMetrics metrics(sub->font());
    sub->setMaximumHeight(metrics.lineSpacing() * 2 + 2);
    column->addWidget(sub);
    line->addWidget(texts, 1);
    line->addWidget(iconLabel(icon::chevronRight, 22, palette::officeSecondary, content), 0,
                    Qt::AlignVCenter);
    auto *ink = new PressInk(content);
    ink->setObjectName(QStringLiteral("helpArticleRow"));
    ink->setProperty(kSlugProperty, helpContent::text(article, "slug"));
    ink->setOnTap(std::move(onTap));
    return ink;
}

} // namespace

HelpScreen::HelpScreen(QString title, QWidget *parent)
    : OfficePage(parent)
    , m_title(std::move(title))
{
    setObjectName(QStringLiteral("helpScreen"));
    applyTheme(this, officeLightTheme(themeOf(this)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = officeAppBar(m_title, {.actions = {officeLockAction({.light = true})}, .light = true});
    column->addWidget(m_bar);

    m_body = new QStackedWidget(this);
    m_loading = officeLoading(m_body);
    m_body->addWidget(m_loading);
    m_error = new OfficeLoadError(QString(), {}, m_body);
    m_body->addWidget(m_error);

    m_loaded = new QWidget;
    auto *loaded = new QVBoxLayout(m_loaded);
    loaded->setContentsMargins(16, 16, 16, 0);
    loaded->setSpacing(12);
    QPointer<HelpScreen> self(this);
    m_search = new OfficeSearchField(
        [self](const QString &query) {
            if (!self)
                return;
            self->m_query = query;
            self->fillList();
        },
        helpL().searchHint);
    m_search->setObjectName(QStringLiteral("helpSearch"));
    loaded->addWidget(m_search);
    // Starts as an empty widget so that rows() and the places callback have something to search
    // until fillList() swaps in the first real list.
    m_listContent = new QWidget;
    m_scroll = verticalScroll(m_listContent, m_loaded);
    m_scroll->setObjectName(QStringLiteral("helpList"));
    loaded->addWidget(m_scroll, 1);
    // Where the search and the article rows are, for support logs and the
    // end-to-end roads: "article-" and the slug.
    m_places = new ScreenPlaces(this, QStringLiteral("help places"),
                                [](const QString &name) { return name == u"searchEditor"; });
    // The members are read through self at call time, because fillList() replaces m_listContent.
    // Rows are given in viewport coordinates: one at y 300 in a list scrolled by 120 is reported
    // at 180, and one above the edge gets a negative y.
    m_places->watchPainted(m_scroll->viewport(), [self] {
        QList<ScreenPlaces::Entry> spots;
        if (!self)
            return spots;
        QWidget *viewport = self->m_scroll->viewport();
        for (QWidget *row : self->m_listContent->findChildren<QWidget *>(QStringLiteral("helpArticleRow"))) {
            if (row->isVisible())
                spots.append({QStringLiteral("article-") + row->property(kSlugProperty).toString(),
                              QRect(row->mapTo(viewport, QPoint()), row->size())});
        }
        return spots;
    });
    // The stack holds m_loadedPage, not m_loaded, so refresh() has to switch to the former.
    m_loadedPage = officePageWidth(m_loaded);
    m_body->addWidget(m_loadedPage);
    column->addWidget(m_body, 1);
    column->addWidget(officeFooterBar([this] { leave(); }, {.light = true}));

    // The page's own texts follow the language; the content stays as loaded.
    bindTexts(this, [this] {
        m_search->editor()->setPlaceholderText(helpL().searchHint);
        refresh();
    });
    refresh();
    // Queued so that the request starts from the event loop after construction, with the loading
    // page already chosen by refresh().
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->load();
        },
        Qt::QueuedConnection);
}

QCoro::Task<> HelpScreen::load()
{
    // The screen can be closed while the request is out, so self is checked after the co_await
    // before a member is touched.
    QPointer self(this);
    // Read before the wait, so the log line names the language that was asked for even if the user
    // has switched since.
    const QString locale = i18n::currentLanguage();
    // Stays empty when the request throws; the check below then treats that like an answer that is
    // not a JSON object.
    std::optional<Json> content;
    try {
        // The help is not a location's: any location path serves.
        content = co_await core::TableRequests(ServiceClient(QString())).helpContent(locale);
    } catch (const std::exception &) {
        // Every kind of failure reads the same to the user.
    }
    if (!self)
        co_return;
    if (content && content->is_object()) {
        m_content = std::move(content);
        m_failure.reset();
    } else {
        m_failure = helpL().noConnection;
    }
    fillList();
    refresh();
    qCInfo(lcScreen).noquote() << "help:" << (m_content ? "loaded" : "failed") << locale;
}

// The failure has to be cleared before refresh(), which would otherwise show the error page again;
// with no content either, it falls through to the loading page. load() then runs on its own and
// calls refresh() when the answer is in.
void HelpScreen::retry()
{
    m_failure.reset();
    refresh();
    load();
}

// Names the state from the page on top, then from the query. The blank test is the one fillList()
// uses, so a query of spaces counts as browsing, and m_nothing is set when the last fill found no
// match.
QString HelpScreen::showing() const
{
    QWidget *current = m_body->currentWidget();
    if (current == m_error)
        return QStringLiteral("error");
    if (current == m_loading)
        return QStringLiteral("loading");
    if (m_query.trimmed().isEmpty())
        return QStringLiteral("browse");
    return m_nothing ? QStringLiteral("nothing") : QStringLiteral("results");
}

// findChildren follows the object tree, not the screen, so the rows are sorted by their y within
// the list, which needs a finished layout to mean something. isHidden looks at the row's own
// state, so rows still count while another page of the stack is on top.
QList<QWidget *> HelpScreen::rows(const QString &name) const
{
    QList<QWidget *> out;
    for (QWidget *row : m_listContent->findChildren<QWidget *>(name)) {
        if (!row->isHidden())
            out.append(row);
    }
    std::sort(out.begin(), out.end(), [this](QWidget *a, QWidget *b) {
        return a->mapTo(m_listContent, QPoint()).y() < b->mapTo(m_listContent, QPoint()).y();
    });
    return out;
}

// Picks the page in a fixed order: a failure wins over content, and missing content means loading.
// The list is filled before its page comes to the front.
void HelpScreen::refresh()
{
    if (m_failure) {
        QPointer<HelpScreen> self(this);
        showOfficeLoadError(m_body, m_error, *m_failure, [self] {
            if (self)
                self->retry();
        });
        m_error->setObjectName(QStringLiteral("helpError"));
        return;
    }
    if (!m_content) {
        m_body->setCurrentWidget(m_loading);
        return;
    }
    fillList();
    m_body->setCurrentWidget(m_loadedPage);
}

// QSet::remove tells whether the index was there, so one call both tests and closes: with {2}
// open, toggle(2) leaves {} and toggle(0) gives {0, 2}. An index is a place in the collection
// list; one past its end matches no card.
void HelpScreen::toggle(int collection)
{
    if (!m_open.remove(collection))
        m_open.insert(collection);
    fillList();
}

// The article page gets the whole list of collections so that its links can lead beyond this one;
// value_or gives it an empty object to read when nothing has loaded.
void HelpScreen::openArticle(Json article, Json collection)
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(new HelpArticleScreen(std::move(article), std::move(collection),
                                              helpContent::collections(m_content.value_or(Json::object()))));
}

void HelpScreen::fillList()
{
    if (!m_content)
        return;
    const HelpL &t = helpL();
    // Taken now, because the old list and its scroll range go away at setWidget() below.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    // The label belongs to the old list, which setWidget() deletes, so the pointer is cleared here
    // and set again just when the new search finds nothing.
    m_nothing = nullptr;
    QPointer<HelpScreen> self(this);
    const Json &help = *m_content;
    if (m_query.trimmed().isEmpty()) {
        auto *panel = new OfficeDividedPanel(content);
        panel->setObjectName(QStringLiteral("helpCollections"));
        const QList<Json> collections = helpContent::collections(help);
        for (qsizetype i = 0; i < collections.size(); ++i) {
            const Json &collection = collections[i];
            const QList<Json> articles = helpContent::articles(collection);
            const bool open = m_open.contains(int(i));
            auto *card = new QWidget;
            auto *line = new QHBoxLayout(card);
            line->setContentsMargins(16, 12, 12, 12);
            line->setSpacing(12);
            line->addWidget(iconLabel(glyphOf(helpContent::icon(collection)), 24, palette::accent, card));
            auto *texts = new QWidget(card);
            auto *stack = new QVBoxLayout(texts);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(2);
            stack->addWidget(
                wrappedLabel(helpContent::text(collection, "title"), 16, 600, palette::officeText, texts));
            QLabel *count =
                plainLabel(fmt(t.articleCount, {{QStringLiteral("count"), QString::number(articles.size())}}),
                           13, 400, palette::officeSecondary, texts);
            count->setObjectName(QStringLiteral("helpCollectionCount"));
            stack->addWidget(count);
            line->addWidget(texts, 1);
            line->addWidget(
                iconLabel(open ? icon::expandLess : icon::expandMore, 22, palette::officeSecondary, card));
            auto *ink = new PressInk(card);
            ink->setObjectName(QStringLiteral("helpCollection"));
            ink->setOnTap([self, i] {
                if (self)
                    self->toggle(int(i));
            });
            panel->rows()->addWidget(ink);
            if (!open)
                continue;
            for (const Json &article : articles) {
                // Captured by value: article refers into a list that ends with this pass of the
                // outer loop, while the tap comes later.
                panel->rows()->addWidget(articleRow(article, collection, false, [self, article, collection] {
                    if (self)
                        self->openArticle(article, collection);
                }));
            }
        }
        column->addWidget(panel);
    } else {
        const QList<HelpSearchResult> found = helpContent::search(help, m_query);
        if (found.isEmpty()) {
            m_nothing = plainLabel(t.nothingFound, 15, 400, palette::officeSecondary, content);
            m_nothing->setObjectName(QStringLiteral("helpNothingFound"));
            m_nothing->setAlignment(Qt::AlignCenter);
            m_nothing->setContentsMargins(16, 40, 16, 0);
            column->addWidget(m_nothing);
        } else {
            auto *panel = new OfficeDividedPanel(content);
            panel->setObjectName(QStringLiteral("helpResults"));
            for (const HelpSearchResult &result : found) {
                panel->rows()->addWidget(
                    articleRow(result.article, result.collection, true,
                               [self, article = result.article, collection = result.collection] {
                                   if (self)
                                       self->openArticle(article, collection);
                               }));
            }
            column->addWidget(panel);
        }
    }
    column->addStretch(1);
    // QScrollArea deletes its previous widget here, and the old rows with it, so m_listContent
    // must be pointed at the new list straight after.
    m_scroll->setWidget(content);
    m_listContent = content;
    // The scroll bar clamps the value to its range, so a list that got shorter stops at its own
    // end.
    m_scroll->verticalScrollBar()->setValue(scrolled);
    // The rows are new: say again where they are once they are laid out.
    if (m_places) {
        m_places->watch(content);
        m_places->schedule();
    }
}

} // namespace velk::office
