/*
 * Provides a search box, a tappable field and a picker that lets the user search a list of
 * options. The picker opens a dialog whose list holds a search box; typing there hides the rows
 * that do not match, and a tapped row closes the dialog with its index. That index is turned back
 * into an option value and reported to the owner, who decides whether the picker's selection
 * changes. The fields draw their own frames, so they ask the child that holds the focus whether to
 * draw the accent outline.
 */
#include "kit/office/office_search.h"

#include "i18n/l.h"
#include "kit/dialogs.h"
#include "kit/fonts.h"
#include "kit/navigator.h"
#include "kit/plain_label.h"
#include "kit/press_ink.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "office/office_rules.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QLabel *iconLabel(QChar glyph, qreal px, QRgb colour, QWidget *parent)
{
    auto *label = new QLabel(QString(glyph), parent);
    label->setFont(kit::iconFont(px));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, rgba(colour));
    label->setPalette(p);
    label->setAlignment(Qt::AlignCenter);
    // A fixed square slightly larger than the glyph: a 20 pixel icon gets 24 by 24.
    label->setFixedSize(int(px) + 4, int(px) + 4);
    return label;
}

// A one-line label that cuts its text with an ellipsis instead of growing.
class ElidingLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // Keeps the whole text and shows as much as fits. Use this rather than setText(): the next
    // resize or font change writes the label again from m_full, and text() returns the cut
    // version.
    void setFullText(const QString &text)
    {
        m_full = text;
        setToolTip(QString());
        updateText();
    }
    QString fullText() const { return m_full; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    // A hinted width of 0 keeps a long text from widening the layout; the label gets its width
    // from the stretch its row gives it.
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        updateText();
    }
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        // The cut depends on the font's measurements, so a new font needs a new cut even at the
        // same width.
        if (event->type() == QEvent::FontChange)
            updateText();
    }

private:
    void updateText()
    {
        QLabel::setText(fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, width())));
    }
    QString m_full;
};

} // namespace

// ---- icon button -------------------------------------------------------------

OfficeIconButton::OfficeIconButton(QChar glyph, qreal iconPx, QColor colour, qreal splashRadius,
                                   QWidget *parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_iconPx(iconPx)
    , m_colour(colour)
    , m_splash(splashRadius)
{
    setCursor(Qt::PointingHandCursor);
    // Without focus of its own, a press on the button leaves the focus in the editor beside it.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OfficeIconButton::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

QSize OfficeIconButton::sizeHint() const
{
    // Big enough for the glyph and the pressed circle: an 18 pixel icon with a splash radius of 16
    // gives a side of 32.
    const int side = int(std::max(m_iconPx, m_splash * 2));
    return {side, side};
}

void OfficeIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pressed circle is painted first so that the glyph lies on top of it. It switches the pen
    // off, and the glyph's pen is set again below.
    if (isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(palette::pressTint));
        painter.drawEllipse(QRectF(rect()).center(), m_splash, m_splash);
    }
    painter.setFont(kit::iconFont(m_iconPx));
    QColor colour = m_colour;
    if (!isEnabled())
        colour.setAlphaF(colour.alphaF() * 0.38);
    painter.setPen(colour);
    painter.drawText(rect(), Qt::AlignCenter, QString(m_glyph));
}

// Makes the clear button of an editor, visible only while there is text. A given onClear replaces
// the clearing, so it must empty the editor itself if that is wanted. The editor is held as a
// plain pointer and must live as long as the button can be clicked.
QAbstractButton *clearFieldSuffix(QLineEdit *editor, std::function<void()> onClear, QWidget *parent)
{
    auto *button = new OfficeIconButton(kit::icon::clear, 18, rgba(palette::officeSecondary), 16,
                                        parent ? parent : editor->parentWidget());
    button->setObjectName(QStringLiteral("clearField"));
    button->setVisible(!editor->text().isEmpty());
    // Follows textChanged, so text set by code shows or hides the button just as typing does. With
    // the button as context, the connection ends when it is destroyed.
    QObject::connect(editor, &QLineEdit::textChanged, button,
                     [button](const QString &text) { button->setVisible(!text.isEmpty()); });
    QObject::connect(button, &QAbstractButton::clicked, button, [onClear = std::move(onClear), editor] {
        if (onClear)
            onClear();
        else
            editor->clear();
    });
    return button;
}

