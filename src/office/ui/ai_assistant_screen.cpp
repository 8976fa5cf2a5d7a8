/*
 * Runs the assistant's chat page: period chips on top, the scrolling conversation, suggested
 * questions and a field for typing. AiConversation holds the messages, the period, the busy state
 * and the error; the widgets call its ask, analyze, clear and changePeriod and do not touch that
 * state themselves. Its changed signal comes back to refresh, which sets the controls and has
 * fillChat build the conversation anew, after which the page scrolls to the end and logs the chat.
 * A user without the right gets a notice in place of all this, and the constructor stops there.
 */
#include "office/ui/ai_assistant_screen.h"

#include "core/menu/menu.h"
#include "i18n/ai_assistant_l.h"
#include "i18n/string_table.h"
#include "kit/flow_layout.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_option.h"
#include "kit/office/office_period_chips.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_width_box.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "office/ai_conversation.h"
#include "office/office_rules.h"
#include "sync/offline_store.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

constexpr QChar kBinIcon{0xe872};
constexpr QChar kSparkles{0xe65f};
constexpr QChar kSendIcon{0xe163};
constexpr QRgb kErrorRed = 0xFFFF453A;
// The periods on offer, in days; the number is both shown on the chip and passed to changePeriod.
constexpr int kPeriods[] = {7, 14, 30, 90};
constexpr int kMostLines = 4;

// A free function because its result goes to the base class's constructor, before this class has
// members. The buttons exist only for a user with the permission, and the constructor looks them
// up by object name after its own check of allowed().
QList<QWidget *> footerButtons(const RosterUser &user)
{
    if (!officeCan(user, QString::fromLatin1(AiConversation::kPermission)))
        return {};
    const AiAssistantL &t = aiAssistantL();
    auto *clear = new BarButton(kBinIcon, t.clear, {.light = true});
    clear->setObjectName(QStringLiteral("ai-clear"));
    auto *analyze = new BarButton(icon::barChart, t.analyze,
                                  {.light = true, .colour = QColor::fromRgba(palette::accent)});
    analyze->setObjectName(QStringLiteral("ai-analyze"));
    return {clear, analyze};
}

// Holding the shared pointer keeps the menu alive while its name is read, even if the store swaps
// it meanwhile. Without a menu or a name the result is empty.
QString locationName()
{
    const std::shared_ptr<const Menu> menu = OfflineStore::instance().menu();
    return menu && menu->locationName ? *menu->locationName : QString();
}

// Writes a colour the way style sheets take it, with the opacity as a percentage; the colour's own
// alpha is ignored. kErrorRed at 12 becomes "rgba(255, 69, 58, 12%)".
QString rgbaText(QRgb colour, int alphaPercent)
{
    return QStringLiteral("rgba(%1, %2, %3, %4%)")
        .arg(qRed(colour))
        .arg(qGreen(colour))
        .arg(qBlue(colour))
        .arg(alphaPercent);
}

// A box with a tinted fill and an outline.
QWidget *panel(const QString &name, const QString &fill, const QString &border)
{
    // The box has no parent yet; the caller adds it to one.
    auto *box = new QWidget;
    box->setObjectName(name);
    // A plain QWidget needs this attribute to draw the border and rounded corners of its style
    // sheet.
    box->setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the object name, so the labels inside do not take on the fill and
    // border. The name must therefore work as a style sheet id.
    box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                           .arg(name, fill, border));
    return box;
}

