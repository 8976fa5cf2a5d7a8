/*
 * Shows the menu's categories as groups with subgroups, with a search, and lets them be added,
 * edited and reordered. CategoryEditor holds the rows, the busy flag and the error and does the
 * writing; when it reports `changed`, refresh redraws the screen from that state. The tree reports
 * taps and drops as positions in the groups it was last given, and the handlers here turn these
 * into rows, ids or moves. The search text lives in m_query; it filters what the tree gets and
 * switches dragging off.
 */
#include "office/ui/menu_categories_screen.h"

#include "i18n/menu_categories_l.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/busy_line.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/settings_controls.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/category_editor.h"
#include "office/category_tree.h"
#include "office/ui/assortment_screen.h"
#include "office/ui/category_dialog.h"
#include "office/ui/category_tree_view.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

// Makes the two buttons first and delegates, because the other constructor needs each of them
// twice: in the options of the base class and in its own body, which names them and sets them up.
MenuCategoriesScreen::MenuCategoriesScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : MenuCategoriesScreen(
          std::move(api), std::move(user),
          new kit::OfficeIconButton(kit::icon::helpOutline, 24, kit::rgba(kit::palette::officeText), 20),
          new kit::BarButton(kit::icon::addCircleOutline, menuCategoriesL().add, {.light = true}), parent)
{}

