/*
 * Edits the till's quick menus in place: their order, names and products. QuickMenuRunner holds
 * the list and carries out each change; its changed signal leads to refresh(), which picks the
 * error, loading or list state, and placeRows() then matches the row views to the list. At most
 * one quick menu is open, named by m_openId, and fillPicker() gives its row the product chips from
 * the cached menu, narrowed by m_search. Row callbacks go back to the runner, directly or after a
 * dialog.
 */
#include "office/ui/menu_quick_menus_screen.h"

#include "i18n/menu_quick_menus_l.h"
#include "i18n/string_table.h"
#include "kit/confirm_action.h"
#include "kit/content_scroll.h"
#include "kit/icons.h"
#include "kit/office/bar_button.h"
#include "kit/office/busy_line.h"
#include "kit/office/office_divided_panel.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_width_box.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/quick_menu_runner.h"
#include "office/ui/quick_menu_name_dialog.h"
#include "office/ui/quick_menu_row.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace velk::office {

// The base wants both buttons as arguments, before the members exist, yet the screen has to keep
// them too. Creating them here and delegating lets the second constructor do both.
MenuQuickMenusScreen::MenuQuickMenusScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : MenuQuickMenusScreen(
          std::move(api), std::move(user),
          new kit::OfficeIconButton(kit::icon::helpOutline, 24, kit::rgba(kit::palette::officeText), 20),
          new kit::BarButton(kit::icon::addCircleOutline, menuQuickMenusL().add, {.light = true}), parent)
{}

