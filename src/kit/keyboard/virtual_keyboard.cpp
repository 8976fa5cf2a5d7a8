/*
 * Keeps track of the focused text field and turns on-screen key presses into edits of it. load()
 * or setMode() calls install(), which starts following the application's focus object; configOf()
 * asks that object what it accepts, attach() makes it the current field, and show() decides
 * whether the panel may open. A key then reads the field's present text through editingValue(),
 * gets an edit worked out from it, and passes that to send(). The field is held weakly, so it can
 * become null between two steps. An event filter on the application watches for real typing and
 * for taps on the field.
 */
#include "kit/keyboard/virtual_keyboard.h"

#include "platform/clock.h"
#include "platform/prefs.h"

#include <QApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QWidget>

namespace velk::kit {

namespace {

constexpr const char *kTypeProperty = "velkKeyboardInputType";
constexpr const char *kDecimalProperty = "velkKeyboardDecimal";
constexpr const char *kActionProperty = "velkKeyboardInputAction";
constexpr const char *kPartProperty = "velkKeyboardPart";

// The override set by setInstance(), null when there is none. Being a function-local static, it is
// ready whenever instance() is first called.
VirtualKeyboard *&installed()
{
    static VirtualKeyboard *keyboard = nullptr;
    return keyboard;
}

// The order decides when a field gives several hints: the first match wins. Digits together with
// hidden text give Number, not VisiblePassword, so a numeric password gets the number keys. Only
// formatted numbers set decimal.
KeyboardInputType typeFromHints(Qt::InputMethodHints hints, bool &decimal)
{
    decimal = false;
    if (hints & Qt::ImhDialableCharactersOnly)
        return KeyboardInputType::Phone;
    if (hints & Qt::ImhDigitsOnly)
        return KeyboardInputType::Number;
    if (hints & Qt::ImhFormattedNumbersOnly) {
        decimal = true;
        return KeyboardInputType::Number;
    }
    if (hints & Qt::ImhEmailCharactersOnly)
        return KeyboardInputType::Email;
    if (hints & Qt::ImhUrlCharactersOnly)
        return KeyboardInputType::Url;
    if (hints & (Qt::ImhHiddenText | Qt::ImhSensitiveData))
        return KeyboardInputType::VisiblePassword;
    if (hints & (Qt::ImhDate | Qt::ImhTime))
        return KeyboardInputType::DateTime;
    if (hints & Qt::ImhMultiLine)
        return KeyboardInputType::Multiline;
    return KeyboardInputType::Text;
}

KeyboardInputAction actionFromEnterKey(int enterKey)
{
    switch (Qt::EnterKeyType(enterKey)) {
    case Qt::EnterKeyReturn:
        return KeyboardInputAction::Newline;
    case Qt::EnterKeyDone:
        return KeyboardInputAction::Done;
    case Qt::EnterKeyGo:
        return KeyboardInputAction::Go;
    case Qt::EnterKeySend:
        return KeyboardInputAction::Send;
    case Qt::EnterKeySearch:
        return KeyboardInputAction::Search;
    case Qt::EnterKeyNext:
        return KeyboardInputAction::Next;
    case Qt::EnterKeyPrevious:
        return KeyboardInputAction::Previous;
    case Qt::EnterKeyDefault:
        break;
    }
    return KeyboardInputAction::Unspecified;
}

void sendKey(QObject *field, int key)
{
    // Sent, not posted from the window system: not spontaneous, so never
    // counted as a physical keyboard.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &release);
}

} // namespace

void markKeyboardPart(QWidget *widget)
{
    widget->setProperty(kPartProperty, true);
}

// The mark on an outer widget covers everything inside it, since the search climbs through the
// parents. Null gives false.
bool isKeyboardPart(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget->property(kPartProperty).toBool())
            return true;
    }
    return false;
}

// The run's own controller is built at the first call made without an override. Widgets keep the
// reference they get when constructed, so an override has to be set before they are built.
VirtualKeyboard &VirtualKeyboard::instance()
{
    if (installed())
        return *installed();
    static VirtualKeyboard keyboard;
    return keyboard;
}

void VirtualKeyboard::setInstance(VirtualKeyboard *keyboard)
{
    installed() = keyboard;
}

VirtualKeyboard::VirtualKeyboard(Prefs *prefs, QObject *parent)
    : QObject(parent)
    , m_prefs(prefs)
{}

VirtualKeyboard::~VirtualKeyboard()
{
    // Clears the override only if it is this controller, so instance() never returns a destroyed
    // one and another's override stays in place.
    if (installed() == this)
        installed() = nullptr;
}

Prefs &VirtualKeyboard::prefs() const
{
    return m_prefs ? *m_prefs : Prefs::instance();
}