QLabel *chatText(const QString &text, QWidget *parent)
{
    QLabel *label = wrappedLabel(text, 14, 400, palette::officeText, parent);
    label->setObjectName(QStringLiteral("aiText"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// A row that keeps its children where put, left or right, whatever the
// interface's direction.
QHBoxLayout *absoluteRow(QWidget *row)
{
    row->setLayoutDirection(Qt::LeftToRight);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    return line;
}

} // namespace

// user is read for the buttons, the page's id and m_user before it is moved into the conversation,
// so the body below must not use it again.
AiAssistantScreen::AiAssistantScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficeReportScaffold(
          {.title = aiAssistantL().title, .trailing = footerButtons(user), .userId = user.id}, new QWidget,
          parent)
    , m_user(user)
{
    setObjectName(QStringLiteral("aiAssistantScreen"));
    m_chat = new AiConversation(std::move(api), std::move(user), this);
    auto *body = OfficeReportScaffold::body();
    body->setObjectName(QStringLiteral("aiBody"));
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    const AiAssistantL &t = aiAssistantL();
    if (!m_chat->allowed()) {
        m_noRights = new OfficeLoadError(t.noRights, {}, body);
        m_noRights->setObjectName(QStringLiteral("aiNoRights"));
        m_column->addWidget(m_noRights);
        // From here on a page without rights has no chat, field or buttons. resizeEvent can still
        // be called on it, which is why it tests m_list.
        return;
    }
    // footerButtons made these two for the base class, and the object name is the one link back to
    // them.
    m_clear = findChild<BarButton *>(QStringLiteral("ai-clear"));
    m_analyze = findChild<BarButton *>(QStringLiteral("ai-analyze"));
    placeChips();

    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 0, 16, 12);
    column->setSpacing(10);
    m_chatContent = new QWidget;
    m_list = verticalScroll(m_chatContent, page);
    m_list->setObjectName(QStringLiteral("aiChat"));
    column->addWidget(m_list, 1);

    auto *chips = new QWidget(page);
    auto *flow = new FlowLayout(chips, 8);
    for (const QString &text : {t.suggestion1, t.suggestion2, t.suggestion3, t.suggestion4}) {
        auto *chip = new OfficeChip(text, false, chips);
        chip->setObjectName(QStringLiteral("aiSuggestion"));
        QPointer<AiAssistantScreen> self(this);
        // The chip's caption is itself the question that is sent.
        connect(chip, &QAbstractButton::clicked, this, [self, chip] {
            if (self)
                self->m_chat->ask(chip->text());
        });
        flow->addWidget(chip);
        m_suggestions.append(chip);
    }
    column->addWidget(chips);

    auto *composer = new QWidget(page);
    auto *row = new QHBoxLayout(composer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *field = new QWidget(composer);
    auto *fieldColumn = new QVBoxLayout(field);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->setSpacing(4);
    QLabel *label = settingsCaption(field);
    label->setText(t.inputLabel);
    fieldColumn->addWidget(label);
    m_question = settingsTextEdit(t.inputHint, 1, field);
    m_question->setObjectName(QStringLiteral("ai-question"));
    // Tab moves on to the next control instead of putting a tab character into the question.
    m_question->setTabChangesFocus(true);
    // Lets eventFilter see Enter before the field turns it into a line break.
    m_question->installEventFilter(this);
    fieldColumn->addWidget(m_question);
    row->addWidget(field, 1);
    m_send = new KitButton(
        t.send,
        {.kind = KitButton::Kind::Filled, .fill = QColor::fromRgba(palette::actionFill), .icon = kSendIcon},
        composer);
    m_send->setObjectName(QStringLiteral("ai-send"));
    row->addWidget(m_send, 0, Qt::AlignBottom);
    column->addWidget(composer);
    // Centred at the page width by the layout, not by a width box: the
    // chips' flow gives the page a height for its width, and the box would
    // keep it at that height instead of letting the chat fill the screen.
    page->setMaximumWidth(kOfficePageWidth);
    auto *centred = new QHBoxLayout;
    centred->setContentsMargins(0, 0, 0, 0);
    centred->addWidget(page, 1);
    m_column->addLayout(centred, 1);

    // Where the question and its button are, for support logs and the
    // end-to-end roads.
    new ScreenPlaces(this, QStringLiteral("ai assistant"),
                     [](const QString &name) { return name == u"ai-question" || name == u"ai-send"; });
    QPointer<AiAssistantScreen> self(this);
    connect(m_send, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->askTyped();
    });
    connect(m_question, &QPlainTextEdit::textChanged, this, [self] {
        if (!self)
            return;
        // At most 1000 characters, without a counter.
        const QString text = self->m_question->toPlainText();
        // The limit is applied after the edit, by cutting the end of the whole text: five
        // characters too many, even pasted in the middle, cost the last five.
        if (text.size() > AiConversation::kLongestQuestion) {
            // Without the blocker, setPlainText would emit textChanged and run this handler again
            // from inside itself. The refresh below then covers the shortened text as well.
            const QSignalBlocker quiet(self->m_question);
            self->m_question->setPlainText(text.left(AiConversation::kLongestQuestion));
            // setPlainText puts the cursor back at the start, and typing would go on there.
            self->m_question->moveCursor(QTextCursor::End);
        }
        self->refresh();
    });
    m_clear->setOnTap([self] {
        if (self)
            self->m_chat->clear();
    });
    m_analyze->setOnTap([self] {
        if (self)
            self->m_chat->analyze();
    });
    // The order counts: refresh puts the new content into the scroll area, and scrollToEnd then
    // aims at the end of that content.
    connect(m_chat, &AiConversation::changed, this, [self] {
        if (!self)
            return;
        self->refresh();
        self->scrollToEnd();
        self->logChat();
    });
    // The field is emptied on this signal, not when the question is sent, so the text stays until
    // the conversation reports it as taken. Clearing it also fires textChanged, which disables the
    // send button and brings the field back to one line.
    connect(m_chat, &AiConversation::inputConsumed, this, [self] {
        if (self)
            self->m_question->clear();
    });
    bindTexts(this, [self] {
        if (self)
            self->refresh();
    });
    refresh();
}

// Gives each message as role, colon and content, in the order of the conversation; logChat builds
// on it.
QStringList AiAssistantScreen::bubbles() const
{
    QStringList out;
    for (const AiMessage &message : m_chat->messages())
        out.append(message.role + QStringLiteral(": ") + message.content);
    return out;
}

void AiAssistantScreen::logChat() const
{
    // Leaves early so that the whole conversation is not copied and joined for a log nobody has
    // turned on.
    if (!lcScreen().isInfoEnabled())
        return;
    QStringList lines;
    // Line breaks and runs of spaces become single spaces, so the chat stays on one log line:
    // "one", a break and "two" are logged as "one two".
    for (const QString &bubble : bubbles())
        lines.append(bubble.simplified());
    if (m_chat->isBusy())
        lines.append(aiAssistantL().thinking);
    if (const std::optional<AiError> &error = m_chat->error())
        lines.append(QStringLiteral("error: ") + (error->title + u' ' + error->detail).simplified());
    qCInfo(lcScreen).noquote() << "ai chat:" << lines.join(QStringLiteral(" | "));
}

// The send button and the Enter key both come here. The text is passed as typed and the field is
// left alone; inputConsumed empties it.
void AiAssistantScreen::askTyped()
{
    m_chat->ask(m_question->toPlainText());
}

bool AiAssistantScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The field's keyboard action is "send": Enter asks, Shift+Enter breaks the line.
    if (watched == m_question && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return and the keypad's Enter are separate keys in Qt. Shift is the one modifier that
        // counts, so Ctrl+Enter asks too.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            askTyped();
            // Marks the key as handled; otherwise the field would also insert a line break.
            return true;
        }
    }
    return OfficeReportScaffold::eventFilter(watched, event);
}

