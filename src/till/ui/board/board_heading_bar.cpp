/*
 * Shows the strip above the product board in one of three looks: a title, a row of subgroup tabs
 * or a search field. All three pages are built once and stacked; setData fills them from the
 * till's view, and showLook picks the page and the height from m_searching and m_hasTabs. Taps and
 * typing go out through the callbacks, and the till answers by setting the data again. Whether the
 * search is open is the bar's own state, which later data does not alter.
 */
#include "till/ui/board/board_heading_bar.h"

#include "i18n/l.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "till/ui/board/head_tab_button.h"
#include "till/ui/board/heading_title.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>

namespace velk::till {

namespace {

constexpr int kPlainHeight = 44;
constexpr int kTabsHeight = 52;

QToolButton *glyphButton(QChar glyph, int side, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(QString(glyph));
    button->setFont(kit::iconFont(22));
    button->setAutoRaise(true);
    // Without focus of their own, the buttons leave the caret in the search field when tapped.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(side, side);
    return button;
}

} // namespace

// The callbacks are not owned and are read at each tap, so they must outlive the bar. The pointer
// may not be null, though the functions tested before a call may be empty.
BoardHeadingBar::BoardHeadingBar(const BoardCallbacks *callbacks, QWidget *parent)
    : QWidget(parent)
    , m_callbacks(callbacks)
{
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, rgba(palette::tillSurface));
    setPalette(colours);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    auto *plain = new QWidget(this);
    auto *plainRow = new QHBoxLayout(plain);
    plainRow->setContentsMargins(0, 0, 0, 0);
    plainRow->setSpacing(0);
    m_title = new HeadingTitle(plain);
    m_plainSearch = glyphButton(kit::icon::search, kPlainHeight, plain);
    m_plainSearch->setObjectName(QStringLiteral("boardSearch"));
    plainRow->addWidget(m_title, 1);
    plainRow->addWidget(m_plainSearch);
    m_stack->addWidget(plain);

    auto *tabs = new QWidget(this);
    auto *tabsRow = new QHBoxLayout(tabs);
    tabsRow->setContentsMargins(0, 0, 0, 0);
    tabsRow->setSpacing(0);
    m_tabRow = new QWidget(tabs);
    auto *tabLine = new QHBoxLayout(m_tabRow);
    tabLine->setContentsMargins(0, 0, 0, 0);
    tabLine->setSpacing(1);
    m_tabsSearch = glyphButton(kit::icon::search, kTabsHeight, tabs);
    m_tabsSearch->setObjectName(QStringLiteral("boardSearch"));
    tabsRow->addWidget(m_tabRow, 1);
    tabsRow->addWidget(m_tabsSearch);
    m_stack->addWidget(tabs);

    auto *search = new QWidget(this);
    auto *searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(0, 0, 4, 0);
    searchRow->setSpacing(0);
    m_back = glyphButton(kit::icon::arrowBack, kPlainHeight, search);
    m_back->setObjectName(QStringLiteral("boardSearchBack"));
    m_field = new QLineEdit(search);
    m_field->setFont(kit::font(16));
    m_field->setFrame(false);
    m_field->setPlaceholderText(l().searchMenu);
    m_clear = glyphButton(kit::icon::clear, kPlainHeight, search);
    searchRow->addWidget(m_back);
    searchRow->addWidget(m_field, 1);
    searchRow->addWidget(m_clear);
    m_stack->addWidget(search);

    connect(m_plainSearch, &QToolButton::clicked, this, &BoardHeadingBar::open);
    connect(m_tabsSearch, &QToolButton::clicked, this, &BoardHeadingBar::open);
    connect(m_back, &QToolButton::clicked, this, &BoardHeadingBar::close);
    connect(m_clear, &QToolButton::clicked, this, &BoardHeadingBar::clearSearch);
    // textEdited reports typing only, so text set by setData is not sent back to the till as a new
    // search.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_clear->setVisible(!text.isEmpty());
        if (m_callbacks->search)
            m_callbacks->search(text);
    });
    showLook();
    // Both search buttons share one name, as only one of their pages is visible at a time; the
    // prefix takes in the back button too.
    new kit::ScreenPlaces(this, QStringLiteral("board heading"),
                          [](const QString &name) { return name.startsWith(QStringLiteral("boardSearch")); });
}

void BoardHeadingBar::setData(const BoardView &view, const QString &query)
{
    if (!m_built) {
        m_built = true;
        // Only the first data decides this from the query, so a bar built during a search opens
        // with its field. Later an empty query must not close a field the cashier has just opened.
        m_searching = !query.isEmpty();
    }
    // The till's query; the field keeps its caret when it already holds it.
    if (m_field->text() != query)
        m_field->setText(query);
    // Set here as well, because setText does not raise textEdited.
    m_clear->setVisible(!query.isEmpty());
    m_field->setPlaceholderText(l().searchMenu);

    m_title->setData(view.title, view.titleColour, view.count);

    m_hasTabs = !view.tabs.isEmpty();
    // Tab buttons are added when needed and never removed. After 5 tabs, a view with 3 reuses the
    // first three and hides the other two.
    while (m_tabs.size() < view.tabs.size()) {
        auto *tab = new HeadTabButton(m_tabRow);
        const qsizetype index = m_tabs.size();
        // The button keeps its index, not a subgroup, so a reused button reports the tab it shows
        // at the moment of the tap.
        tab->setOnTap([this, index] {
            if (m_callbacks->chooseSubgroup && index < m_tabs.size())
                m_callbacks->chooseSubgroup(m_tabs[index]->tab().subgroupId);
        });
        m_tabRow->layout()->addWidget(tab);
        m_tabs.append(tab);
    }
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        const bool used = i < view.tabs.size();
        if (used)
            m_tabs[i]->setTab(view.tabs[i], view.tabColour);
        m_tabs[i]->setVisible(used);
    }
    showLook();
}

BoardHeadingBar::Look BoardHeadingBar::look() const
{
    if (m_searching)
        return Look::Search;
    return m_hasTabs ? Look::Tabs : Look::Plain;
}

QToolButton *BoardHeadingBar::searchButton() const
{
    return look() == Look::Tabs ? m_tabsSearch : m_plainSearch;
}

void BoardHeadingBar::showLook()
{
    const Look shown = look();
    // The cast relies on the values of Look following the order in which the pages were added:
    // title, tabs, search.
    m_stack->setCurrentIndex(int(shown));
    setFixedHeight(shown == Look::Tabs ? kTabsHeight : kPlainHeight);
}

void BoardHeadingBar::clearSearch()
{
    // Clearing from code does not raise textEdited, so the button and the till's query are dealt
    // with by hand.
    m_field->clear();
    m_clear->setVisible(false);
    if (m_callbacks->search)
        m_callbacks->search(QString());
}

void BoardHeadingBar::open()
{
    m_searching = true;
    showLook();
    // After the frame, when the field is shown.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

void BoardHeadingBar::close()
{
    // The query is emptied before the look changes, so the board does not stay filtered with the
    // field hidden.
    clearSearch();
    m_field->clearFocus();
    m_searching = false;
    showLook();
}

} // namespace velk::till