// ---- search field ------------------------------------------------------------

OfficeSearchField::OfficeSearchField(std::function<void(const QString &)> onChange,
                                     std::optional<QString> hint, bool autofocus, QWidget *parent)
    : QWidget(parent)
    , m_onChange(std::move(onChange))
    , m_autofocus(autofocus)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 8, 0);
    row->setSpacing(8);
    row->addWidget(iconLabel(kit::icon::search, 20, palette::officeSecondary, this));
    m_editor = new QLineEdit(this);
    m_editor->setObjectName(QStringLiteral("searchEditor"));
    m_editor->setFrame(false);
    m_editor->setAttribute(Qt::WA_MacShowFocusRect, false);
    kit::setFont(m_editor, 15);
    QPalette p = m_editor->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, rgba(palette::officeText));
    p.setColor(QPalette::PlaceholderText, rgba(palette::officeSecondary));
    m_editor->setPalette(p);
    // The focus outline is painted by this widget while the focus is in the editor, so the
    // editor's focus events have to be watched to repaint it.
    m_editor->installEventFilter(this);
    row->addWidget(m_editor, 1);
    m_clear = clearFieldSuffix(
        m_editor, [this] { clear(); }, this);
    row->addWidget(m_clear);
    setFixedHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Giving the focus to the field puts it in the editor.
    setFocusProxy(m_editor);

    if (hint)
        m_editor->setPlaceholderText(*hint);
    else
        bindTexts(this, [this] { m_editor->setPlaceholderText(l().search); });
    // Connected to textChanged, not textEdited, so clearing the field or setting its text from
    // code is reported as well.
    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_onChange)
            m_onChange(text);
    });
}

QString OfficeSearchField::text() const
{
    return m_editor->text();
}

void OfficeSearchField::clear()
{
    // textChanged reports the empty text; only an already empty field needs
    // telling by hand (nothing changed then, and nothing is reported).
    if (!m_editor->text().isEmpty())
        m_editor->clear();
}

void OfficeSearchField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgba(palette::officeSurface));
    // The outline is 2 wide and centred on its path, so an inset of 1 keeps it inside the widget
    // instead of being clipped.
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(area, 10, 10);
    if (m_editor->hasFocus()) {
        painter.setPen(QPen(rgba(palette::accent), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area, 10, 10);
    }
}

void OfficeSearchField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Autofocus works on the first show only; when the field is hidden and shown again, the focus
    // stays where it is.
    if (m_autofocus && !m_focusedOnce) {
        m_focusedOnce = true;
        m_editor->setFocus(Qt::OtherFocusReason);
    }
}

bool OfficeSearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // The event is only observed: it still reaches the editor, which needs it for its cursor.
    return QWidget::eventFilter(watched, event);
}

// ---- field frame -------------------------------------------------------------

void paintOfficeFieldFrame(QPainter &painter, const QRectF &rect, bool focused)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = focused ? 2 : 1;
    // Half the pen's width on each side keeps the outer edge on the rect for both states: an inset
    // of 0.5 for the plain outline, 1 for the focused one.
    const QRectF area = rect.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    painter.setBrush(atPercent(palette::officeText, 6));
    painter.setPen(QPen(focused ? rgba(palette::accent) : rgba(palette::officeOutline), pen));
    painter.drawRoundedRect(area, 10, 10);
    painter.restore();
}

// ---- picker field ------------------------------------------------------------

OfficePickerField::OfficePickerField(const QString &text, QChar icon, std::function<void()> onTap,
                                     QWidget *parent)
    : QWidget(parent)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(8);
    m_text = plainLabel(text, 16, 400, palette::officeText, content);
    m_text->setObjectName(QStringLiteral("pickerText"));
    row->addWidget(m_text, 1);
    row->addWidget(iconLabel(icon, 20, palette::officeSecondary, content));
    m_ink = new PressInk(content, this);
    m_ink->setRadius(10);
    m_ink->setOnTap(std::move(onTap));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_ink);
    // 52 is a floor: the vertical policy is fixed, so the layout uses the hinted height, raised to
    // 52 when the content asks for less.
    setMinimumHeight(52);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void OfficePickerField::setText(const QString &text)
{
    m_text->setText(text);
}

