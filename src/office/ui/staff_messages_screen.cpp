/*
 * Lists the staff messages and lets the user search, read, write and delete them. The data lives
 * in m_list; its changed signal runs refresh(), which sets the buttons and picks the loading,
 * error, empty or list page of m_body. The rows are rebuilt by fillRows() from the list and
 * m_query, and a search calls it directly without a new load. A tap on a row leads to open(),
 * whose delete button leads on to remove(), while compose() waits for a page that returns the sent
 * message. These coroutines hold a guarded pointer to the screen and test it after a wait, since
 * the screen can close in the meantime.
 */
#include "office/ui/staff_messages_screen.h"

#include "i18n/staff_messages_l.h"
#include "i18n/string_table.h"
#include "kit/busy_overlay.h"
#include "kit/confirm_action.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_divided_panel.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_form_page.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_refresh_action.h"
#include "kit/office/office_spinner.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/plain_label.h"
#include "kit/press_ink.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/staff_message_list.h"
#include "office/stock_captions.h"
#include "office/ui/message_compose_page.h"
#include "sync/offline_store.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

namespace {

constexpr QChar kEditIcon{0xe3c9};
constexpr QChar kImportantIcon{0xe000};
constexpr QChar kInfoIcon{0xe88e};
constexpr QChar kMailIcon{0xe158};

StaffMessageList::Texts listTexts()
{
    const StaffMessagesL &t = staffMessagesL();
    return {.noRight = t.noRight,
            .noConnection = t.noConnection,
            .allLocations = t.allLocations,
            .system = t.system,
            .news = t.news};
}

// Only a member equal to true counts. A missing one reads as null and a message that is no object
// is turned away first, so both are unimportant.
bool isImportant(const Json &message)
{
    return message.is_object() && message.value("important", Json()) == true;
}

QString readText(const Json &message)
{
    return fmt(staffMessagesL().readBy,
               {{QStringLiteral("n"), QString::number(StaffMessageList::readCount(message))}});
}

// A message's row: the icon by its kind, the title over the detail line,
// the readers at the end; a tap opens it.
QWidget *messageRow(const Json &message, const QString &sub, std::function<void()> onTap)
{
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(16, 12, 16, 12);
    line->setSpacing(12);
    const bool important = isImportant(message);
    // Importance wins over the kind: an important system message gets kImportantIcon, not
    // kInfoIcon.
    const QChar glyph = important                                  ? kImportantIcon
                        : memberText(message, "kind") == u"system" ? kInfoIcon
                                                                   : kMailIcon;
    QLabel *icon = iconLabel(glyph, 22, important ? palette::warning : palette::officeSecondary, content);
    icon->setObjectName(QStringLiteral("staffMessageIcon"));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QWidget(content);
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel *title = wrappedLabel(memberText(message, "title"), 15, 600,
                                 important ? palette::warning : palette::officeText, texts);
    title->setObjectName(QStringLiteral("staffMessageTitle"));
    // Cuts the title off after two lines, with 2 pixels to spare: a line spacing of 20 gives a
    // limit of 42.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(title);
    QLabel *detail = wrappedLabel(sub, 13, 400, palette::officeSecondary, texts);
    detail->setObjectName(QStringLiteral("staffMessageSub"));
    column->addWidget(detail);
    line->addWidget(texts, 1);
    QLabel *read = plainLabel(readText(message), 13, 400, palette::officeSecondary, content);
    read->setObjectName(QStringLiteral("staffMessageRead"));
    line->addWidget(read, 0, Qt::AlignVCenter);
    auto *ink = new PressInk(content);
    // rows() finds the message rows by this name, so the two must change together.
    ink->setObjectName(QStringLiteral("staffMessageRow"));
    ink->setOnTap(std::move(onTap));
    return ink;
}

} // namespace