// The load callback uses m_runner, which the body creates, so the base must not load while it is
// being constructed. user.id is read here, before the body moves user into the runner.
MenuQuickMenusScreen::MenuQuickMenusScreen(ServiceClient api, RosterUser user, kit::OfficeIconButton *help,
                                           kit::BarButton *add, QWidget *parent)
    : kit::OfficeLoadPage({.title = menuQuickMenusL().title,
                           .load = [this] { m_runner->load(); },
                           .actions = {help},
                           .refreshName = QStringLiteral("quickMenusRefresh"),
                           .userId = user.id,
                           .footerActions = {add}},
                          parent)
    , m_help(help)
    , m_add(add)
{
    setObjectName(QStringLiteral("quickMenusScreen"));
    // Places are recognised by object name, so renaming the add button below, or a widget that
    // carries one of the other names, needs the same change here.
    new kit::ScreenPlaces(this, QStringLiteral("quick menus page"), [](const QString &name) {
        return name.startsWith(u"quickMenuLine-") || name == u"quickMenuSearch" || name == u"quickMenusAdd";
    });
    const MenuQuickMenusL &t = menuQuickMenusL();
    m_runner = new QuickMenuRunner({.api = std::move(api),
                                    .user = std::move(user),
                                    // The till's tabs follow; the page does not wait for them.
                                    .sync = [] { OfflineStore::instance().syncNow(); },
                                    .offline = t.offline,
                                    .noConnection = t.noConnection},
                                   this);
    // Every answer is the whole list: the app bar's own refresh is not this page's.
    refreshButton()->hide();
    m_help->setObjectName(QStringLiteral("quickMenusHelp"));
    m_help->setToolTip(t.howItWorks);
    connect(m_help, &QAbstractButton::clicked, this, &MenuQuickMenusScreen::showHelp);
    m_add->setObjectName(QStringLiteral("quickMenusAdd"));

    m_progress = new kit::BusyLine(this);
    m_progress->setObjectName(QStringLiteral("quickMenusBusy"));
    m_progress->hide();
    // Index 1 is the second place in the page's column: what the base put first stays above the
    // busy line.
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->insertWidget(1, m_progress);

    m_error = new kit::OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(QStringLiteral("quickMenusError"));
    addState(QStringLiteral("error"), m_error);

    auto *panel = new kit::OfficeDividedPanel;
    panel->setObjectName(QStringLiteral("quickMenusPanel"));
    m_panel = panel;
    m_column = panel->rows();
    m_empty = kit::wrappedLabel(t.emptyList, 16, 400, kit::palette::officeSecondary);
    m_empty->setObjectName(QStringLiteral("quickMenusEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(16, 32, 16, 32);
    // The empty text is a permanent first item of the column. Row views are added after it, and
    // placeRows() only shows or hides it.
    m_column->addWidget(m_empty);
    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(16, 16, 16, 16);
    contentColumn->addWidget(kit::officePageWidth(panel));
    contentColumn->addStretch(1);
    auto *scroll = new kit::ContentScroll(content, body());
    scroll->setObjectName(QStringLiteral("quickMenusList"));
    m_list = scroll;
    addState(QStringLiteral("list"), m_list);

    QPointer<MenuQuickMenusScreen> self(this);
    connect(m_runner, &WholeListRunner::changed, this, &MenuQuickMenusScreen::refresh);
    connect(m_runner, &WholeListRunner::failed, this, [self](const QString &text) {
        if (self)
            showVelkToast(self, text, kit::ToastKind::Error);
    });
    // The till's menu is the catalogue: a sync that brings a new one shows it.
    connect(&OfflineStore::instance(), &OfflineStore::changed, this, [self] {
        // The store's signal may come without a new menu, so the menu pointers are compared first.
        // With no quick menu open fillPicker() returns at once, and m_offer catches up when a
        // picker is next filled.
        if (self && OfflineStore::instance().menu().get() != self->m_offer.menu())
            self->fillPicker();
    });

    // The till's snapshot shows at once; the service's answer replaces it.
    if (const auto menu = OfflineStore::instance().menu())
        m_runner->seed(*menu);
    // Runs after the seeding so that cached rows can show at once; while the runner has neither
    // rows nor an error, the page shows loading.
    refresh();
}

// Searches by what each view shows now, not by its place, so it matches the list only after
// placeRows() has updated the views. Null when no view shows the id.
QuickMenuRow *MenuQuickMenusScreen::rowView(const QString &id) const
{
    for (QuickMenuRow *row : m_rows) {
        if (WholeListRunner::id(row->shown().row) == id)
            return row;
    }
    return nullptr;
}

// Keeps the catalogue in step with the cached menu, making a new one only when the menu object is
// a different one. The reference is to m_offer itself, whose content a later call may replace.
const QuickMenuOffer &MenuQuickMenusScreen::offer()
{
    const std::shared_ptr<const core::Menu> menu = OfflineStore::instance().menu();
    if (menu.get() != m_offer.menu())
        m_offer = m_offer.forMenu(menu);
    return m_offer;
}

// An error comes before rows: even a list already read gives way to the error panel. The busy line
// is independent of that choice and can show over any of the three states.
void MenuQuickMenusScreen::refresh()
{
    const MenuQuickMenusL &t = menuQuickMenusL();
    const bool busy = m_runner->isBusy();
    m_progress->setVisible(busy);
    const auto &rows = m_runner->rows();
    const auto kind = m_runner->errorKind();
    // No access and offline have this page's own texts. For other kinds the runner's text is used,
    // and no text there means there is no error.
    std::optional<QString> error;
    if (kind == WholeListRunner::ErrorKind::NoAccess)
        error = t.noAccess;
    else if (kind == WholeListRunner::ErrorKind::Offline)
        error = t.offline;
    else
        error = m_runner->errorText();
    const bool listed = rows && !error;
    m_add->setVisible(listed);
    QPointer<MenuQuickMenusScreen> self(this);
    // While the runner is busy the button stays in view but gets an empty handler, so a second
    // change cannot be started from it.
    m_add->setOnTap(listed && !busy ? std::function<void()>([self] {
        if (self)
            self->addOrRename(std::nullopt);
    })
                                    : std::function<void()>());
    if (error) {
        // Without access a retry is not offered. This path leaves the row views, the open quick
        // menu and its search text as they were.
        const bool retry = kind != WholeListRunner::ErrorKind::NoAccess;
        showPanel(m_error, *error,
                  retry ? std::function<void()>([self] {
                      if (self)
                          self->m_runner->retry();
                  })
                        : nullptr);
        return;
    }
    // No value means nothing has been read yet; a list read and found empty goes on to
    // placeRows(), which shows the empty text.
    if (!rows) {
        showLoading();
        return;
    }
    placeRows(*rows);
    showState(m_list);
}

// Views are reused by position: the column grows or shrinks at its end, then each view is told
// what to show. With 3 views and 2 rows the last view goes, and the others take rows 0 and 1,
// whichever quick menus they showed before.
void MenuQuickMenusScreen::placeRows(const QList<Json> &rows)
{
    m_empty->setVisible(rows.isEmpty());
    // An open quick menu that went away closes.
    if (m_openId && std::none_of(rows.begin(), rows.end(),
                                 [this](const Json &row) { return WholeListRunner::id(row) == *m_openId; })) {
        // The search text belongs to the open picker, so it goes with it and does not narrow the
        // next one opened.
        m_openId.reset();
        m_search.clear();
    }
    QPointer<MenuQuickMenusScreen> self(this);
    while (m_rows.size() < rows.size()) {
        // A row view stands at one place of the list; what it acts on is the
        // quick menu it shows at the moment of the tap.
        const qsizetype at = m_rows.size();
        // Views leave only from the end, so a remaining view's `at` stays right for its whole
        // life. The id is looked up at the tap because a reorder changes what the view shows; move
        // and rename pass the position itself.
        const auto idAt = [self, at]() -> std::optional<QString> {
            if (!self || at >= self->m_rows.size())
                return std::nullopt;
            return WholeListRunner::id(self->m_rows[at]->shown().row);
        };
        auto *view = new QuickMenuRow({.move =
                                           [self, at](int step) {
                                               if (self)
                                                   self->m_runner->move(at, step);
                                           },
                                       .tapped =
                                           [self, idAt] {
                                               if (const auto id = idAt())
                                                   self->tap(*id);
                                           },
                                       .rename =
                                           [self, at] {
                                               if (self)
                                                   self->addOrRename(at);
                                           },
                                       .remove =
                                           [self, idAt] {
                                               if (const auto id = idAt())
                                                   self->remove(*id);
                                           },
                                       .searched =
                                           [self](const QString &text) {
                                               if (self)
                                                   self->search(text);
                                           },
                                       .toggled =
                                           [self, idAt](const QString &productId) {
                                               if (const auto id = idAt())
                                                   self->m_runner->toggleProduct(*id, productId);
                                           }},
                                      m_panel);
        m_column->addWidget(view);
        m_rows.append(view);
    }
    // setParent(nullptr) takes the view off the panel at once, while deleteLater() lets a handler
    // of that view still on the stack finish first.
    while (m_rows.size() > rows.size()) {
        QuickMenuRow *gone = m_rows.takeLast();
        m_column->removeWidget(gone);
        gone->setParent(nullptr);
        gone->deleteLater();
    }
    // Collects name and product count for each row, for example "Lunch · 3 | Bar · 5". It is
    // logged only when it differs from the last text, as refresh() also runs when the rows have
    // not changed.
    QStringList said;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString id = WholeListRunner::id(rows[i]);
        m_rows[i]->setShown(
            {.row = rows[i], .index = int(i), .count = int(rows.size()), .open = m_openId == id});
        said.append(WholeListRunner::name(rows[i]) + QStringLiteral(" · ") +
                    QString::number(QuickMenuRunner::productIds(rows[i]).size()));
    }
    // Has to follow the setShown() calls: the open row is found by the id its view shows, and its
    // chosen products are read from that view.
    fillPicker();
    // What the rows say, for support logs and the end-to-end roads.
    if (const QString text = said.join(QStringLiteral(" | ")); text != m_loggedRows) {
        m_loggedRows = text;
        qCInfo(lcScreen).noquote() << "quick menus:" << text;
    }
}

// Chosen products become chips in the quick menu's own order, and the catalogue's groups for the
// search text become the sections. Does nothing when no quick menu is open or no view shows the
// open one.
void MenuQuickMenusScreen::fillPicker()
{
    if (!m_openId)
        return;
    QuickMenuRow *view = rowView(*m_openId);
    if (!view)
        return;
    const QuickMenuOffer &catalogue = offer();
    const QStringList chosen = QuickMenuRunner::productIds(view->shown().row);
    QList<QuickMenuChipFlow::Chip> chips;
    chips.reserve(chosen.size());
    for (const QString &id : chosen)
        chips.append({.id = id, .caption = catalogue.caption(id)});
    // groups() makes a list for this call, so captions and chips can be moved out of it without
    // touching the catalogue.
    QList<QuickMenuChipFlow::Section> sections;
    for (QuickMenuOffer::Group &group : catalogue.groups(chosen, m_search))
        sections.append({.caption = std::move(group.caption), .chips = std::move(group.products)});
    view->setChips(std::move(chips), std::move(sections));
}

// Opens the tapped quick menu or closes it if it was open. With A open, a tap on B closes A and
// opens B, and another tap on B leaves none open.
void MenuQuickMenusScreen::tap(const QString &id)
{
    if (m_openId == id)
        m_openId.reset();
    else
        m_openId = id;
    // Cleared before the fields: if a field then reports its empty text, search() finds it equal
    // to m_search and returns early.
    m_search.clear();
    for (QuickMenuRow *row : m_rows)
        row->clearSearch();
    refresh();
}

// Only the picker is filled again, as the search has no effect on the rows themselves.
void MenuQuickMenusScreen::search(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    fillPicker();
}

// Asks for a name and saves it: for the quick menu at `index`, or for a new one when there is no
// index or it lies outside the list.
QCoro::Task<> MenuQuickMenusScreen::addOrRename(std::optional<qsizetype> index)
{
    const QList<Json> rows = m_runner->rows().value_or(QList<Json>());
    std::optional<QString> id;
    std::optional<QString> name;
    // The id is fixed before the dialog opens. If the list is reordered meanwhile, the name still
    // goes to the quick menu that was tapped, not to whatever now stands at that position.
    if (index && *index >= 0 && *index < rows.size()) {
        id = QuickMenuRunner::id(rows[*index]);
        name = QuickMenuRunner::name(rows[*index]);
    }
    QPointer<MenuQuickMenusScreen> self(this);
    // The current name is handed to the dialog, none for a new quick menu. No answer means nothing
    // is saved.
    const std::optional<QString> typed = co_await QuickMenuNameDialog::open(this, name);
    if (!self || !typed)
        co_return;
    co_await m_runner->saveName(id, *typed);
}

// Takes the id by value: the coroutine waits for the confirmation, long after the tap handler's
// own string is gone.
QCoro::Task<> MenuQuickMenusScreen::remove(QString id)
{
    const MenuQuickMenusL &t = menuQuickMenusL();
    // Read before the question, only for its text; the name stays empty if the id is no longer in
    // the list.
    QString name;
    for (const Json &row : m_runner->rows().value_or(QList<Json>())) {
        if (WholeListRunner::id(row) == id)
            name = WholeListRunner::name(row);
    }
    QPointer<MenuQuickMenusScreen> self(this);
    const kit::ConfirmRequest request{.title = fmt(t.deleteQuestion, {{QStringLiteral("name"), name}}),
                                      .message = t.deleteDetail,
                                      .confirmLabel = t.remove,
                                      .cancelLabel = t.keep,
                                      .danger = true,
                                      .light = true};
    const bool confirmed = co_await kit::confirmAction(this, request);
    if (!self || !confirmed)
        co_return;
    // Removal goes by id, so changes to the list's order during the question do not matter.
    co_await m_runner->remove(id);
}

void MenuQuickMenusScreen::showHelp()
{
    const QString text = menuQuickMenusL().help;
    // The text is captured by value because the dialog is not waited for, and the builder must not
    // depend on this function's locals.
    const kit::ModalBuilder builder = [text](QWidget *) -> QWidget * {
        QLabel *label = kit::wrappedLabel(text, 15, 400, kit::palette::officeText);
        label->setObjectName(QStringLiteral("quickMenusHelpText"));
        label->setContentsMargins(4, 4, 4, 12);
        return new kit::OfficeDialogBody(label);
    };
    kit::openOfficeDialog(this, builder, menuQuickMenusL().howItWorks, {.maxWidth = 420});
}

} // namespace velk::office