// The values are kept as properties on the field and read by configOf(). Setting them on a field
// that is already attached leaves m_config as it is until the next attach() or updateConfig().
void VirtualKeyboard::setFieldInputType(QObject *field, KeyboardInputType type, bool decimal)
{
    field->setProperty(kTypeProperty, int(type));
    field->setProperty(kDecimalProperty, decimal);
}

void VirtualKeyboard::setFieldInputAction(QObject *field, KeyboardInputAction action)
{
    field->setProperty(kActionProperty, int(action));
}

// Asks the field by a synchronous query event, then lets the stored properties override the
// answer. Null, disabled for input or read-only gives nullopt, which the callers take as "not a
// text field".
std::optional<KeyboardFieldConfig> VirtualKeyboard::configOf(QObject *field)
{
    if (!field)
        return std::nullopt;
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints | Qt::ImEnterKeyType | Qt::ImReadOnly);
    QCoreApplication::sendEvent(field, &query);
    if (!query.value(Qt::ImEnabled).toBool() || query.value(Qt::ImReadOnly).toBool())
        return std::nullopt;
    KeyboardFieldConfig config;
    const auto hints = Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
    config.type = typeFromHints(hints, config.decimal);
    config.capitals = hints.testFlag(Qt::ImhUppercaseOnly);
    // Multi-line editors do not all say so in their hints.
    if (config.type == KeyboardInputType::Text &&
        (field->inherits("QTextEdit") || field->inherits("QPlainTextEdit")))
        config.type = KeyboardInputType::Multiline;
    config.action = actionFromEnterKey(query.value(Qt::ImEnterKeyType).toInt());
    const QVariant type = field->property(kTypeProperty);
    if (type.isValid()) {
        // Type and decimal are overridden as a pair: a decimal hint from the field does not
        // survive an override that leaves decimal false.
        config.type = KeyboardInputType(type.toInt());
        config.decimal = field->property(kDecimalProperty).toBool();
    }
    const QVariant action = field->property(kActionProperty);
    if (action.isValid())
        config.action = KeyboardInputAction(action.toInt());
    return config;
}

bool VirtualKeyboard::multiline() const
{
    // A destroyed field empties m_field without passing through detach(), leaving the old m_config
    // behind. That is why these getters test m_field first.
    return m_field &&
           (m_config.type == KeyboardInputType::Multiline || m_config.action == KeyboardInputAction::Newline);
}

bool VirtualKeyboard::latinOnly() const
{
    return m_field && (m_config.type == KeyboardInputType::Email || m_config.type == KeyboardInputType::Url ||
                       m_config.type == KeyboardInputType::VisiblePassword);
}

bool VirtualKeyboard::decimal() const
{
    return m_field && m_config.type == KeyboardInputType::Number && m_config.decimal;
}

KeyboardLayout VirtualKeyboard::layout() const
{
    if (!m_field)
        return KeyboardLayout::Text;
    if (m_config.type == KeyboardInputType::Number)
        return KeyboardLayout::Number;
    if (m_config.type == KeyboardInputType::Phone)
        return KeyboardLayout::Phone;
    return KeyboardLayout::Text;
}

void VirtualKeyboard::load()
{
    const std::optional<qint64> stored = prefs().integer(QString::fromLatin1(kModeKey));
    // A missing or out-of-range value leaves the present mode, which is Auto at the start. The
    // limits follow the indexes of KeyboardMode and must grow with it.
    if (stored && *stored >= 0 && *stored <= 2)
        m_mode = KeyboardMode(*stored);
    // A second load() must not install the filter again, though it does read the mode again.
    if (!m_loaded) {
        m_loaded = true;
        qApp->installEventFilter(this);
    }
    install();
    Q_EMIT changed();
}

void VirtualKeyboard::setMode(KeyboardMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // Cleared before install(), because install() may call show(), which refuses in Auto mode
    // while a physical keyboard counts as seen.
    m_physicalSeen = false;
    install();
    if (mode == KeyboardMode::Off)
        m_open = false;
    Q_EMIT changed();
    prefs().setInteger(QString::fromLatin1(kModeKey), int(mode));
}

// Connects or disconnects only when the mode crosses the border of Off. A switch between Auto and
// Always returns early and leaves the field and the focus connection alone.
void VirtualKeyboard::install()
{
    const bool wanted = m_mode != KeyboardMode::Off;
    if (wanted == m_installed)
        return;
    m_installed = wanted;
    if (wanted) {
        m_focusConnection =
            connect(qApp, &QGuiApplication::focusObjectChanged, this, &VirtualKeyboard::onFocusObjectChanged);
        // A field that already has the focus connects to us from now on, and
        // like any field that connects, asks for the panel.
        if (QObject *focus = QGuiApplication::focusObject()) {
            if (const auto config = configOf(focus)) {
                attach(focus, *config);
                show();
            }
        }
    } else {
        disconnect(m_focusConnection);
        // The platform's own input takes the field back.
        if (m_field)
            detach(m_field);
    }
}