// m_api and m_user are copies that compose() needs later. They must be initialised before m_list,
// which is given the moved parameters.
StaffMessagesScreen::StaffMessagesScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficePage(parent)
    , m_api(api)
    , m_user(user)
    , m_list(new StaffMessageList(std::move(api), std::move(user), listTexts(), this))
{
    setObjectName(QStringLiteral("staffMessagesScreen"));
    applyTheme(this, officeLightTheme(themeOf(this)));
    const StaffMessagesL &t = staffMessagesL();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<StaffMessagesScreen> self(this);
    m_refresh = new OfficeRefreshAction(
        [self] {
            if (self)
                self->m_list->load();
        },
        t.refresh);
    m_refresh->setObjectName(QStringLiteral("staffMessagesRefresh"));
    m_bar =
        officeAppBar(t.title, {.actions = {m_refresh, officeLockAction({.light = true, .userId = m_user.id})},
                               .light = true});
    column->addWidget(m_bar);

    m_body = new QStackedWidget(this);
    m_loading = officeLoading(m_body);
    m_body->addWidget(m_loading);
    // Starts without a text or a retry; refresh() supplies both when a load fails.
    m_error = new OfficeLoadError(QString(), {}, m_body);
    m_body->addWidget(m_error);
    m_empty = wrappedLabel(t.empty, 16, 400, palette::officeSecondary, m_body);
    m_empty->setObjectName(QStringLiteral("staffMessagesEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(32, 0, 32, 0);
    m_body->addWidget(m_empty);
    m_hint = wrappedLabel(t.hint, 13, 400, palette::officeSecondary);
    m_hint->setObjectName(QStringLiteral("staffMessagesHint"));
    m_hint->setContentsMargins(4, 0, 4, 8);
    m_panel = new OfficeDividedPanel;
    m_panel->setObjectName(QStringLiteral("staffMessagesPanel"));
    // The query is kept in m_query so that a reload or a change of language, which also end in
    // fillRows(), still show the filtered rows.
    m_listBody = new OfficeListBody({m_hint, m_panel},
                                    {.onSearch =
                                         [self](const QString &query) {
                                             if (!self)
                                                 return;
                                             self->m_query = query;
                                             self->fillRows();
                                         }},
                                    m_body);
    m_listBody->setObjectName(QStringLiteral("staffMessagesList"));
    m_body->addWidget(m_listBody);
    column->addWidget(m_body, 1);

    m_write = new BarButton(kEditIcon, t.write, {.light = true});
    m_write->setObjectName(QStringLiteral("staffMessagesWrite"));
    column->addWidget(officeFooterBar([this] { leave(); }, {.trailing = {m_write}, .light = true}));

    connect(m_list, &StaffMessageList::changed, this, &StaffMessagesScreen::refresh);
    // The fixed texts are set one by one. refresh() follows because the rows hold texts composed
    // when they were built, such as the number of readers, and have to be made again.
    bindTexts(this, [this] {
        const StaffMessagesL &texts = staffMessagesL();
        m_bar->setTitle(texts.title);
        m_refresh->setToolTipText(texts.refresh);
        m_empty->setText(texts.empty);
        m_hint->setText(texts.hint);
        m_write->setLabel(texts.write);
        refresh();
    });
    // Picks the first page and sets the buttons before any load has begun.
    refresh();
    // The spinner first; the load just after the opening.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->m_list->load();
        },
        Qt::QueuedConnection);
}

// Names the page now in front. Loading is the answer for whatever is none of the other three.
QString StaffMessagesScreen::showing() const
{
    QWidget *current = m_body->currentWidget();
    if (current == m_error)
        return QStringLiteral("error");
    if (current == m_empty)
        return QStringLiteral("empty");
    return current == m_listBody ? QStringLiteral("list") : QStringLiteral("loading");
}

// Gives the message rows in their order on the screen and skips anything else in the panel's
// layout.
QList<QWidget *> StaffMessagesScreen::rows() const
{
    QList<QWidget *> out;
    for (int i = 0; i < m_panel->rows()->count(); ++i) {
        if (QWidget *row = m_panel->rows()->itemAt(i)->widget();
            row && row->objectName() == u"staffMessageRow")
            out.append(row);
    }
    return out;
}