void AiAssistantScreen::resizeEvent(QResizeEvent *event)
{
    OfficeReportScaffold::resizeEvent(event);
    // The user's bubbles get a maximum width in pixels worked out from the viewport, so a new size
    // means building the chat again.
    if (m_list)
        fillChat();
}

void AiAssistantScreen::placeChips()
{
    // refresh comes through here on every keystroke, so the chips are kept as long as they were
    // made for the current period.
    if (m_chips && m_chipsFor == m_chat->period())
        return;
    m_chipsFor = m_chat->period();
    QList<OfficeOption> options;
    for (int days : kPeriods)
        options.append(
            {days, fmt(aiAssistantL().periodChip, {{QStringLiteral("n"), QString::number(days)}})});
    QPointer<AiAssistantScreen> self(this);
    auto *chips = new OfficePeriodChips(options, m_chat->period(), [self](const QVariant &value) {
        if (self)
            self->m_chat->changePeriod(value.toInt());
    });
    chips->setObjectName(QStringLiteral("aiPeriods"));
    if (m_chips) {
        m_column->replaceWidget(m_chips, chips);
        // Taken off the page right away but deleted later, because the callback of these very
        // chips may still be running: a tap calls changePeriod, which can lead back here.
        m_chips->setParent(nullptr);
        m_chips->deleteLater();
    } else {
        // Index 0 keeps the chips above the chat, whatever the column holds by then.
        m_column->insertWidget(0, chips);
    }
    m_chips = chips;
}