// Moves the connection from the old field to the new one. An object that takes no text, or null,
// only detaches the old field.
void VirtualKeyboard::onFocusObjectChanged(QObject *focus)
{
    if (focus == m_field)
        return;
    if (const auto config = configOf(focus)) {
        if (m_field)
            detach(m_field);
        attach(focus, *config);
        show();
        return;
    }
    if (m_field) {
        detach(m_field);
        // The panel stays when the focus moves straight on to another field.
        QMetaObject::invokeMethod(this, &VirtualKeyboard::hideUnlessRefocused, Qt::QueuedConnection);
    }
}

void VirtualKeyboard::hideUnlessRefocused()
{
    if (!m_field)
        hide();
}

void VirtualKeyboard::attach(QObject *field, const KeyboardFieldConfig &config)
{
    // A capitals field locks the caps for itself; the next field starts as
    // the user would expect, in lower case.
    if (config.capitals || m_capsFromField)
        m_shift.setCapsLock(config.capitals);
    m_capsFromField = config.capitals;
    m_field = field;
    m_config = config;
    m_symbols = false;
    Q_EMIT changed();
}

// A call for a field that is no longer the current one is ignored, so a late disconnect cannot
// drop its successor.
void VirtualKeyboard::detach(QObject *field)
{
    if (field != m_field)
        return;
    m_field = nullptr;
    m_config = {};
    Q_EMIT changed();
}

void VirtualKeyboard::updateConfig(const KeyboardFieldConfig &config)
{
    m_config = config;
    Q_EMIT changed();
}

// Opens the panel on behalf of the field, subject to the mode. In Auto mode a physical key seen
// earlier blocks this until setMode() changes the mode; Always ignores such keys.
void VirtualKeyboard::show()
{
    if (!m_field || m_config.type == KeyboardInputType::None)
        return;
    if (m_mode == KeyboardMode::Off || (m_mode == KeyboardMode::Auto && m_physicalSeen))
        return;
    if (!m_open) {
        m_open = true;
        // Puts away the platform's own input panel, so that the two are not shown together.
        QGuiApplication::inputMethod()->hide();
        Q_EMIT changed();
    }
    // Sent even when the panel was already open, since the field may be a new one that still has
    // to be scrolled into view.
    Q_EMIT fieldVisibilityWanted();
}

void VirtualKeyboard::hide()
{
    if (!m_open)
        return;
    m_open = false;
    Q_EMIT changed();
}

// The user's explicit wish: unlike show(), it checks neither mode, field nor seen physical keys.
void VirtualKeyboard::toggle()
{
    m_open = !m_open;
    if (m_open)
        QGuiApplication::inputMethod()->hide();
    Q_EMIT changed();
    if (m_open)
        Q_EMIT fieldVisibilityWanted();
}

// Reads the field afresh at each call instead of keeping a copy, because the field may change its
// text by itself. In a multi-line editor the text is the current paragraph and the positions count
// from its start.
EditingValue VirtualKeyboard::editingValue() const
{
    if (!m_field)
        return {};
    QInputMethodQueryEvent query(Qt::ImSurroundingText | Qt::ImCursorPosition | Qt::ImAnchorPosition);
    QCoreApplication::sendEvent(m_field, &query);
    const QVariant text = query.value(Qt::ImSurroundingText);
    const QVariant cursor = query.value(Qt::ImCursorPosition);
    const QVariant anchor = query.value(Qt::ImAnchorPosition);
    EditingValue value{text.toString()};
    if (cursor.isValid()) {
        value.selectionEnd = cursor.toInt();
        // Start is the anchor and end the cursor, so a selection made backwards has the larger
        // number first: anchor 5 and cursor 2 give 5 and 2. Without an anchor the selection is
        // empty.
        value.selectionStart = anchor.isValid() ? anchor.toInt() : value.selectionEnd;
    }
    return value;
}

void VirtualKeyboard::insert(const QString &text)
{
    m_shift.otherKey();
    if (!m_field)
        return;
    send(insertEdit(editingValue(), text));
}

void VirtualKeyboard::typeLetter(const QString &letter)
{
    // Read before insert(), which itself reports a key to the shift state.
    const bool shifted = m_shift.shift();
    insert(shifted ? letter.toUpper() : letter);
    if (shifted) {
        m_shift.letterTyped();
        // Announced only when the letter used up the shift; if it still holds, the key caps look
        // the same.
        if (!m_shift.shift())
            Q_EMIT changed();
    }
}

