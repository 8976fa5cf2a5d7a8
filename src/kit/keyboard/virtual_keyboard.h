#pragma once

#include "kit/keyboard/keyboard_editing.h"
#include "kit/keyboard/keyboard_layouts.h"
#include "platform/namespaces.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

namespace velk::platform {
class Prefs;
} // namespace velk::platform

namespace velk::kit {

// The panel and the toggle buttons count as part of the focused field: a
// press on them never takes the focus from it (see VirtualKeyboardHost).
void markKeyboardPart(QWidget *widget);
bool isKeyboardPart(const QWidget *widget);

// How the on-screen keyboard takes part; stored by index.
enum class KeyboardMode { Auto = 0, Always = 1, Off = 2 };

// What a text field is for, as far as the keys care.
enum class KeyboardInputType {
    Text,
    Multiline,
    Number,
    Phone,
    DateTime,
    Email,
    Url,
    VisiblePassword,
    Name,
    StreetAddress,
    None, // the field brings its own keys: the panel never opens for it by itself
    WebSearch,
    ShortMessage,
};

// What the action key asks of the field.
enum class KeyboardInputAction { Unspecified, Done, Go, Search, Send, Next, Previous, Newline };

enum class KeyboardLayout { Text, Number, Phone };

struct KeyboardFieldConfig
{
    KeyboardInputType type = KeyboardInputType::Text;
    bool decimal = false; // a number field that takes a decimal point
    KeyboardInputAction action = KeyboardInputAction::Unspecified;
    bool capitals = false; // the field takes capital letters: the panel starts with caps lock

    bool operator==(const KeyboardFieldConfig &) const = default;
};

// The on-screen keyboard's controller: one per run (instance()), it follows
// the focused text field, opens and closes the panel, and turns key presses
// into edits of that field.
//
// Edits reach the field as input-method events (a commit over a replaced
// range), never as key events: validators and the edit rules of number and
// money fields run on them as on any typing, and the physical-keyboard
// detection of the auto mode never mistakes our keys for a real keyboard.
//
// Fields describe themselves through their input-method hints (digits,
// formatted numbers, dialable characters, e-mail, URL, hidden text, date and
// time, multi-line) and the enter-key type; setFieldInputType() and
// setFieldInputAction() override that per field (a PIN field with its own
// pad sets KeyboardInputType::None).
//
// Every change of what the panel shows is announced by changed().
class VirtualKeyboard : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kModeKey = "velk.keyboardMode";

    static VirtualKeyboard &instance();
    // Tests run their own controller; nullptr puts the run's one back.
    static void setInstance(VirtualKeyboard *keyboard);

    explicit VirtualKeyboard(Prefs *prefs = nullptr, QObject *parent = nullptr);
    ~VirtualKeyboard() override;

    // Per-field overrides of what the hints say.
    static void setFieldInputType(QObject *field, KeyboardInputType type, bool decimal = false);
    static void setFieldInputAction(QObject *field, KeyboardInputAction action);
    // What a focus object reports about itself: none when it takes no text.
    static std::optional<KeyboardFieldConfig> configOf(QObject *field);

    // Once at start: the stored mode, physical-key watching, and (unless the
    // mode is off) taking over text input.
    void load();
    // Takes effect at once, then is stored.
    void setMode(KeyboardMode mode);

    KeyboardMode mode() const { return m_mode; }
    bool isOpen() const { return m_open; }
    bool isInstalled() const { return m_installed; }
    bool physicalTypingSeen() const { return m_physicalSeen; }
    QObject *field() const { return m_field; }
    const KeyboardFieldConfig &config() const { return m_config; }
    KeyboardLanguage language() const { return m_language; }
    bool shift() const { return m_shift.shift(); }
    bool capsLock() const { return m_shift.capsLock(); }
    bool symbols() const { return m_symbols; }

    // Derived from the connected field (false / Text without one).
    bool multiline() const;
    bool latinOnly() const;
    bool decimal() const;
    KeyboardLayout layout() const;

    // The text input system's side: a field connected, disconnected, changed
    // its configuration; the input panel is wanted, or no longer wanted.
    void attach(QObject *field, const KeyboardFieldConfig &config);
    void detach(QObject *field);
    void updateConfig(const KeyboardFieldConfig &config);
    void show();
    void hide();
    // The toggle buttons: open a closed panel, close an open one, in any mode.
    void toggle();

    // The keys.
    void insert(const QString &text);
    void backspace();
    void tapShift();
    // A letter key: the letter (upper case under shift), then a one-shot
    // shift is used up.
    void typeLetter(const QString &letter);
    void action();
    void setSymbols(bool on);
    void nextLanguage();

    // The connected field's text and selection as it reports them now.
    EditingValue editingValue() const;

Q_SIGNALS:
    void changed();
    // The focused field should be scrolled above the panel (the host does it).
    void fieldVisibilityWanted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Prefs &prefs() const;
    void install();
    void onFocusObjectChanged(QObject *focus);
    void hideUnlessRefocused();
    bool onHardwareKey(QEvent *event);
    void send(const KeyboardEdit &edit);

    Prefs *m_prefs = nullptr;
    KeyboardMode m_mode = KeyboardMode::Auto;
    bool m_open = false;
    bool m_physicalSeen = false;
    bool m_installed = false;
    bool m_loaded = false;
    QPointer<QObject> m_field;
    KeyboardFieldConfig m_config;
    KeyboardLanguage m_language = KeyboardLanguage::Ru;
    ShiftState m_shift;
    bool m_capsFromField = false; // caps lock set by a capitals field, not by the user
    bool m_symbols = false;
    QMetaObject::Connection m_focusConnection;
};

} // namespace velk::kit
