/*
 * Lists the till's messages from the offline store, opens one on a tap and lets permitted users
 * write a new one. The store is the only source of the rows: its changed signal runs onStore,
 * which fits the number of row widgets to the messages and fills them again. openMessage marks a
 * message as read in the store before it shows it, and compose pushes the form page and waits for
 * its result. The screen can be closed during these waits, so both coroutines check a QPointer
 * afterwards.
 */
#include "office/ui/messages_screen.h"

#include "i18n/messages_l.h"
#include "i18n/staff_messages_l.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_form_page.h"
#include "kit/office/office_lock_action.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/office_rules.h"
#include "office/ui/message_compose_page.h"
#include "office/ui/message_detail_sheet.h"
#include "office/ui/message_row.h"
#include "sync/offline_store.h"
#include "sync/till_messages.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velk::office {

namespace {

constexpr QChar kWriteIcon{0xe3c9};

} // namespace

MessagesScreen::MessagesScreen(ServiceClient api, RosterUser user, bool officeLook, QWidget *parent)
    : OfficePage(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_officeLook(officeLook)
{
    setObjectName(QStringLiteral("messagesScreen"));
    if (m_officeLook)
        applyTheme(this, officeLightTheme(themeOf(this)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    OfficeAppBar *bar = officeAppBar(
        messagesL().title,
        {.actions = {officeLockAction({.light = m_officeLook, .userId = m_user.id})}, .light = m_officeLook});
    column->addWidget(bar);

    // The empty text and the scroll area have the same stretch in the column; onStore shows one
    // and hides the other.
    m_empty = wrappedLabel(messagesL().empty, 15, 400,
                           m_officeLook ? palette::officeSecondary : palette::tillSecondary);
    m_empty->setObjectName(QStringLiteral("messagesEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(32, 0, 32, 0);
    column->addWidget(m_empty, 1);

    m_list = new QWidget;
    m_list->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // This stretch has to stay the last item: it keeps the rows at the top, and onStore inserts in
    // front of it.
    m_rows->addStretch(1);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_list);
    m_scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
    // Managers write to the tills from here too, in the office look.
    QList<QWidget *> trailing;
    // In the till look, or without the permission, m_write stays null, so later uses have to check
    // it.
    if (m_officeLook && officeCan(m_user, QStringLiteral("messages.send"))) {
        m_write = new BarButton(kWriteIcon, staffMessagesL().write, {.light = true});
        m_write->setObjectName(QStringLiteral("messagesWrite"));
        QPointer<MessagesScreen> self(this);
        m_write->setOnTap([self] {
            if (self)
                self->compose();
        });
        trailing.append(m_write);
    }
    column->addWidget(officeFooterBar([this] { leave(); }, {.trailing = trailing, .light = m_officeLook}));

    connect(&OfflineStore::instance().messages(), &TillMessages::changed, this, &MessagesScreen::onStore);
    // Sets the texts given at construction again and calls onStore, so the rows are filled anew
    // along with them.
    bindTexts(this, [this, bar] {
        bar->setTitle(messagesL().title);
        m_empty->setText(messagesL().empty);
        if (m_write)
            m_write->setLabel(staffMessagesL().write);
        onStore();
    });
}

// Gives the form no location list, so the form asks the service for one itself. An empty result
// means it was left without sending, and no toast is shown.
QCoro::Task<> MessagesScreen::compose()
{
    QPointer<MessagesScreen> self(this);
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    // The sent message reaches this list through the sync the page starts.
    const std::optional<Json> sent =
        co_await navigator->push<Json>(MessageComposePage::page(m_api, m_user, std::nullopt));
    if (self && sent)
        showVelkToast(this, staffMessagesL().sent, ToastKind::Success);
}

QList<MessageRow *> MessagesScreen::rows() const
{
    return m_rowWidgets;
}

// Widgets belong to positions, not to messages: going from 3 messages to 5 keeps three rows, adds
// two at the end and then fills all five.
void MessagesScreen::onStore()
{
    const QList<Json> &messages = OfflineStore::instance().messages().items();
    m_empty->setVisible(messages.isEmpty());
    m_scroll->setVisible(!messages.isEmpty());
    while (m_rowWidgets.size() > messages.size()) {
        // Deleting a widget also takes it out of the layout. There is one divider fewer than rows,
        // so dropping from 3 rows to none deletes two dividers and finds none left for the last
        // row.
        delete m_rowWidgets.takeLast();
        if (!m_dividers.isEmpty())
            delete m_dividers.takeLast();
    }
    while (m_rowWidgets.size() < messages.size()) {
        const int index = int(m_rowWidgets.size());
        if (index > 0) {
            auto *divider = new QWidget(m_list);
            divider->setFixedHeight(1);
            divider->setAutoFillBackground(true);
            QPalette colours = divider->palette();
            colours.setColor(QPalette::Window,
                             rgba(m_officeLook ? palette::officeOutline : palette::tillOutline));
            divider->setPalette(colours);
            // One place before the end is just in front of the stretch. With two rows the layout
            // is row, divider, row, stretch, so the next divider goes in at 3 and its row at 4.
            m_rows->insertWidget(m_rows->count() - 1, divider);
            m_dividers.append(divider);
        }
        auto *row = new MessageRow(m_officeLook, m_list);
        QPointer<MessagesScreen> self(this);
        // The row knows only its position and looks the message up at the tap, so a reused row
        // opens what the store holds there now. The index check covers a list that has become
        // shorter.
        row->setOnTap([self, index] {
            if (!self)
                return;
            const QList<Json> &now = OfflineStore::instance().messages().items();
            if (index < now.size())
                self->openMessage(now[index]);
        });
        m_rows->insertWidget(m_rows->count() - 1, row);
        m_rowWidgets.append(row);
    }
    // After both loops there are as many rows as messages, so each index is valid.
    for (qsizetype i = 0; i < messages.size(); ++i)
        m_rowWidgets[i]->setMessage(TillMessage::from(messages[i]));
}

// Takes the message by value, because the store's list can change while this coroutine waits and a
// reference into it would not last.
QCoro::Task<> MessagesScreen::openMessage(Json message)
{
    QPointer<MessagesScreen> self(this);
    const TillMessage shown = TillMessage::from(message);
    // The store marks it at once and notifies (the row, the badge), then
    // tells the service; a mark it cannot send waits for the next sync.
    const QStringList ids(shown.id);
    co_await OfflineStore::instance().messages().markRead(ids, m_api, m_user.id);
    // No modal opens if the screen was deleted or is no longer the one shown when the marking is
    // done.
    if (!self || !Navigator::isShown(self))
        co_return;
    co_await showMessageDetail(self, std::move(message), m_officeLook);
}

} // namespace velk::office