// The one place that sets the controls from the conversation's state. It runs after typing, after
// a change in the conversation and on new texts, so it must stay fit to be called repeatedly.
void AiAssistantScreen::refresh()
{
    const bool busy = m_chat->isBusy();
    placeChips();
    // With no messages there is nothing to clear, so the button is hidden, not just disabled.
    m_clear->setVisible(!m_chat->messages().isEmpty());
    m_clear->setEnabled(!busy);
    m_analyze->setEnabled(!busy);
    for (QAbstractButton *chip : m_suggestions)
        chip->setEnabled(!busy);
    // Spaces and line breaks alone do not count as a question.
    m_send->setEnabled(!busy && !m_question->toPlainText().trimmed().isEmpty());
    // One to four lines high.
    const int lines = std::clamp(int(m_question->document()->size().height()), 1, kMostLines);
    const int lineHeight = QFontMetrics(m_question->font()).lineSpacing();
    // A plain text document gives its height in lines, not pixels, hence the multiplication. With
    // a line spacing of 17 and a document margin of 4, three lines make 51 + 8 + 8 = 67 pixels;
    // seven lines are held at four and make 84, and the field scrolls.
    m_question->setFixedHeight(lineHeight * lines + 2 * int(m_question->document()->documentMargin()) + 8);
    fillChat();
}

