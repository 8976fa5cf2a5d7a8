// Gallery entries of the on-screen keyboard: every layout of the panel under
// a page of fields in the till and the office look, and the two toggles.
#include "gallery.h"

#include "kit/fonts.h"
#include "kit/keyboard/keyboard_text_toggle.h"
#include "kit/keyboard/virtual_keyboard.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/theme.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::platform;
using namespace velk::kit;

namespace {

// Registers twenty keyboard entries, ten layouts in two looks, from a lambda that runs during
// static initialisation, and one more for the toggle in a dialog. When a layout entry runs, it
// places the keyboard host first, pushes a page with two fields, focuses the second and only then
// adjusts the keyboard. The page stacks its fields from the top and paints the background of its
// look.
class FormPage : public QWidget
{
public:
    explicit FormPage(bool office)
        : m_office(office)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(32, 32, 32, 32);
        column->setSpacing(12);
        // The page has no parent yet, so the office theme is derived from what themeOf() gives for
        // a widget standing alone.
        if (office)
            applyTheme(this, officeLightTheme(themeOf(this)));
        // The stretch takes the spare height and keeps the fields at the top; add() counts on it
        // being the last item.
        column->addStretch(1);
    }

    template <typename Field> Field *add(const QString &text, Qt::InputMethodHints hints = Qt::ImhNone)
    {
        auto *field = new Field(this);
        field->setInputMethodHints(hints);
        kit::setFont(field, 18);
        // QPlainTextEdit has no setText(), so the branch must be chosen at compile time; an
        // ordinary if would not compile for it.
        if constexpr (std::is_same_v<Field, QPlainTextEdit>) {
            field->setPlainText(text);
            field->setFixedHeight(120);
        } else {
            field->setText(text);
            field->setMinimumHeight(48);
        }
        auto *column = static_cast<QVBoxLayout *>(layout());
        // count() - 1 is the index of the stretch: 0 for the first field, 1 for the second. Each
        // field thus lands below the earlier ones and above the stretch.
        column->insertWidget(column->count() - 1, field);
        return field;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor::fromRgba(m_office ? palette::officePage : palette::tillPage));
    }

private:
    bool m_office;
};

// The name becomes the first half of the entry's state, such as "ru-till". An empty setUp leaves
// the keyboard as it opens for the field.
struct Layout
{
    const char *name;
    Qt::InputMethodHints hints;
    QString text;
    std::function<void(VirtualKeyboard &)> setUp;
};

[[maybe_unused]] const int registered = [] {
    const QList<Layout> layouts{
        {"ru", Qt::ImhNone, u"Капучино"_s, {}},
        {"uz", Qt::ImhNone, u"Oʻzbekcha"_s, [](VirtualKeyboard &k) { k.nextLanguage(); }},
        {"en", Qt::ImhNone, u"Cappuccino"_s,
         [](VirtualKeyboard &k) {
             // Languages are reached by counting steps from the starting one: none for ru, one for
             // uz, two for en. Another starting language or order would put the wrong layout under
             // these names.
             k.nextLanguage();
             k.nextLanguage();
         }},
        {"caps", Qt::ImhNone, u"ООО"_s,
         [](VirtualKeyboard &k) {
             k.tapShift();
             k.tapShift();
         }},
        {"symbols", Qt::ImhNone, u"#12"_s, [](VirtualKeyboard &k) { k.setSymbols(true); }},
        {"email", Qt::ImhEmailCharactersOnly, u"cafe@example.uz"_s, {}},
        {"number", Qt::ImhDigitsOnly, u"25 000"_s, {}},
        {"decimal", Qt::ImhFormattedNumbersOnly, u"1.25"_s, {}},
        {"phone", Qt::ImhDialableCharactersOnly, u"+998901234567"_s, {}},
        {"multiline", Qt::ImhMultiLine, u"Без сахара"_s, {}},
    };
    for (const bool office : {false, true}) {
        for (const Layout &layout : layouts) {
            const QString state = QString::fromLatin1(layout.name) + (office ? u"-office"_s : u"-till"_s);
            // layout and office are captured by value, because the entry runs later, when the list
            // and the loop variables are gone.
            gallery::registerEntry(
                "keyboard", state.toUtf8().constData(), [layout, office](gallery::Stage &stage) {
                    gallery::keyboardHost(stage);
                    auto *page = new FormPage(office);
                    page->add<QLineEdit>(u"Латте"_s);
                    // The multi-line hint picks the kind of field; the cast gives both branches
                    // one common pointer type.
                    QWidget *field = layout.hints & Qt::ImhMultiLine
                                         ? static_cast<QWidget *>(page->add<QPlainTextEdit>(layout.text))
                                         : page->add<QLineEdit>(layout.text, layout.hints);
                    stage.navigator->push(page);
                    // Lets the pushed page be processed before focus moves to its field.
                    QCoreApplication::processEvents();
                    gallery::focusField(field);
                    // Comes after focusField(), which opens the panel for the field, so that the
                    // changes apply to the panel already open.
                    if (layout.setUp)
                        layout.setUp(gallery::keyboard());
                });
        }
    }
    return 0;
}();

VELK_GALLERY_ENTRY("keyboard", "dialog-toggle", [](gallery::Stage &stage) {
    gallery::keyboardHost(stage);
    // Filled in by the builder below through a reference, so openCenteredModal() has to run the
    // builder before it returns; focusField() needs the pointer.
    QLineEdit *field = nullptr;
    openCenteredModal(
        stage.navigator,
        [&field](QWidget *modal) {
            auto *body = new QWidget(modal);
            auto *column = new QVBoxLayout(body);
            column->setContentsMargins(24, 24, 24, 24);
            field = new QLineEdit(u"Стол 4"_s, body);
            field->setMinimumHeight(48);
            column->addWidget(field);
            column->addWidget(new KeyboardTextToggle(body));
            return body;
        },
        420);
    QCoreApplication::processEvents();
    gallery::focusField(field);
    // focusField() always shows the panel; hiding it leaves the field focused and the toggle
    // visible with the keyboard closed.
    gallery::keyboard().hide();
});

} // namespace
