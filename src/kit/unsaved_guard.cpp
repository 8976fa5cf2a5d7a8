/*
 * Asks before unsaved edits are thrown away, when a page is left and when the window is closed. An
 * UnsavedGuard compares the page's current snapshot with its baseline. A held-back pop goes
 * through onBlockedPop() to askThenLeave(), which pops the page itself once the answer allows it;
 * a window close goes through WindowCloseFilter and allowWindowClose() to askBeforeWindowClose().
 * Both paths share m_asking, so a guard has one question open at a time. The questions are
 * coroutines, and the page, navigator or window may be gone when one resumes, hence the weak
 * pointers.
 */
#include "kit/unsaved_guard.h"

#include "i18n/unsaved_l.h"
#include "kit/kit_button.h"
#include "kit/leave_question.h"
#include "kit/modal.h"
#include "kit/text_block.h"
#include "kit/theme.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace velk::kit {

namespace {

// The question's buttons: one row of equal widths when there are two or the
// dialog's content is at least 420 wide; else stacked, save on top.
class UnsavedButtons : public QWidget
{
public:
    static constexpr int kRowWidth = 420;
    static constexpr int kSideInsets = 40; // the body's insets: the content is this much wider

    UnsavedButtons(bool canSave, QWidget *parent)
        : QWidget(parent)
    {
        const UnsavedL &t = unsavedL();
        add(t.stay, 0xFFEDEDF0, UnsavedChoice::Stay, QStringLiteral("unsavedStay"));
        add(canSave ? t.dontSave : t.leave, palette::destructive, UnsavedChoice::Discard,
            QStringLiteral("unsavedLeave"));
        if (canSave)
            add(t.save, palette::actionFill, UnsavedChoice::Save, QStringLiteral("unsavedSave"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Three buttons at width 380 still make a row, since 380 + 40 reaches 420; at 379 they stack.
    // Measuring and placing both ask this, so the reported height matches the arrangement.
    bool stacked(int width) const { return m_buttons.size() > 2 && width + kSideInsets < kRowWidth; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        if (stacked(width)) {
            int height = 0;
            for (KitButton *button : m_buttons)
                height += button->heightForWidth(width);
            return height + 10 * int(m_buttons.size() - 1);
        }
        const int each = rowEach(width);
        int height = 0;
        for (KitButton *button : m_buttons)
            height = std::max(height, button->heightForWidth(each));
        return height;
    }
    QSize sizeHint() const override { return {kRowWidth, heightForWidth(kRowWidth)}; }
    QSize minimumSizeHint() const override { return {0, heightForWidth(200)}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const int width = this->width();
        if (stacked(width)) {
            int y = 0;
            for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
                const int h = (*it)->heightForWidth(width);
                (*it)->setGeometry(0, y, width, h);
                y += h + 10;
            }
            return;
        }
        const int each = rowEach(width);
        const int height = heightForWidth(width);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (int i = 0; i < m_buttons.size(); ++i) {
            // Right to left the slots are mirrored: of three buttons, the first takes slot 2. At
            // width 480 each is 152 wide and the slots start at 0, 164 and 328.
            const int slot = rtl ? int(m_buttons.size()) - 1 - i : i;
            m_buttons[i]->setGeometry(slot * (each + 12), 0, each, height);
        }
    }

private:
    int rowEach(int width) const
    {
        const int n = int(m_buttons.size());
        // The constructor adds at least two buttons, so n is never zero. The clamp keeps a very
        // narrow width from giving a negative size.
        return std::max(0, (width - 12 * (n - 1)) / n);
    }

    void add(const QString &text, QRgb fill, UnsavedChoice choice, const QString &name)
    {
        const QColor colour = QColor::fromRgba(fill);
        auto *button = new KitButton(text,
                                     {.kind = KitButton::Kind::Filled,
                                      .fill = colour,
                                      .label = tileTextOn(colour),
                                      .radius = 12,
                                      .minHeight = 60,
                                      .sidePadding = 10,
                                      .fontPx = 16,
                                      .fontWeight = 700},
                                     this);
        button->setObjectName(name);
        // The choice travels as the result of the dialog's route, which askUnsavedChanges()
        // awaits.
        connect(button, &QAbstractButton::clicked, button,
                [button, choice] { Navigator::of(button)->popFromWith(button, choice); });
        m_buttons.append(button);
    }

    QList<KitButton *> m_buttons;
};

QWidget *questionBody(QWidget *modal, bool canSave)
{
    const UnsavedL &t = unsavedL();
    auto *body = new QWidget(modal);
    auto *column = new QVBoxLayout(body);
    // The left and right 20 add up to kSideInsets; change them together, or stacked() misjudges
    // the dialog's width.
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(0);
    auto *message = new TextBlock(canSave ? t.saveMessage : t.discardMessage, 16, 400, 1.35,
                                  atPercent(palette::officeText, 85), body);
    message->setObjectName(QStringLiteral("unsavedMessage"));
    column->addWidget(message);
    column->addSpacing(20);
    column->addWidget(new UnsavedButtons(canSave, body));
    return body;
}

} // namespace

QCoro::Task<UnsavedChoice> askUnsavedChanges(QWidget *view, bool canSave)
{
    const UnsavedL &t = unsavedL();
    ModalOptions options{.title = canSave ? t.saveTitle : t.discardTitle,
                         .backgroundColor = QColor::fromRgba(palette::officeSurface),
                         .foregroundColor = QColor::fromRgba(palette::officeText)};
    // A local: a temporary std::function inside co_await is destroyed twice.
    const ModalBuilder builder = [canSave](QWidget *modal) { return questionBody(modal, canSave); };
    const auto answer = co_await showCenteredModal<UnsavedChoice>(view, builder, 520, options);
    // A dialog closed without a button has no answer, and a save that wasn't offered isn't
    // accepted; both keep the page.
    if (!answer || (*answer == UnsavedChoice::Save && !canSave))
        co_return UnsavedChoice::Stay;
    co_return *answer;
}

QCoro::Task<bool> confirmDiscardChanges(QWidget *view)
{
    const UnsavedChoice choice = co_await askUnsavedChanges(view, false);
    co_return choice == UnsavedChoice::Discard;
}

// ---- the guard ---------------------------------------------------------------

UnsavedGuard::UnsavedGuard(SnapshotFn snapshot, SaveAction save, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_snapshot(std::move(snapshot))
    , m_save(std::move(save))
    , m_child(child)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (child)
        column->addWidget(child);
    Navigator::setPopGuard(this, [this](const RouteResult &result) { return onBlockedPop(result); });
}

void UnsavedGuard::setSnapshot(SnapshotFn snapshot)
{
    m_snapshot = std::move(snapshot);
}

void UnsavedGuard::setSaveAction(SaveAction save)
{
    m_save = std::move(save);
}

UnsavedGuard *UnsavedGuard::enclosing(QWidget *view)
{
    for (QWidget *w = view; w; w = w->parentWidget()) {
        if (auto *guard = qobject_cast<UnsavedGuard *>(w))
            return guard;
    }
    return nullptr;
}

void UnsavedGuard::rebase(QWidget *view)
{
    if (UnsavedGuard *guard = enclosing(view))
        guard->rebaseNow();
}

// Takes a deep copy, since a snapshot that shared data with the page would change along with later
// edits and hide them from isDirty().
void UnsavedGuard::rebaseNow()
{
    m_baseline = m_snapshot ? m_snapshot().deepCopy() : Snapshot();
}

bool UnsavedGuard::isDirty() const
{
    if (!m_baseline)
        return false; // never shown: nothing was edited on it
    return !sameSnapshot(*m_baseline, m_snapshot ? m_snapshot() : Snapshot());
}

void UnsavedGuard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a missing baseline is taken here; hiding the page and showing it again keeps its edits
    // counted as unsaved.
    if (!m_baseline)
        rebaseNow();
}

void UnsavedGuard::keyPressEvent(QKeyEvent *event)
{
    // Esc on the page (a field lets it through) is the same request as the
    // back control.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (Navigator *nav = Navigator::of(this); nav && nav->isInTopRoute(this)) {
            nav->maybePop();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// Has to answer at once, before the user can. A clean page may go; a dirty one is held back, and
// askThenLeave() pops it later. While a question or its save is running, further requests are
// refused.
bool UnsavedGuard::onBlockedPop(const RouteResult &result)
{
    if (m_asking)
        return false;
    if (!isDirty()) {
        rebaseNow();
        return true;
    }
    askThenLeave(result);
    return false;
}

// Started by onBlockedPop() without being awaited. The result is taken by value because the
// caller's reference may be dead by the time the user answers.
QCoro::Task<> UnsavedGuard::askThenLeave(RouteResult result)
{
    QPointer<UnsavedGuard> self(this);
    QPointer<Navigator> navigator = Navigator::of(this);
    m_asking = true;
    const UnsavedChoice choice = co_await askUnsavedChanges(this, canSave());
    if (!self)
        co_return;
    // If the save action was taken away while the question was open, Save falls through to the end
    // and the page stays.
    if (choice == UnsavedChoice::Save && m_save && Navigator::isShown(this)) {
        SaveAction save = m_save; // the page may swap its action while saving
        co_await save();
        if (!self)
            co_return;
        m_asking = false;
        // The guard doesn't rebase after a save: the action has to do that, or the page still
        // counts as dirty and stays, as it does after a failed save. The top-route test also
        // covers an action that closed the page itself, so nothing is popped twice.
        if (navigator && Navigator::isShown(this) && navigator->isInTopRoute(this) && !isDirty())
            navigator->popFrom(this, std::move(result));
        co_return;
    }
    m_asking = false;
    if (choice == UnsavedChoice::Discard && navigator && Navigator::isShown(this)) {
        // Moves the baseline only; the edits remain in the page, which now reads as clean while it
        // leaves.
        rebaseNow();
        navigator->popFrom(this, std::move(result));
    }
}

QCoro::Task<bool> UnsavedGuard::askBeforeWindowClose()
{
    if (m_asking)
        co_return false;
    if (!isDirty())
        co_return true;
    QPointer<UnsavedGuard> self(this);
    m_asking = true;
    const UnsavedChoice choice = co_await askUnsavedChanges(this, canSave());
    if (!self)
        co_return true; // the page went away meanwhile: nothing left to lose here
    if (choice == UnsavedChoice::Save && m_save) {
        // The copy outlives a setSaveAction() during the save, which could otherwise destroy the
        // closure of a coroutine still running.
        SaveAction save = m_save;
        co_await save();
        if (!self)
            co_return true;
        m_asking = false;
        co_return !isDirty();
    }
    m_asking = false;
    if (choice == UnsavedChoice::Discard) {
        rebaseNow();
        co_return true;
    }
    co_return false;
}

// Runs one question at a time, and the first refusal ends the round; pages already saved or
// discarded by then stay so. A null navigator, or one destroyed during a question, allows the
// close.
QCoro::Task<bool> allowWindowClose(Navigator *navigator)
{
    QPointer<Navigator> nav(navigator);
    if (!nav)
        co_return true;
    for (int i = nav->depth() - 1; i >= 0; --i) {
        QWidget *route = nav->routeAt(i);
        if (!route)
            continue;
        QList<QPointer<UnsavedGuard>> guards;
        for (UnsavedGuard *guard : route->findChildren<UnsavedGuard *>())
            guards.append(guard);
        for (const QPointer<UnsavedGuard> &guard : guards) {
            if (!guard)
                continue;
            const bool allowed = co_await guard->askBeforeWindowClose();
            if (!nav)
                co_return true;
            if (!allowed)
                co_return false;
        }
        QList<QPointer<LeaveQuestion>> questions;
        for (LeaveQuestion *question : route->findChildren<LeaveQuestion *>())
            questions.append(question);
        for (const QPointer<LeaveQuestion> &question : questions) {
            if (!question)
                continue;
            const bool allowed = co_await question->confirmLeave();
            if (!nav)
                co_return true;
            if (!allowed)
                co_return false;
        }
    }
    co_return true;
}

namespace {

// Turns the window's synchronous close event into an awaited question: the event is refused first,
// and the window is closed again from code once the answer is yes. m_asking stops a second round,
// and m_closing lets the filter's own close through.
class WindowCloseFilter : public QObject
{
public:
    WindowCloseFilter(QWidget *window, Navigator *navigator)
        : QObject(window)
        , m_window(window)
        , m_navigator(navigator)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::Close || m_closing)
            return false;
        if (!anyDirty())
            return false;
        // A close event starts out accepted, so swallowing it isn't enough: close() reads this
        // flag to see whether it was refused.
        event->ignore();
        if (!m_asking)
            askThenClose();
        return true;
    }

private:
    bool anyDirty() const
    {
        if (!m_navigator)
            return false;
        for (UnsavedGuard *guard : m_navigator->findChildren<UnsavedGuard *>()) {
            if (Navigator::isShown(guard) && guard->isDirty())
                return true;
        }
        for (LeaveQuestion *question : m_navigator->findChildren<LeaveQuestion *>()) {
            if (question->page() && Navigator::isShown(question->page()) && question->needed())
                return true;
        }
        return false;
    }

    QCoro::Task<> askThenClose()
    {
        QPointer<WindowCloseFilter> self(this);
        m_asking = true;
        const bool allowed = co_await allowWindowClose(m_navigator);
        if (!self)
            co_return;
        m_asking = false;
        if (allowed && m_window) {
            // close() delivers its event before it returns, so the flag covers just this one
            // attempt; later closes are checked again.
            m_closing = true;
            m_window->close();
            m_closing = false;
        }
    }

    QPointer<QWidget> m_window;
    QPointer<Navigator> m_navigator;
    bool m_asking = false;
    bool m_closing = false;
};

} // namespace

void guardWindowClose(QWidget *window, Navigator *navigator)
{
    // The window owns the filter, so no pointer is kept here.
    new WindowCloseFilter(window, navigator);
}

} // namespace velk::kit