// Builds the whole chat from the conversation's state instead of patching it: the note, then the
// intro or the messages, then the waiting row and the error. Nothing may keep a pointer to a
// bubble, as the next call replaces them all.
void AiAssistantScreen::fillChat()
{
    const AiAssistantL &t = aiAssistantL();
    // The floor covers a page that has not been laid out and reports a tiny viewport; bubbles then
    // still get up to 170 pixels.
    const int width = std::max(m_list->viewport()->width(), 200);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(10);
    QLabel *note = wrappedLabel(fmt(t.note, {{QStringLiteral("location"), locationName()},
                                             {QStringLiteral("n"), QString::number(m_chat->period())}}),
                                12, 400, palette::officeSecondary, content);
    note->setObjectName(QStringLiteral("aiNote"));
    column->addWidget(note);
    // The intro goes as soon as the first question is under way, even before a message is in the
    // list.
    if (m_chat->messages().isEmpty() && !m_chat->isBusy()) {
        QWidget *intro = panel(QStringLiteral("aiIntro"), QColor::fromRgba(palette::officeSurface).name(),
                               QColor::fromRgba(palette::officeOutline).name());
        auto *line = new QHBoxLayout(intro);
        line->setContentsMargins(14, 14, 14, 14);
        line->setSpacing(10);
        line->addWidget(iconLabel(kSparkles, 22, palette::accent, intro), 0, Qt::AlignTop);
        line->addWidget(wrappedLabel(t.intro, 14, 400, palette::officeText, intro), 1);
        intro->setParent(content);
        column->addWidget(intro);
    }
    for (const AiMessage &message : m_chat->messages()) {
        // Any role other than "user" is drawn as an answer.
        if (message.role == u"user") {
            auto *row = new QWidget(content);
            QHBoxLayout *line = absoluteRow(row);
            QWidget *bubble =
                panel(QStringLiteral("aiUser"), rgbaText(palette::accent, 18), QStringLiteral("transparent"));
            auto *inner = new QVBoxLayout(bubble);
            inner->setContentsMargins(12, 10, 12, 10);
            inner->addWidget(chatText(message.content, bubble));
            // A user's bubble takes at most 85 percent of the width, 340 of 400 pixels, while an
            // answer goes into the column directly and may fill it.
            bubble->setMaximumWidth(int(width * 0.85));
            // The stretch comes first and pushes the bubble to the right; absoluteRow keeps it
            // there in right-to-left languages too. The waiting row below has its stretch last and
            // sits on the left.
            line->addStretch(1);
            line->addWidget(bubble);
            column->addWidget(row);
        } else {
            QWidget *answer =
                panel(QStringLiteral("aiAnswer"), QColor::fromRgba(palette::officeSurface).name(),
                      QColor::fromRgba(palette::officeOutline).name());
            auto *inner = new QVBoxLayout(answer);
            inner->setContentsMargins(12, 10, 12, 10);
            inner->addWidget(chatText(message.content, answer));
            answer->setParent(content);
            column->addWidget(answer);
        }
    }
    if (m_chat->isBusy()) {
        auto *row = new QWidget(content);
        QHBoxLayout *line = absoluteRow(row);
        QWidget *thinking =
            panel(QStringLiteral("aiThinking"), QColor::fromRgba(palette::officeSurface).name(),
                  QColor::fromRgba(palette::officeOutline).name());
        auto *inner = new QHBoxLayout(thinking);
        inner->setContentsMargins(12, 8, 12, 8);
        inner->setSpacing(8);
        auto *spinner = new OfficeSpinner(palette::accent, 16, 2, thinking);
        spinner->setFixedSize(20, 20);
        inner->addWidget(spinner);
        inner->addWidget(plainLabel(t.thinking, 14, 400, palette::officeSecondary, thinking));
        line->addWidget(thinking);
        line->addStretch(1);
        column->addWidget(row);
    }
    // The error is drawn after the messages and does not replace them, so the conversation so far
    // stays readable.
    if (const std::optional<AiError> &error = m_chat->error()) {
        QWidget *box = panel(QStringLiteral("ai-error"), rgbaText(kErrorRed, 12), rgbaText(kErrorRed, 40));
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(12, 10, 12, 10);
        inner->setSpacing(4);
        QLabel *title = wrappedLabel(error->title, 14, 600, kErrorRed, box);
        title->setObjectName(QStringLiteral("aiErrorTitle"));
        inner->addWidget(title);
        if (!error->detail.isEmpty()) {
            QLabel *detail = wrappedLabel(error->detail, 13, 400, palette::officeSecondary, box);
            detail->setObjectName(QStringLiteral("aiErrorDetail"));
            inner->addWidget(detail);
        }
        box->setParent(content);
        column->addWidget(box);
    }
    // Takes up the spare height, so a short chat stays at the top instead of being spread over the
    // viewport.
    column->addStretch(1);
    // The scroll area owns its widget and deletes the former one here, so m_chatContent has to be
    // pointed at the new one. The layout is already in place, which QScrollArea needs to show the
    // content at its proper size.
    m_list->setWidget(content);
    m_chatContent = content;
}

void AiAssistantScreen::scrollToEnd()
{
    QPointer<QScrollArea> list(m_list);
    // After the next frame: the new bubbles have their heights by then.
    QTimer::singleShot(0, m_list, [list] {
        // A page that is hidden when the timer fires is left where it was scrolled.
        if (!list || !list->isVisible())
            return;
        QScrollBar *bar = list->verticalScrollBar();
        // The animation belongs to the scroll bar and also deletes itself when done, so neither a
        // finished slide nor a closed page leaves it behind.
        auto *slide = new QPropertyAnimation(bar, "value", bar);
        slide->setDuration(200);
        slide->setEasingCurve(QEasingCurve::OutCubic);
        slide->setStartValue(bar->value());
        // The maximum is read here, in the timer, because before the layout has run it would still
        // be that of the former content.
        slide->setEndValue(bar->maximum());
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

} // namespace velk::office
