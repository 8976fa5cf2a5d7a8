/*
 * Joins the floor editor's model to its widgets. Taps and shortcuts call FloorEditor; its changed
 * signal runs refresh, which copies the halls, the undo state and the save state back into the
 * tabs, tools, side panel and save button. Whatever must ask the user or wait for a file runs as a
 * coroutine that checks a QPointer after each wait, since the screen may be gone by then. One
 * event filter serves two widgets: it turns the body's key presses into shortcuts and keeps the
 * canvas laid over its slot in the layout.
 */
#include "floor/ui/editor/floor_editor_screen.h"

#include "floor/editor/floor_editor.h"
#include "floor/ui/editor/floor_editor_canvas.h"
#include "floor/ui/editor/floor_editor_toolbar.h"
#include "floor/ui/editor/floor_hall_tabs.h"
#include "floor/ui/editor/floor_side_panel.h"
#include "floor/ui/editor/underlay_picture.h"
#include "i18n/floor_editor_l.h"
#include "i18n/string_table.h"
#include "kit/confirm_action.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_lock_action.h"
#include "kit/picture_file_picker.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "kit/till/entry_dialogs.h"
#include "kit/toast_handle.h"
#include "sync/offline_store.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace velk::floor {

namespace {

const QColor kEditorBackground(0x1C, 0x1C, 0x1E);
constexpr QChar kEditorSaveIcon{0xe161};
constexpr QChar kEditorHourglass{0xe88b};
// How far above its region the canvas may draw a handle: the rotation
// handle's reach above an item, less the canvas margin.
constexpr int kCanvasReach = 40;

// A text field keeps its own keys: no editor shortcut acts while one has focus.
bool isEditorTextField(const QWidget *widget)
{
    // Without this, Backspace in a name field could delete the selected item. A spin box is named
    // apart because it holds the focus itself, not its inner line edit. A null widget, when
    // nothing has focus, fails each cast and gives false.
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

} // namespace

// The user is moved into m_user, which is declared before m_editor and so is ready first; the
// editor must therefore read m_user.id and not the emptied parameter. The editor is a child of the
// screen and is deleted with it.
FloorEditorScreen::FloorEditorScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : QWidget(parent)
    , m_user(std::move(user))
    , m_editor(new FloorEditor(OfflineStore::instance(), std::move(api), m_user.id, this))
{
    setObjectName(QStringLiteral("floorEditor"));
    applyTheme(this, officeLightTheme(themeOf(this)));
    // These defaults stand until setItemActions replaces them. The shortcuts and the underlay tool
    // look the functions up at each use, so a later replacement takes effect without connecting
    // anything again.
    m_itemActions = {.duplicate = [this] { m_editor->duplicateSelected(); },
                     .remove = [this] { m_editor->deleteSelected(); },
                     .underlay = [this] { pickUnderlay(); }};
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_notice = plainLabel(QString(), 14, 500, 0xFFFFD60A);
    auto *gap = new QWidget;
    gap->setFixedWidth(12);
    column->addWidget(officeAppBar(
        floorEditorL().title,
        {.actions = {m_notice, officeLockAction({.light = true, .userId = m_user.id}), gap}, .light = true}));

    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("floor-editor-keys"));
    // A plain QWidget takes no focus from a click or Tab; with this policy the body does, so key
    // presses arrive at the filter even when no child has the focus.
    m_body->setFocusPolicy(Qt::StrongFocus);
    m_body->installEventFilter(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // The footer's tap and the pop guard below hold this pointer instead of a bare this, and test
    // it before they touch the screen.
    QPointer<FloorEditorScreen> self(this);
    m_hallTabs = new FloorHallTabs({.pick = [this](const QString &hall) { m_editor->setCurrentHall(hall); },
                                    .add = [this] { addHall(); },
                                    .rename = [this] { renameHall(); },
                                    .remove = [this] { deleteHall(); }});
    m_toolbar =
        new FloorEditorToolbar({.addTable = [this](bool round) { m_editor->addTable(round); },
                                .addBatch = [this] { addBatch(); },
                                .addObject = [this](const QString &tool) { m_editor->addObject(tool); },
                                .underlay =
                                    [this] {
                                        // setItemActions may leave this function empty, and
                                        // calling an empty std::function throws.
                                        if (m_itemActions.underlay)
                                            m_itemActions.underlay();
                                    },
                                .undo = [this] { m_editor->undoStep(); },
                                .redo = [this] { m_editor->redoStep(); },
                                .multiSelect = [this](bool on) { m_editor->setMultiSelect(on); }});
    body->addWidget(m_hallTabs);
    body->addWidget(m_toolbar);
    // The canvas lies over its slot and reaches up over the tools, so a
    // handle above an item at the plan's top edge can still be taken.
    m_canvasSlot = new QWidget;
    m_canvasSlot->installEventFilter(this);
    // The canvas is a child of the body and in no layout. Inside the slot it would be clipped at
    // the slot's top edge and could not reach up over the toolbar; eventFilter gives it its
    // geometry instead.
    m_canvas = new FloorEditorCanvas(*m_editor, m_body);
    m_canvas->setReach(kCanvasReach);
    connect(m_canvas, &FloorEditorCanvas::focusWanted, m_body, [this] { m_body->setFocus(); });
    // The panel calls pickUnderlay directly, so an underlay action given through setItemActions
    // changes the toolbar's tool but not this one.
    m_sidePanel = new FloorSidePanel(*m_editor, [this] { pickUnderlay(); });
    m_work = new QBoxLayout(QBoxLayout::LeftToRight);
    m_work->setSpacing(0);
    m_work->addWidget(m_canvasSlot, 1);
    m_work->addWidget(m_sidePanel);
    body->addLayout(m_work, 1);
    column->addWidget(m_body, 1);

    m_save = new BarButton(kEditorSaveIcon, floorEditorL().save, {.light = true});
    auto *footer = officeFooterBar(
        [self] {
            if (self)
                self->back();
        },
        {.backLabel = floorEditorL().back, .trailing = {m_save}, .light = true});
    column->addWidget(footer);

    // Back navigation waits for the question while there are unsaved changes.
    Navigator::setPopGuard(this, [self](const RouteResult &) {
        if (!self || !self->m_editor->unsaved())
            return true;
        // The guard has to answer with a plain bool and cannot wait for the user. It refuses this
        // pop and starts back(), which asks the question and calls popFrom itself after a yes.
        self->back();
        return false;
    });
    connect(m_editor, &FloorEditor::changed, this, &FloorEditorScreen::refresh);
    bindTexts(this, [this] { retranslate(); });
    // The handler works from width() and never reads its event, so null is fine here. This call
    // gives m_work its direction and the side panel its fixed width or height before the first
    // real resize.
    resizeEvent(nullptr);
}

FloorEditorScreen::~FloorEditorScreen() = default;

void FloorEditorScreen::retranslate()
{
    const FloorEditorL &t = floorEditorL();
    m_notice->setText(t.unsavedNotice);
    m_save->setLabel(t.save);
    m_hallTabs->setTexts(t.addHall, t.renameHall, t.deleteHall);
    m_toolbar->setTexts(t);
    refresh();
}

void FloorEditorScreen::refresh()
{
    const FloorDocument &doc = m_editor->document();
    // Labels are built in the order of doc.halls, so that label i belongs to hall i in the tabs.
    QStringList labels;
    for (const QString &hall : doc.halls)
        labels.append(m_editor->hallLabel(hall));
    m_hallTabs->setData(doc.halls, labels, doc.currentHall);
    m_toolbar->setState({.canUndo = m_editor->canUndo(),
                         .canRedo = m_editor->canRedo(),
                         .multiSelect = m_editor->multiSelect(),
                         .uploading = m_editor->uploading()});
    // Nothing takes an edit while a save runs.
    const bool open = !m_editor->held();
    m_hallTabs->setEnabled(open);
    m_toolbar->setEnabled(open);
    m_sidePanel->setEnabled(open);
    m_sidePanel->refresh();
    // Unlike the tabs, tools and panel, the canvas is not disabled while the editor is held: it
    // stays as it is and the mouse passes through it. Keys are stopped separately, by the held()
    // test in shortcut.
    m_canvas->setAttribute(Qt::WA_TransparentForMouseEvents, !open);
    m_notice->setVisible(m_editor->unsaved());
    m_save->setSelected(m_editor->unsaved());
    m_save->setIcon(m_editor->saving() ? kEditorHourglass : kEditorSaveIcon);
    std::function<void()> tap;
    // While a save runs the tap stays an empty function, so the button cannot start a second one;
    // the refresh after the save puts the action back.
    if (!m_editor->saving()) {
        tap = [self = QPointer<FloorEditorScreen>(this)] {
            if (self)
                self->save();
        };
    }
    m_save->setOnTap(std::move(tap));
}

QCoro::Task<> FloorEditorScreen::save()
{
    // The user can leave while the save is under way. Anything after a co_await must check self
    // before it uses a member, or it would read a deleted screen.
    QPointer<FloorEditorScreen> self(this);
    const FloorEditor::SaveResult result = co_await m_editor->save();
    if (!self || result.outcome == FloorEditor::SaveOutcome::Ignored)
        co_return;
    showVelkToast(this, result.text,
                  result.outcome == FloorEditor::SaveOutcome::Saved ? ToastKind::Success : ToastKind::Error);
}

QCoro::Task<> FloorEditorScreen::back()
{
    QPointer<FloorEditorScreen> self(this);
    // With no unsaved changes the whole question is skipped and the screen pops at once. Otherwise
    // anything but a yes keeps the screen open.
    if (m_editor->unsaved()) {
        const FloorEditorL &t = floorEditorL();
        ConfirmRequest request{.title = t.leaveTitle,
                               .message = t.leaveMessage,
                               .confirmLabel = t.leave,
                               .cancelLabel = t.stay,
                               .light = true};
        const bool leave = co_await confirmAction(this, std::move(request));
        if (!self || !leave)
            co_return;
    }
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFrom(this);
}

QCoro::Task<> FloorEditorScreen::pickUnderlay()
{
    if (m_editor->uploading())
        co_return;
    QPointer<FloorEditorScreen> self(this);
    const std::optional<QString> path =
        co_await PictureFilePicker::instance().pick(this, kUnderlayExtensions);
    // A cancelled pick ends here with nothing to undo, because the uploading flag is not yet set.
    if (!self || !path)
        co_return;
    // Reading the file and drawing a PDF's page into a PNG takes seconds for
    // a large plan: a worker does it while the tool shows its hourglass. Only
    // the latest pick's picture goes up; an earlier one still being made is
    // dropped when it comes.
    const quint64 request = ++m_underlayRequest;
    m_editor->setUploading(true);
    // Named: g++ 12 destroys a temporary holding captures twice when it sits
    // inside a co_await expression.
    QFuture<std::optional<PickedPicture>> making =
        QtConcurrent::run([file = *path] { return underlayPicture(file); });
    std::optional<PickedPicture> picture = co_await std::move(making);
    if (!self || request != m_underlayRequest)
        co_return;
    // Begins as the general failure text, which stands if no picture could be made. With a picture
    // it is replaced by the upload's answer, where an empty optional means success and no toast.
    std::optional<QString> failure = floorEditorL().underlayFailed;
    if (picture) {
        failure = co_await m_editor->uploadUnderlay(std::move(picture->bytes), picture->name);
        if (!self || request != m_underlayRequest)
            co_return;
    }
    if (failure)
        showVelkToast(this, *failure, ToastKind::Error);
    // Reached only by the latest pick. An overtaken one returns earlier and leaves the flag alone,
    // since the flag then belongs to the pick that replaced it.
    m_editor->setUploading(false);
}

QCoro::Task<> FloorEditorScreen::addHall()
{
    QPointer<FloorEditorScreen> self(this);
    const std::optional<QString> answer =
        co_await editText(this, floorEditorL().hallNameTitle, QString(), m_editor->proposedHallName());
    if (!self || !answer)
        co_return;
    // Only a name already in use is reported; other answers end without a toast.
    if (m_editor->addHall(*answer) == FloorEditor::HallAnswer::Taken)
        showVelkToast(this, floorEditorL().hallNameTaken, ToastKind::Warning);
}

QCoro::Task<> FloorEditorScreen::renameHall()
{
    QPointer<FloorEditorScreen> self(this);
    const std::optional<QString> answer = co_await editText(
        this, floorEditorL().renameHall, QString(), m_editor->hallLabel(m_editor->document().currentHall));
    if (!self || !answer)
        co_return;
    if (m_editor->renameHall(*answer) == FloorEditor::HallAnswer::Taken)
        showVelkToast(this, floorEditorL().hallNameTaken, ToastKind::Warning);
}

QCoro::Task<> FloorEditorScreen::deleteHall()
{
    QPointer<FloorEditorScreen> self(this);
    const FloorEditorL &t = floorEditorL();
    // The question shows the hall's label, as the tabs do, and not the key kept in currentHall.
    const QString hall = m_editor->hallLabel(m_editor->document().currentHall);
    ConfirmRequest request{.title = fmt(t.deleteHallTitle, {{QStringLiteral("hall"), hall}}),
                           .message = t.deleteHallMessage,
                           .confirmLabel = t.deleteHallConfirm,
                           .cancelLabel = t.stay,
                           .danger = true,
                           .light = true};
    const bool yes = co_await confirmAction(this, std::move(request));
    if (self && yes)
        m_editor->deleteHall();
}

QCoro::Task<> FloorEditorScreen::addBatch()
{
    QPointer<FloorEditorScreen> self(this);
    const std::optional<qint64> count =
        co_await pickNumber(this, floorEditorL().severalTablesTitle, 6, 1, 50);
    // A dialog closed without a number adds no tables.
    if (self && count)
        m_editor->addBatch(int(*count));
}

bool FloorEditorScreen::shortcut(QKeyEvent *event)
{
    // Returning false leaves the key unhandled, so it travels on to whatever would take it next.
    if (m_editor->held() || isEditorTextField(QApplication::focusWidget()))
        return false;
    // Exactly these modifiers: Ctrl+Z does not fire with Shift held too.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Either Ctrl or Meta will do, but not both together. Ctrl+Shift+Z fails this test and passes
    // the next one, giving redo; with Alt held as well it passes neither and the key is refused.
    const bool command = mods == Qt::ControlModifier || mods == Qt::MetaModifier;
    const bool commandShift =
        mods == (Qt::ControlModifier | Qt::ShiftModifier) || mods == (Qt::MetaModifier | Qt::ShiftModifier);
    // Answers true even for an empty action, so a shortcut whose action was left out still uses up
    // its key. In the cases below it stands after &&, so it runs only when the modifiers match.
    const auto run = [](const std::function<void()> &action) {
        if (action)
            action();
        return true;
    };
    switch (event->key()) {
    case Qt::Key_Z:
        if (command)
            return run([this] { m_editor->undoStep(); });
        if (commandShift)
            return run([this] { m_editor->redoStep(); });
        return false;
    case Qt::Key_Y:
        return mods == Qt::ControlModifier && run([this] { m_editor->redoStep(); });
    case Qt::Key_D:
        return command && run(m_itemActions.duplicate);
    case Qt::Key_A:
        return command && run([this] { m_editor->selectAll(); });
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return mods == Qt::NoModifier && run(m_itemActions.remove);
    case Qt::Key_Escape:
        return mods == Qt::NoModifier && run([this] { m_editor->clearSelection(); });
    default:
        return false;
    }
}

bool FloorEditorScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses anywhere in the body that nothing inside took come here,
    // repeats included.
    if (watched == m_body && event->type() == QEvent::KeyPress && shortcut(static_cast<QKeyEvent *>(event)))
        return true;
    if (watched == m_canvasSlot && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        // Slot and canvas share the body as parent, so the slot's geometry can be used as it is. A
        // slot at y 100 with height 600 gives a canvas at y 60 with height 640.
        m_canvas->setGeometry(m_canvasSlot->geometry().adjusted(0, -kCanvasReach, 0, 0));
        // The strip above the slot overlaps the toolbar, so the canvas must be on top of it there
        // for its handles to be seen and taken.
        m_canvas->raise();
    }
    return QWidget::eventFilter(watched, event);
}

void FloorEditorScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), kEditorBackground);
}

void FloorEditorScreen::resizeEvent(QResizeEvent *)
{
    // A width of exactly 900 counts as wide and leaves the canvas 600 beside the 300 px panel; at
    // 899 the panel goes below.
    const bool wide = width() >= kWideFrom;
    // Beside the canvas at the end of the line (the right in left-to-right
    // layouts), or below it.
    m_work->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // A fixed width or height sets both minimum and maximum, so each branch must also free the
    // side that the other one fixed. Otherwise a panel that was once below the canvas would stay
    // 260 px tall beside it.
    if (wide) {
        m_sidePanel->setFixedWidth(300);
        m_sidePanel->setMinimumHeight(0);
        m_sidePanel->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        m_sidePanel->setMinimumWidth(0);
        m_sidePanel->setMaximumWidth(QWIDGETSIZE_MAX);
        m_sidePanel->setFixedHeight(260);
    }
}

void FloorEditorScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Gives the shortcuts a focus to work from as soon as the screen appears, before anything is
    // clicked.
    m_body->setFocus();
}

} // namespace velk::floor
