/*
 * Builds the form of a new message, keeps the page's save offer in step with its fields and sends
 * the message. Each edit of title, text or importance runs follow, which sets the counter, the
 * text height and the save offer. send takes a lock in m_sending, copies the fields and waits for
 * the service; then it pops the page with the answer, or shows a toast and unlocks. The form can
 * be deleted during a wait, so both coroutines check a QPointer before they touch it again.
 */
#include "office/ui/message_compose_page.h"

#include "core/service/api_rejected.h"
#include "core/service/staff_requests.h"
#include "core/snapshot.h"
#include "i18n/staff_messages_l.h"
#include "kit/busy_overlay.h"
#include "kit/navigator.h"
#include "kit/office/office_field.h"
#include "kit/office/office_form_card.h"
#include "kit/office/office_form_page.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/toggle_switch.h"
#include "office/stock_captions.h"
#include "sync/offline_store.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// In text lines, not pixels; follow keeps the height of the text field between the two.
constexpr int kBodyLeastLines = 5;
constexpr int kBodyMostLines = 10;

} // namespace

// A missing location list and an empty one differ: only the missing one makes the form ask the
// service, while an empty one is taken as it is and hides the target field.
MessageComposePage::MessageComposePage(ServiceClient api, RosterUser user,
                                       std::optional<QList<Json>> locations, QWidget *parent)
    : QWidget(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_locations(locations.value_or(QList<Json>()))
{
    setObjectName(QStringLiteral("messageCompose"));
    const StaffMessagesL &t = staffMessagesL();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    QLabel *hint = wrappedLabel(t.hint, 13, 400, palette::officeSecondary);
    m_title = settingsLineEdit(QString(), nullptr);
    m_title->setObjectName(QStringLiteral("composeTitle"));
    m_title->setMaxLength(kTitleLength);
    auto *titleField = new OfficeField(t.titleField, settingsFieldWithClear(m_title, nullptr));

    m_body = settingsTextEdit(QString(), kBodyLeastLines, nullptr);
    m_body->setObjectName(QStringLiteral("composeBody"));
    m_counter = plainLabel(QString(), 12, 400, palette::officeSecondary);
    m_counter->setObjectName(QStringLiteral("composeCounter"));
    m_counter->setAlignment(Qt::AlignTrailing);
    auto *bodyBox = new QWidget;
    auto *bodyColumn = new QVBoxLayout(bodyBox);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(2);
    bodyColumn->addWidget(m_body);
    bodyColumn->addWidget(m_counter);
    auto *bodyField = new OfficeField(t.textField, bodyBox);

    m_target = settingsDropDown(nullptr);
    m_target->setObjectName(QStringLiteral("composeTarget"));
    m_targetField = new OfficeField(t.to, m_target);

    m_important = new ToggleSwitch(false);
    m_important->setObjectName(QStringLiteral("composeImportant"));
    auto *importantBox = new QWidget;
    auto *importantColumn = new QVBoxLayout(importantBox);
    importantColumn->setContentsMargins(0, 0, 0, 0);
    importantColumn->setSpacing(0);
    importantColumn->addWidget(settingsSwitchRow(t.important, m_important, importantBox));
    importantColumn->addWidget(
        wrappedLabel(t.importantLine, 13, 400, palette::officeSecondary, importantBox));

    column->addWidget(
        new OfficeFormCard(std::nullopt, {hint, titleField, bodyField, m_targetField, importantBox}));
    column->addStretch(1);

    // Enter on the title moves on to the text.
    connect(m_title, &QLineEdit::returnPressed, m_body, [this] { m_body->setFocus(); });
    connect(m_title, &QLineEdit::textChanged, this, &MessageComposePage::follow);
    // The blocker keeps setPlainText from emitting textChanged and entering this handler again.
    // 4100 characters pasted into an empty field leave the first 4000, counted in UTF-16 units as
    // QString does. Setting the text anew also clears the undo history and moves the cursor, hence
    // the jump to the end.
    connect(m_body, &QPlainTextEdit::textChanged, this, [this] {
        // At most kBodyLength characters: a paste beyond them is cut.
        const QString text = m_body->toPlainText();
        if (text.size() > kBodyLength) {
            const QSignalBlocker quiet(m_body);
            m_body->setPlainText(text.left(kBodyLength));
            m_body->moveCursor(QTextCursor::End);
        }
        follow();
    });
    connect(m_important, &QAbstractButton::toggled, this, &MessageComposePage::follow);
    placeTarget();
    // When page builds the form there is no page around it yet, so this call sets only the counter
    // and the height.
    follow();
    QPointer<QLineEdit> title(m_title);
    // Queued, so the focus is set once control is back in the event loop and the caller has had
    // the chance to place the form. Nothing happens if the field is gone by then.
    QMetaObject::invokeMethod(
        m_title,
        [title] {
            if (title)
                title->setFocus();
        },
        Qt::QueuedConnection);
    // Not awaited: the form can be used at once, and the target field appears later if two or more
    // locations come back.
    if (!locations)
        loadLocations();
}

// The user is copied into the form, not moved, because its id is still read for the page settings
// below.
OfficeFormPage *MessageComposePage::page(ServiceClient api, RosterUser user,
                                         std::optional<QList<Json>> locations)
{
    const StaffMessagesL &t = staffMessagesL();
    auto *form = new MessageComposePage(std::move(api), user, std::move(locations));
    // The page may ask for a snapshot when the form is already deleted; it then gets an empty one.
    QPointer<MessageComposePage> live(form);
    OfficeFormSettings settings{.snapshot =
                                    [live] {
                                        if (!live)
                                            return Snapshot();
                                        // Title and text are trimmed as in send, so spaces added
                                        // around them do not count as a change. Sending to all
                                        // locations is held as an empty string.
                                        return Snapshot::list({live->m_title->text().trimmed(),
                                                               live->m_body->toPlainText().trimmed(),
                                                               live->m_important->isChecked(),
                                                               live->chosenLocation().value_or(QString())});
                                    },
                                .title = t.newMessage,
                                .saveLabel = t.send,
                                .backLabel = t.cancel,
                                .maxWidth = kPageWidth,
                                .userId = user.id};
    auto *page = new OfficeFormPage(std::move(settings), form);
    page->setObjectName(QStringLiteral("messageComposePage"));
    // Run again now that the page exists, so that follow can find it and make the first save
    // offer.
    form->follow();
    return page;
}

bool MessageComposePage::valid() const
{
    return !m_title->text().trimmed().isEmpty() && !m_body->toPlainText().trimmed().isEmpty();
}

// Has to run after each change of a field or of m_sending, since the save offer is made here. A
// QPlainTextEdit measures its document's height in lines, so the value can be clamped as a line
// count: 3 gives 5, 7 stays 7 and 30 gives 10.
void MessageComposePage::follow()
{
    m_counter->setText(QString::number(m_body->toPlainText().size()) + u'/' + QString::number(kBodyLength));
    // From five lines high up to ten, then it scrolls.
    const int lines = std::clamp(int(m_body->document()->size().height()), kBodyLeastLines, kBodyMostLines);
    const int lineHeight = QFontMetrics(m_body->font()).lineSpacing();
    // Lines to pixels, with the document margin above and below and 8 more: 5 lines of 20 with a
    // margin of 4 give 100 + 8 + 8 = 116.
    m_body->setFixedHeight(lineHeight * lines + 2 * int(m_body->document()->documentMargin()) + 8);
    if (OfficeFormPage *form = OfficeFormPage::of(this)) {
        QPointer<MessageComposePage> self(this);
        // The offer is off while the title or the text is blank, and while a message is on its
        // way.
        form->offerSave(valid() && !m_sending, this, [self] {
            if (self)
                self->send();
        });
    }
}

// Rebuilds the choices and restores the earlier one by its id, since its position may have
// changed. An id that is no longer listed gives -1 from findData, which max turns into 0, the
// entry for all locations.
void MessageComposePage::placeTarget()
{
    // Read before clear, which drops the item data that holds the choice.
    const QString chosen = chosenLocation().value_or(QString());
    const QSignalBlocker quiet(m_target);
    m_target->clear();
    m_target->addItem(staffMessagesL().allLocations, QVariant());
    for (const Json &location : m_locations)
        m_target->addItem(memberText(location, "name"), memberText(location, "id"));
    const int again = chosen.isEmpty() ? 0 : m_target->findData(chosen);
    m_target->setCurrentIndex(std::max(again, 0));
    m_targetField->setVisible(m_locations.size() >= 2);
}

// None means all locations. That covers fewer than two known locations, when the field is hidden,
// as well as entry 0 and an index of -1.
std::optional<QString> MessageComposePage::chosenLocation() const
{
    if (m_locations.size() < 2 || !m_target || m_target->currentIndex() <= 0)
        return std::nullopt;
    return m_target->currentData().toString();
}

QCoro::Task<> MessageComposePage::loadLocations()
{
    QPointer self(this);
    std::optional<Json> answer;
    try {
        answer = co_await core::StaffRequests(m_api).officeMessages().list(m_user.id);
    } catch (const std::exception &) {
        // Without the list the message goes to every location.
    }
    if (!self || !answer)
        co_return;
    m_locations.clear();
    // end() also stands for an answer that is no object, so any answer without a "locations" array
    // leaves the list empty and the target hidden.
    const auto it = answer->is_object() ? answer->find("locations") : answer->end();
    if (it != answer->end() && it->is_array()) {
        for (const Json &location : *it)
            m_locations.append(location);
    }
    placeTarget();
}

// A second call during the wait returns at once, because m_sending is set before the first
// suspension.
QCoro::Task<> MessageComposePage::send()
{
    if (!valid() || m_sending)
        co_return;
    QPointer self(this);
    m_sending = true;
    follow();
    // Everything the request needs is copied before the wait, so later edits do not change it and
    // the request does not depend on the form staying alive.
    const QString title = m_title->text().trimmed();
    const QString body = m_body->toPlainText().trimmed();
    const bool important = m_important->isChecked();
    const std::optional<QString> location = chosenLocation();
    const ServiceClient api = m_api;
    const QString userId = m_user.id;
    std::optional<Json> sent;
    std::optional<QString> failure;
    try {
        // A coroutine lambda reads its captures from the lambda object, so it is kept in a local
        // that lasts through the wait.
        auto sending = [api, body, important, location, title, userId]() -> QCoro::Task<Json> {
            co_return co_await core::StaffRequests(api).sendOfficeMessage(body, important, location, title,
                                                                          userId);
        };
        sent = co_await runWithBusy(this, sending);
    } catch (const core::ApiRejected &refused) {
        // A refusal shows the service's own words, or the general failure text when it gives none
        // or an empty string. Other exceptions are reported as a missing connection.
        const QString said = refused.error().value_or(QString());
        failure = said.isEmpty() ? staffMessagesL().sendFailed : said;
    } catch (const std::exception &) {
        failure = staffMessagesL().noConnection;
    }
    // The sync starts even if the form has been closed meanwhile, because the message has been
    // sent. m_sending stays set on this path, so a form that is closing cannot send again.
    if (sent) {
        // The tills, this one included, fetch it at their next sync.
        OfflineStore::instance().sync();
        if (self) {
            if (Navigator *navigator = Navigator::of(self))
                navigator->popFromWith(self.data(), *sent);
        }
        co_return;
    }
    if (!self)
        co_return;
    showVelkToast(this, *failure, ToastKind::Error);
    // Only a failure unlocks the form. The fields are not cleared, so the message can be sent
    // again, and follow renews the save offer.
    m_sending = false;
    follow();
}

} // namespace velk::office