// The order of the tests matters: an error hides even messages that are already loaded, then comes
// a list not loaded yet, then an empty one, and only then the rows.
void StaffMessagesScreen::refresh()
{
    const bool loading = m_list->isLoading();
    const std::optional<QString> &error = m_list->error();
    m_refresh->setVisible(!error);
    m_refresh->setRefreshing(loading);
    m_refresh->button()->setEnabled(!loading);
    // Writing needs a loaded list without an error, but an empty list is enough, so the first
    // message can be written.
    m_write->setVisible(m_list->messages().has_value() && !error);
    QPointer<StaffMessagesScreen> self(this);
    // During a load the button stays in view with an empty handler, so a tap does not open the
    // compose page.
    m_write->setOnTap(loading ? std::function<void()>() : std::function<void()>([self] {
        if (self)
            self->compose();
    }));
    if (error) {
        // Stays empty when the list says a retry is of no use, and the error page then gets no
        // retry action.
        std::function<void()> retry;
        if (m_list->mayRetry()) {
            retry = [self] {
                if (self)
                    self->m_list->load();
            };
        }
        showOfficeLoadError(m_body, m_error, *error, std::move(retry));
        // m_error is read again after the call, so the name goes to whichever widget the call has
        // left there.
        m_error->setObjectName(QStringLiteral("staffMessagesError"));
        return;
    }
    if (!m_list->messages()) {
        m_body->setCurrentWidget(m_loading);
        return;
    }
    // A reload of an empty list stays on this page and is not faded; only the refresh button shows
    // it.
    if (m_list->messages()->isEmpty()) {
        m_body->setCurrentWidget(m_empty);
        return;
    }
    fillRows();
    // A reload draws the shown list at half strength until it ends.
    if (loading) {
        auto *faded = new QGraphicsOpacityEffect(m_listBody);
        faded->setOpacity(0.5);
        // The widget owns its effect and deletes the previous one when another is set, so repeated
        // refreshes during a load do not pile up. Setting null restores full strength.
        m_listBody->setGraphicsEffect(faded);
    } else {
        m_listBody->setGraphicsEffect(nullptr);
    }
    m_body->setCurrentWidget(m_listBody);
}