QString OfficePickerField::text() const
{
    return m_text->text();
}

void OfficePickerField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The focus belongs to the ink laid over this widget, so that is the one asked; the frame is
    // painted beneath it.
    paintOfficeFieldFrame(painter, rect(), m_ink->hasFocus());
}

// ---- searchable picker -------------------------------------------------------

namespace {

// The list of the picker dialog: every option has a row, built once; the
// query only shows and hides them.
class PickerList : public QWidget
{
public:
    // Builds a row for each option up front, then runs the filter once to set the starting state.
    // A selectedIndex of -1 matches no row, so none is bold or ticked.
    PickerList(const QList<OfficeOption> &options, int selectedIndex, QWidget *modal)
        : QWidget(modal)
        , m_modal(modal)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 20);
        column->setSpacing(0);
        auto *search =
            new OfficeSearchField([this](const QString &query) { filter(query); }, std::nullopt, true, this);
        column->addWidget(search);
        column->addSpacing(8);

        m_none = plainLabel(l().nothingFound, 15, 400, palette::officeSecondary, this);
        m_none->setObjectName(QStringLiteral("nothingFound"));
        m_none->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_none->setContentsMargins(0, 16, 0, 0); // 24 below the field with the 8 above
        column->addWidget(m_none);

        auto *rows = new QWidget;
        auto *rowColumn = new QVBoxLayout(rows);
        rowColumn->setContentsMargins(0, 0, 0, 0);
        rowColumn->setSpacing(0);
        for (int i = 0; i < options.size(); ++i) {
            auto *divider = new QWidget(rows);
            divider->setFixedHeight(1);
            divider->setAutoFillBackground(true);
            QPalette p = divider->palette();
            p.setColor(QPalette::Window, rgba(palette::officeOutline));
            divider->setPalette(p);
            rowColumn->addWidget(divider);
            // m_dividers, m_rows and m_labels each gain one entry per turn, so one index addresses
            // the same option in all three; filter() relies on that.
            m_dividers.append(divider);

            auto *content = new QWidget;
            auto *row = new QHBoxLayout(content);
            row->setContentsMargins(16, 16, 16, 16);
            row->setSpacing(8);
            auto *label = new ElidingLabel(content);
            label->setTextFormat(Qt::PlainText);
            kit::setFont(label, 15, i == selectedIndex ? 700 : 400);
            QPalette lp = label->palette();
            lp.setColor(QPalette::WindowText, rgba(palette::officeText));
            label->setPalette(lp);
            label->setFullText(options[i].label);
            label->setWordWrap(false);
            row->addWidget(label, 1);
            if (i == selectedIndex)
                row->addWidget(iconLabel(kit::icon::check, 18, palette::accent, content));
            auto *ink = new PressInk(content, rows);
            ink->setObjectName(QStringLiteral("pickerRow"));
            ink->setProperty("label", options[i].label);
            // The row closes the dialog with its index as the result, an int as open() expects
            // from showOfficeDialog. Hidden rows keep their place, so the index stays that of the
            // option whatever the query is.
            ink->setOnTap([this, ink, i] { Navigator::of(ink)->popFromWith(ink, i); });
            rowColumn->addWidget(ink);
            m_rows.append(ink);
            m_labels.append(options[i].label);
        }
        rowColumn->addStretch(1);
        m_scroll = new ContentScroll(rows, this);
        // A long list scrolls within 380 pixels instead of stretching the dialog.
        m_scroll->setMaximumHeight(380);
        column->addWidget(m_scroll);
        // Has to come last: the filter uses the rows, m_none and m_scroll, which must all exist by
        // now.
        filter(QString());
    }

private:
    // Shows the rows that match the query and swaps the list for the "nothing found" text when
    // there are none.
    void filter(const QString &query)
    {
        bool first = true;
        for (int i = 0; i < m_rows.size(); ++i) {
            const bool shown = officeSearchMatch(query, {m_labels[i]});
            m_rows[i]->setVisible(shown);
            // first stays true until a row is shown, so the top visible row has no line above it:
            // when only the second and third of three rows match, the second goes without a
            // divider and the third has one.
            m_dividers[i]->setVisible(shown && !first);
            first = first && !shown;
        }
        // Still true here means that no row was shown, which also covers an empty list of options.
        m_none->setVisible(first);
        m_scroll->setVisible(!first);
        // The visible rows have changed the height needed, so the layouts around the list are told
        // to measure again.
        m_scroll->updateGeometry();
        updateGeometry();
    }

    QWidget *m_modal;
    QLabel *m_none = nullptr;
    ContentScroll *m_scroll = nullptr;
    QList<PressInk *> m_rows;
    QList<QWidget *> m_dividers;
    QStringList m_labels;
};

} // namespace