MenuCategoriesScreen::MenuCategoriesScreen(ServiceClient api, RosterUser user, kit::OfficeIconButton *help,
                                           kit::BarButton *add, QWidget *parent)
    : kit::OfficeLoadPage({.title = menuCategoriesL().title,
                           .load = [this] { m_editor->load(); },
                           .actions = {help},
                           .refreshName = QStringLiteral("categoriesRefresh"),
                           .userId = user.id,
                           .footerActions = {add}},
                          parent)
    , m_api(api)
    , m_user(user)
    , m_add(add)
{
    setObjectName(QStringLiteral("categoriesScreen"));
    const MenuCategoriesL &t = menuCategoriesL();
    // The load action handed to the base class above uses m_editor, which is only made here, so
    // that action must not run before this point.
    m_editor = new CategoryEditor({.api = api,
                                   .user = user,
                                   // The till's groups follow; the page does not wait for them.
                                   .sync = [] { OfflineStore::instance().syncNow(); },
                                   .offline = t.offline},
                                  this);
    // The app bar's own refresh is not this page's: every answer is the whole list.
    refreshButton()->hide();
    help->setObjectName(QStringLiteral("categoriesHelp"));
    help->setToolTip(t.help);
    connect(help, &QAbstractButton::clicked, this, &MenuCategoriesScreen::showHelp);
    m_add->setObjectName(QStringLiteral("categoriesAdd"));

    m_progress = new kit::BusyLine(this);
    m_progress->setObjectName(QStringLiteral("categoriesBusy"));
    m_progress->hide();
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->insertWidget(1, m_progress);

    // Starts without a text or an action; showPanel hands it both when refresh meets an error.
    m_error = new kit::OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(QStringLiteral("categoriesError"));
    addState(QStringLiteral("error"), m_error);

    auto *lead = new QWidget;
    auto *leadColumn = new QVBoxLayout(lead);
    leadColumn->setContentsMargins(0, 0, 0, 0);
    leadColumn->setSpacing(6);
    m_assortment = kit::settingsOutlinedButton(lead);
    m_assortment->setText(t.assortment);
    m_assortment->setObjectName(QStringLiteral("categoriesAssortment"));
    // Nothing is done when the assortment closes: it changes no category.
    connect(m_assortment, &QAbstractButton::clicked, this, [this] {
        if (kit::Navigator *navigator = kit::Navigator::of(this))
            navigator->push(new AssortmentScreen(m_api, m_user));
    });
    leadColumn->addWidget(m_assortment);
    m_tree = new CategoryTreeView;
    m_empty = kit::wrappedLabel(t.empty, 16, 400, kit::palette::officeSecondary);
    m_empty->setObjectName(QStringLiteral("categoriesEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(120);
    m_list = new kit::OfficeListBody({lead, m_tree, m_empty},
                                     {.onSearch = [this](const QString &query) { search(query); }}, body());
    m_list->setObjectName(QStringLiteral("categoriesList"));
    addState(QStringLiteral("list"), m_list);
    // Where the add, the search and each group's row and handle are, for the roads.
    auto *places = new kit::ScreenPlaces(this);
    places->watch(m_list->list()->viewport());
    places->watchPainted(m_tree, [tree = m_tree] { return tree->places(); });

    QPointer<MenuCategoriesScreen> self(this);
    connect(m_editor, &WholeListRunner::changed, this, &MenuCategoriesScreen::refresh);
    connect(m_editor, &WholeListRunner::failed, this, [self](const QString &text) {
        if (self)
            showVelkToast(self, text, kit::ToastKind::Error);
    });
    connect(m_tree, &CategoryTreeView::tapped, this, &MenuCategoriesScreen::editAt);
    connect(m_tree, &CategoryTreeView::addSubTapped, this, [this](int group) {
        // `group` is a position in what the tree shows, not among all groups. With groups A, B and
        // C and a search that leaves only C, a tap on C reports 0, which in the full list would be
        // A.
        const auto &groups = m_tree->shown().groups;
        if (group >= 0 && group < groups.size())
            edit(std::nullopt, CategoryTree::text(groups[group].row, "id"));
    });
    connect(m_tree, &CategoryTreeView::arrowTapped, this, [this](int group, int child, int step) {
        const auto &groups = m_tree->shown().groups;
        if (group >= 0 && group < groups.size())
            m_editor->moveSub(CategoryTree::text(groups[group].row, "id"), child, step);
    });
    // `from` and `to` count the shown groups, which match the full order only when nothing is
    // filtered out. refresh turns dragging off during a search as well; a query of only spaces
    // counts as none.
    connect(m_tree, &CategoryTreeView::dropped, this, [this](int from, int to) {
        // A drop during a search changes nothing.
        if (m_query.trimmed().isEmpty())
            m_editor->reorderTop(from, to);
    });

    // The till's snapshot shows at once; the service's answer replaces it.
    if (const auto menu = OfflineStore::instance().menu())
        m_editor->seed(*menu);
    // Needed even without a snapshot: it picks the first state to show, which is loading when
    // there are neither rows nor an error.
    refresh();
}

void MenuCategoriesScreen::refresh()
{
    const MenuCategoriesL &t = menuCategoriesL();
    const bool busy = m_editor->isBusy();
    m_progress->setVisible(busy);
    const auto &rows = m_editor->rows();
    const auto kind = m_editor->errorKind();
    // Two kinds of error have wording of their own; otherwise the editor's text is used, and when
    // that is not set there is no error.
    std::optional<QString> error;
    if (kind == WholeListRunner::ErrorKind::NoAccess)
        error = t.noAccess;
    else if (kind == WholeListRunner::ErrorKind::Offline)
        error = t.offline;
    else
        error = m_editor->errorText();
    const bool listed = rows && !error;
    m_add->setVisible(listed);
    QPointer<MenuCategoriesScreen> self(this);
    // While the editor is busy the button stays visible but gets an empty action, so a tap starts
    // no second edit.
    m_add->setOnTap(listed && !busy ? std::function<void()>([self] {
        if (self)
            self->edit(std::nullopt, std::nullopt);
    })
                                    : std::function<void()>());
    if (error) {
        const bool retry = kind != WholeListRunner::ErrorKind::NoAccess;
        showPanel(m_error, *error, retry ? std::function<void()>([this] { m_editor->load(); }) : nullptr);
        return;
    }
    if (!rows) {
        showLoading();
        return;
    }
    const bool scoped = m_editor->isScoped();
    // The parent is the box above the tree; hiding it whole, not just its button, leaves no empty
    // strip there.
    m_assortment->parentWidget()->setVisible(scoped);
    m_list->searchField()->setVisible(!rows->isEmpty());
    const auto groups = CategoryTree::groups(*rows);
    const auto found = CategoryTree::search(groups, m_query);
    // One of three things shows. No rows: the empty text. Rows without a match, such as 5 rows and
    // a query that finds none: the list's no-matches state. Otherwise the tree.
    m_empty->setVisible(rows->isEmpty());
    m_tree->setVisible(!found.isEmpty());
    m_list->setNoMatches(!rows->isEmpty() && found.isEmpty());
    // The tap handlers read these groups back through shown(), so the positions they get and the
    // rows they look up belong to the same list.
    m_tree->setShown(
        {.groups = found, .scoped = scoped, .busy = busy, .draggable = m_query.trimmed().isEmpty()});
    showState(m_list);
    // What the tree says, for support logs and the end-to-end roads.
    QStringList names;
    // The names come from all groups, not from the search's result, so typing a query logs nothing
    // new. refresh runs often, hence the comparison with the last logged line; a renamed group or
    // a new order is logged again.
    for (const auto &group : groups)
        names.append(CategoryTree::text(group.row, "name"));
    if (const QString said = names.join(QStringLiteral(" | ")); said != m_loggedRows) {
        m_loggedRows = said;
        qCInfo(lcScreen).noquote() << "categories:" << said;
    }
}

void MenuCategoriesScreen::search(const QString &query)
{
    m_query = query;
    refresh();
}

void MenuCategoriesScreen::editAt(int group, int child)
{
    const auto &groups = m_tree->shown().groups;
    if (group < 0 || group >= groups.size())
        return;
    // A negative child means the group itself: (2, -1) edits the third group, (2, 0) its first
    // subgroup.
    if (child < 0) {
        edit(groups[group].row, std::nullopt);
        return;
    }
    if (child < groups[group].children.size())
        edit(groups[group].children[child], std::nullopt);
}

QCoro::Task<> MenuCategoriesScreen::edit(std::optional<Json> row, std::optional<QString> parentId)
{
    // No edit starts during a write, and without rows there would be no parents to offer.
    if (m_editor->isBusy() || !m_editor->rows())
        co_return;
    const MenuCategoriesL &t = menuCategoriesL();
    // An existing row brings its own parent and the argument is ignored. For a new one the
    // argument decides: none starts a top group, an id starts a subgroup under it.
    const std::optional<QString> parent = row ? CategoryTree::optText(*row, "parentId") : parentId;
    const QString editedId = row ? CategoryTree::text(*row, "id") : QString();
    QList<CategoryDialog::Choice> choices;
    for (const Json &candidate : *m_editor->rows()) {
        // Only top-level rows are offered as parents, which keeps the choice to two levels, and
        // the edited row is left out so that it cannot be put under itself.
        if (CategoryTree::isTopLevel(candidate) && (!row || CategoryTree::text(candidate, "id") != editedId))
            choices.append({CategoryTree::text(candidate, "id"), CategoryTree::text(candidate, "name")});
    }
    // Set by the form whenever it wrote a photo: leaving unsaved still reloads.
    auto pictureChanged = std::make_shared<bool>(false);
    auto *dialog = new CategoryDialog({.title = row ? t.category : (parent ? t.newSubgroup : t.newGroup),
                                       .row = row,
                                       .parentId = parent,
                                       .choices = choices,
                                       .api = m_api,
                                       .userId = m_user.id,
                                       .onPictureChanged = [pictureChanged] { *pictureChanged = true; }});
    QPointer<MenuCategoriesScreen> self(this);
    const std::optional<CategoryEditResult> result = co_await CategoryDialog::open(this, dialog);
    if (!self)
        co_return;
    // A saved form goes through apply and the photo flag is not looked at; the reload is for a
    // form left without a result.
    if (result) {
        const CategoryEditResult answer = *result;
        co_await m_editor->apply(row, answer);
    } else if (*pictureChanged) {
        co_await m_editor->reload();
    }
}

QString MenuCategoriesScreen::helpText() const
{
    const MenuCategoriesL &t = menuCategoriesL();
    return t.helpText + (m_editor->isScoped() ? t.helpScoped : QString());
}

void MenuCategoriesScreen::showHelp()
{
    const QString text = helpText();
    // The builder holds its own copy of the text, as showHelp returns without waiting for the
    // dialog.
    const kit::ModalBuilder builder = [text](QWidget *) -> QWidget * {
        QLabel *label = kit::wrappedLabel(text, 15, 400, kit::palette::officeText);
        label->setObjectName(QStringLiteral("categoriesHelpText"));
        label->setContentsMargins(4, 4, 4, 12);
        return new kit::OfficeDialogBody(label);
    };
    kit::openOfficeDialog(this, builder, menuCategoriesL().help, {.maxWidth = 420});
}

} // namespace velk::office
