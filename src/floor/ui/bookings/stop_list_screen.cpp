/*
 * Lists the cached menu's products with their on-sale switches. repaintList() takes the menu from
 * the store, turns it and the search text into rows through m_index, and shows either the view or
 * a message in m_stack. A switch tapped in the view comes back through toggle() to
 * StopListChanges, which reports by signals: changed repaints the rows, done and failed show
 * toasts. The store's own notice runs repaintList() again.
 */
#include "floor/ui/bookings/stop_list_screen.h"

#include "floor/bookings/stop_list_changes.h"
#include "floor/ui/bookings/stop_list_view.h"
#include "i18n/l.h"
#include "i18n/tools_l.h"
#include "kit/icons.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_search_field.h"
#include "kit/offline_badge.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "sync/offline_store.h"
#include "sync/offline_store_status.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::floor {

// Here user is copied rather than moved into StopListChanges, because the lock action below still
// reads user.id.
StopListScreen::StopListScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficePage(parent)
    , m_changes(new StopListChanges(OfflineStore::instance(), std::move(api), user, this))
{
    setObjectName(QStringLiteral("stopListScreen"));
    OfflineStore &store = OfflineStore::instance();
    const ToolsL &t = toolsL();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = officeAppBar(t.stopList, {.actions = {new OfflineBadge(OfflineStoreStatus::of(store), true),
                                                  officeLockAction({.light = true, .userId = user.id})},
                                      .light = true});
    column->addWidget(m_bar);

    // The text is stored before the repaint, as repaintList() takes no argument and filters by
    // m_query. The callback also reaches m_view and m_stack, which are made further down, so it
    // must not fire during construction.
    m_search = new OfficeSearchField(
        [this](const QString &text) {
            m_query = text;
            repaintList();
        },
        t.searchMenu, false, this);
    m_search->setObjectName(QStringLiteral("stopListSearch"));
    auto *searchRow = new QWidget(this);
    auto *searchLine = new QVBoxLayout(searchRow);
    searchLine->setContentsMargins(16, 12, 16, 4);
    searchLine->addWidget(m_search);
    column->addWidget(searchRow);

    m_stack = new QStackedWidget(this);
    m_message = new QWidget(m_stack);
    auto *messageColumn = new QVBoxLayout(m_message);
    messageColumn->setContentsMargins(32, 32, 32, 32);
    // Stretches of 1 above and 2 below put the message in the upper part: of 300 spare pixels, 100
    // go above it and 200 below.
    messageColumn->addStretch(1);
    m_messageIcon = iconLabel(icon::cloudOff, 48, palette::officeSecondary, m_message);
    m_messageIcon->setAlignment(Qt::AlignCenter);
    messageColumn->addWidget(m_messageIcon);
    m_messageText = wrappedLabel(QString(), 16, 400, palette::officeSecondary, m_message);
    m_messageText->setObjectName(QStringLiteral("stopListMessage"));
    m_messageText->setAlignment(Qt::AlignCenter);
    messageColumn->addWidget(m_messageText);
    messageColumn->addStretch(2);
    m_stack->addWidget(m_message);
    m_view = new StopListView(m_stack);
    m_stack->addWidget(m_view);
    column->addWidget(m_stack, 1);

    OfficeFooterBar *footer = officeFooterBar([this] { leave(); }, {.light = true});
    m_back = footer->backButton();
    column->addWidget(footer);

    connect(m_view, &StopListView::toggled, this, &StopListScreen::toggle);
    connect(&store, &OfflineStore::changed, this, &StopListScreen::repaintList);
    // A repaint is enough here, because the view asks isInFlight() as it paints. A new menu may
    // change which rows there are, so the store's notice goes to repaintList() instead.
    connect(m_changes, &StopListChanges::changed, m_view, &StopListView::repaintRows);
    connect(m_changes, &StopListChanges::done, this,
            [this](const QString &text) { showVelkToast(this, text, ToastKind::Success); });
    connect(m_changes, &StopListChanges::failed, this,
            [this](const QString &text) { showVelkToast(this, text, ToastKind::Error); });
    bindTexts(this, [this] {
        retranslate();
        repaintList();
    });
    retranslate();
    repaintList();
}

StopListScreen::~StopListScreen() = default;

void StopListScreen::retranslate()
{
    m_bar->setTitle(toolsL().stopList);
    m_back->setLabel(l().back);
}

// Tells the two messages apart by the menu of the last repaintList(): with a menu the search found
// nothing, without one there was nothing to list.
QString StopListScreen::showing() const
{
    if (m_stack->currentWidget() == m_view)
        return QStringLiteral("list");
    return m_index.menu() ? QStringLiteral("none") : QStringLiteral("menu");
}

void StopListScreen::repaintList()
{
    const ToolsL &t = toolsL();
    const std::shared_ptr<const Menu> menu = OfflineStore::instance().menu();
    // The index is rebuilt only for another menu object, so typing in the search just filters the
    // one at hand. Pointers are compared, not contents: a changed menu has to arrive as a new
    // object. The view keeps the address of m_index and rows that count into its menu, so each
    // path below must end in setRows() to replace the old rows.
    if (menu != m_index.menu())
        m_index = StopListIndex(menu);
    if (!menu) {
        // Clears the hidden view as well, so that it keeps no rows of a menu that is gone.
        m_view->setRows(nullptr, {}, {});
        m_messageIcon->setText(QString(icon::cloudOff));
        m_messageText->setText(t.menuNotLoaded);
        m_stack->setCurrentWidget(m_message);
        return;
    }
    QList<StopListRow> rows = m_index.rows(m_query);
    if (rows.isEmpty()) {
        m_view->setRows(&m_index, {}, {});
        m_messageIcon->setText(QString(icon::searchOff));
        m_messageText->setText(t.nothingFound);
        m_stack->setCurrentWidget(m_message);
        return;
    }
    StopListChanges *changes = m_changes;
    // The view calls this for each product it draws and before it accepts a tap, so it reads the
    // current state and no copy has to be kept up to date.
    m_view->setRows(&m_index, std::move(rows),
                    [changes](const QString &id) { return changes->isInFlight(id); });
    m_stack->setCurrentWidget(m_view);
}

// The number counts in the products of the menu the rows were built from, so it is resolved
// through m_index and not through the store, whose menu may already be another. Of 3 products, 0
// to 2 are taken; -1 and 3 are ignored.
void StopListScreen::toggle(int product, bool stopped)
{
    const auto &menu = m_index.menu();
    if (!menu || product < 0 || product >= menu->products.size())
        return;
    const MenuProduct &item = menu->products[product];
    m_changes->toggle(item.id, item.label(), stopped);
}

} // namespace velk::floor