void VirtualKeyboard::backspace()
{
    m_shift.otherKey();
    if (!m_field)
        return;
    const EditingValue value = editingValue();
    if (const auto edit = backspaceEdit(value)) {
        send(*edit);
        return;
    }
    // A multi-line editor reports only the paragraph around the caret: at its
    // start, backspace joins it to the paragraph above.
    if (multiline() && value.selectionStart == 0 && value.selectionEnd == 0) {
        QInputMethodQueryEvent query(Qt::ImAbsolutePosition);
        QCoreApplication::sendEvent(m_field, &query);
        // The absolute position counts from the start of the document, so 0 means there is no
        // paragraph above to join.
        if (query.value(Qt::ImAbsolutePosition).toInt() > 0) {
            QInputMethodEvent join;
            // Replaces one character, starting one before the caret, with nothing: that character
            // is the paragraph break.
            join.setCommitString(QString(), -1, 1);
            QCoreApplication::sendEvent(m_field, &join);
        }
    }
}

void VirtualKeyboard::tapShift()
{
    // The tap carries a monotonic time, so a change of the wall clock cannot distort the interval
    // between taps.
    m_shift.tap(Clock::instance().monotonicMs());
    Q_EMIT changed();
}

void VirtualKeyboard::setSymbols(bool on)
{
    if (on == m_symbols)
        return;
    m_symbols = on;
    Q_EMIT changed();
}

void VirtualKeyboard::nextLanguage()
{
    m_language = nextKeyboardLanguage(m_language);
    Q_EMIT changed();
}

void VirtualKeyboard::action()
{
    if (!m_field) {
        hide();
        return;
    }
    // Held weakly because the field's answer to the key may destroy it, for example by closing its
    // dialog.
    QPointer<QObject> field = m_field;
    switch (m_config.action) {
    case KeyboardInputAction::Next:
        sendKey(field, Qt::Key_Tab);
        return;
    case KeyboardInputAction::Previous:
        sendKey(field, Qt::Key_Backtab);
        return;
    case KeyboardInputAction::Newline:
        insert(QStringLiteral("\n"));
        return;
    default:
        break;
    }
    // Done and its kin: the field submits as on Enter, then lets go of the
    // focus, which closes the panel.
    sendKey(field, Qt::Key_Return);
    // The field may be gone by now or have passed the focus on itself; then the focus stays where
    // it was put.
    if (auto *widget = qobject_cast<QWidget *>(field.data()); widget && widget->hasFocus())
        widget->clearFocus();
}

// Replaces the range from start to end with the text in up to two events. With the caret at 4, an
// edit from 3 to 4 with empty text first moves the caret to 3, then commits nothing over one
// character from there. An edit that changes nothing is not sent.
void VirtualKeyboard::send(const KeyboardEdit &edit)
{
    if (!m_field || (edit.start == edit.end && edit.text.isEmpty()))
        return;
    const EditingValue now = editingValue();
    if (now.selectionStart != edit.start || now.selectionEnd != edit.start) {
        // Collapse the caret at the start of the range first: a commit with a
        // selection would take the selection out before anything else.
        const QList<QInputMethodEvent::Attribute> caret{{QInputMethodEvent::Selection, edit.start, 0}};
        QInputMethodEvent move(QString(), caret);
        QCoreApplication::sendEvent(m_field, &move);
    }
    // The field has just handled an event and may be gone, so it is tested again.
    if (!m_field)
        return;
    QInputMethodEvent commit;
    // The replaced range is given relative to the caret, hence offset 0 once the caret stands at
    // the start.
    commit.setCommitString(edit.text, 0, edit.end - edit.start);
    QCoreApplication::sendEvent(m_field, &commit);
}

// Sees the events of the whole application but only observes: it returns false so that each event
// goes on to its receiver.
bool VirtualKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        onHardwareKey(event);
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        // A tap on the field that already has the focus asks for the panel again.
        if (m_installed && m_field) {
            auto *fieldWidget = qobject_cast<QWidget *>(m_field.data());
            auto *target = qobject_cast<QWidget *>(watched);
            // Editors with a viewport get the tap on a child widget, so descendants of the field
            // count as well.
            if (fieldWidget && target && (target == fieldWidget || fieldWidget->isAncestorOf(target)))
                show();
        }
        break;
    default:
        break;
    }
    return false;
}

bool VirtualKeyboard::onHardwareKey(QEvent *event)
{
    auto *key = static_cast<QKeyEvent *>(event);
    // Only the first press of a real key that yields text counts. Keys without text, such as Shift
    // or the arrows, and events sent by the program itself leave the panel open.
    if (m_mode != KeyboardMode::Auto || !event->spontaneous() || key->isAutoRepeat() || key->text().isEmpty())
        return false;
    m_physicalSeen = true;
    if (m_open) {
        m_open = false;
        Q_EMIT changed();
    }
    return false;
}

} // namespace velk::kit