OfficeSearchPicker::OfficeSearchPicker(QVariant selected, QList<OfficeOption> options,
                                       std::function<void(const QVariant &)> onPicked, const QString &hint,
                                       QWidget *parent)
    : QWidget(parent)
    , m_selected(std::move(selected))
    , m_options(std::move(options))
    , m_onPicked(std::move(onPicked))
    , m_hint(hint)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(14, 0, 8, 0);
    row->setSpacing(8);
    auto *label = new ElidingLabel(content);
    label->setTextFormat(Qt::PlainText);
    kit::setFont(label, 16);
    row->addWidget(label, 1);
    // refresh() casts m_label back to ElidingLabel without a check, so it must stay one.
    m_label = label;
    m_label->setObjectName(QStringLiteral("pickerText"));
    row->addWidget(iconLabel(kit::icon::arrowDropDown, 24, palette::officeSecondary, content));
    m_ink = new PressInk(content, this);
    m_ink->setRadius(10);
    m_ink->setOnTap([this] { open(); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_ink);
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
}

// Finds the first option whose value equals the selection, or -1. With duplicate values the
// earlier option wins.
int OfficeSearchPicker::selectedIndex() const
{
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_options[i].value == m_selected)
            return i;
    }
    return -1;
}

bool OfficeSearchPicker::showsHint() const
{
    return selectedIndex() < 0;
}

QString OfficeSearchPicker::shownText() const
{
    // A selection that no option carries shows the hint. The value itself is kept, so it appears
    // once setOptions() brings a matching option.
    const int index = selectedIndex();
    return index < 0 ? m_hint : m_options[index].label;
}

void OfficeSearchPicker::refresh()
{
    static_cast<ElidingLabel *>(m_label)->setFullText(shownText());
    QPalette p = m_label->palette();
    p.setColor(QPalette::WindowText, rgba(showsHint() ? palette::officeSecondary : palette::officeText));
    m_label->setPalette(p);
}

// Changes only what is shown; onPicked is not called from here.
void OfficeSearchPicker::setSelected(const QVariant &selected)
{
    m_selected = selected;
    refresh();
}

void OfficeSearchPicker::setOptions(QList<OfficeOption> options)
{
    m_options = std::move(options);
    refresh();
}

// Opens the dialog and reports the choice through onPicked. The picker does not select the choice
// itself: the owner does so with setSelected().
void OfficeSearchPicker::open()
{
    // The picker is passed as a parameter because a coroutine copies its parameters into its own
    // frame, while captures would die with this temporary lambda at the first suspension. The
    // QPointer turns null if the picker is destroyed while the dialog is open.
    [](QPointer<OfficeSearchPicker> self) -> QCoro::Task<> {
        // A copy taken before the wait: the index that comes back refers to this list, even if
        // setOptions() has replaced m_options in the meantime.
        const QList<OfficeOption> options = self->m_options;
        const int selected = self->selectedIndex();
        // A local: a temporary std::function inside co_await is destroyed twice.
        const ModalBuilder builder = [options, selected](QWidget *modal) {
            return new PickerList(options, selected, modal);
        };
        const QString title = self->m_hint;
        const auto picked = co_await showOfficeDialog<int>(self, builder, title, {.maxWidth = 480});
        // The picker may be gone after the wait, so it is checked before its members are used. An
        // empty result means that nothing was chosen, and the callback is then not called.
        if (!self || !picked || *picked < 0 || *picked >= options.size())
            co_return;
        if (self->m_onPicked)
            self->m_onPicked(options[*picked].value);
    }(this);
}

void OfficeSearchPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // As in OfficePickerField, the ink on top holds the focus and decides which outline is drawn.
    paintOfficeFieldFrame(painter, rect(), m_ink->hasFocus());
}