// Replaces all the rows with those that match m_query. The old ones are deleted at once, so this
// must not run inside a row's own tap handler; a tap goes to open(), which first waits for its
// dialog.
void StaffMessagesScreen::fillRows()
{
    QVBoxLayout *rows = m_panel->rows();
    while (QLayoutItem *item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<Json> shown = m_list->matching(m_query);
    QPointer<StaffMessagesScreen> self(this);
    for (const Json &message : shown) {
        // Each row keeps its own copy of the message, because `shown` ends with this call and the
        // list may be reloaded before the tap.
        rows->addWidget(messageRow(message, m_list->sub(message), [self, message] {
            if (self)
                self->open(message);
        }));
    }
    // refresh() sends an empty list to its own page, so no rows here means that the search found
    // nothing.
    m_listBody->setNoMatches(shown.isEmpty());
}

// Takes the message by value, as the coroutine outlives the tap handler that passes it.
QCoro::Task<> StaffMessagesScreen::open(Json message)
{
    QPointer self(this);
    const StaffMessagesL &t = staffMessagesL();
    const QString sub = m_list->sub(message);
    // Captures by reference, which holds because the locals stay in the coroutine's frame while it
    // waits for the dialog. The click handlers below live longer than this call and so copy only
    // `modal`.
    auto builder = [&](QWidget *modal) -> QWidget * {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        QLabel *detail = wrappedLabel(sub, 12, 400, palette::officeSecondary, content);
        detail->setObjectName(QStringLiteral("staffMessageDetailSub"));
        column->addWidget(detail);
        column->addWidget(wrappedLabel(readText(message), 12, 400, palette::officeSecondary, content));
        column->addSpacing(6);
        QLabel *body = wrappedLabel(memberText(message, "body"), 16, 400, palette::officeText, content);
        body->setObjectName(QStringLiteral("staffMessageBody"));
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(body);
        auto *buttons = new QWidget(modal);
        auto *row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        auto *remove = new KitButton(t.remove,
                                     {.kind = KitButton::Kind::Outlined,
                                      .label = rgba(palette::error),
                                      .outline = rgba(palette::error)},
                                     buttons);
        remove->setObjectName(QStringLiteral("staffMessageDelete"));
        auto *close =
            new KitButton(t.close, {.kind = KitButton::Kind::Filled, .fill = rgba(palette::accent)}, buttons);
        close->setObjectName(QStringLiteral("staffMessageClose"));
        row->addWidget(remove, 1);
        row->addWidget(close, 1);
        // The dialog answers true for delete and false for close. One dismissed without an answer
        // gives no value, which is read below as false.
        QObject::connect(remove, &QAbstractButton::clicked, modal,
                         [modal] { Navigator::of(modal)->popFromWith(modal, true); });
        QObject::connect(close, &QAbstractButton::clicked, modal,
                         [modal] { Navigator::of(modal)->popFromWith(modal, false); });
        return new OfficeDialogBody(content, buttons, modal);
    };
    const QString title = memberText(message, "title");
    const OfficeDialogOptions options{.maxWidth = kDialogWidth};
    const std::optional<bool> deleting = co_await showOfficeDialog<bool>(this, builder, title, options);
    if (!self || !deleting.value_or(false))
        co_return;
    // The delete button has only closed the dialog so far; remove() asks its own question before
    // anything is deleted.
    co_await remove(std::move(message));
}

// Asks first, deletes under the busy overlay, then reports the outcome in a toast. It touches no
// row itself, since the screen redraws when the list signals a change.
QCoro::Task<> StaffMessagesScreen::remove(Json message)
{
    QPointer self(this);
    const StaffMessagesL &t = staffMessagesL();
    ConfirmRequest question{.title =
                                fmt(t.deleteTitle, {{QStringLiteral("name"), memberText(message, "title")}}),
                            .message = t.deleteMessage,
                            .confirmLabel = t.remove,
                            .cancelLabel = t.cancel,
                            .danger = true,
                            .light = true};
    const bool confirmed = co_await confirmAction(this, std::move(question));
    if (!self || !confirmed)
        co_return;
    StaffMessageList *list = m_list;
    const QString id = memberText(message, "id");
    // The inner coroutine reads `list` and `id` from this closure, so the closure is a local that
    // lasts through the wait below. It copies both and does not need the screen.
    auto removal = [list, id]() -> QCoro::Task<std::optional<QString>> {
        co_return co_await list->remove(id);
    };
    const std::optional<QString> failure = co_await runWithBusy(this, removal);
    if (!self)
        co_return;
    // A text means the removal failed: it is shown as it came, and neither the sync nor the
    // success toast follows.
    if (failure) {
        showVelkToast(this, *failure, ToastKind::Error);
        co_return;
    }
    // The tills lose it at their next sync; this one at once.
    OfflineStore::instance().sync();
    showVelkToast(this, t.deleted, ToastKind::Success);
}

// Opens the compose page with the locations the list has loaded and waits for the message it
// sends.
QCoro::Task<> StaffMessagesScreen::compose()
{
    QPointer self(this);
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    const std::optional<Json> sent =
        co_await navigator->push<Json>(MessageComposePage::page(m_api, m_user, m_list->locations()));
    // Leaving the page without sending gives no value, and the list stays as it was.
    if (!self || !sent)
        co_return;
    // The sent message goes into the list straight from the page's answer, so no new load is
    // started here.
    m_list->prepend(*sent);
    showVelkToast(this, staffMessagesL().sent, ToastKind::Success);
}

} // namespace velk::office
