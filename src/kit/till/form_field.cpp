/*
 * Wraps one of two Qt editors in a painted tile with a clear button beside it. The constructor
 * chooses the editor by maxLines, and exactly one of m_line and m_lines is set from then on. The
 * accessors test m_line and fall back to m_lines, so both must never be null. Changes to the text
 * leave through textChanged(), whether typed or made by setText().
 */
#include "kit/till/form_field.h"

#include "kit/fonts.h"
#include "kit/office/office_icon_button.h"
#include "kit/theme.h"
#include "kit/till/till_controls.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace velk::kit {

namespace {

constexpr qreal kFieldTextPx = 15;

// The editor draws no frame or fill of its own: the field's tile shows
// through. The hint takes the till's hint colour.
void dressEditor(QWidget *editor)
{
    kit::setFont(editor, kFieldTextPx);
    QPalette colours = editor->palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, rgba(palette::tillText));
    colours.setColor(QPalette::PlaceholderText, rgba(palette::tillHint));
    editor->setPalette(colours);
    editor->setAutoFillBackground(false);
}

// These are requests to the input method, not a filter: pasted text is not restricted by them.
Qt::InputMethodHints fieldInputHints(FormField::Keys keys)
{
    switch (keys) {
    case FormField::Keys::Number:
        return Qt::ImhDigitsOnly;
    case FormField::Keys::Phone:
        return Qt::ImhDialableCharactersOnly;
    case FormField::Keys::Text:
        break;
    }
    return Qt::ImhNone;
}

} // namespace

FormField::FormField(const QString &hint, int maxLines, Keys keys, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 6, 4);
    row->setSpacing(4);
    // Zero and negative counts get the single-line editor as well.
    if (maxLines <= 1) {
        m_line = new QLineEdit(this);
        m_line->setFrame(false);
        m_line->setPlaceholderText(hint);
        m_line->setInputMethodHints(fieldInputHints(keys));
        m_line->setMinimumHeight(40);
        dressEditor(m_line);
        connect(m_line, &QLineEdit::textChanged, this, &FormField::textChanged);
        m_clear = clearFieldSuffix(m_line, {}, this);
        row->addWidget(m_line, 1);
    } else {
        m_lines = new QPlainTextEdit(this);
        m_lines->setFrameShape(QFrame::NoFrame);
        m_lines->setPlaceholderText(hint);
        m_lines->setInputMethodHints(fieldInputHints(keys));
        m_lines->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // Tab moves on to the next widget instead of being typed into the text.
        m_lines->setTabChangesFocus(true);
        m_lines->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        dressEditor(m_lines);
        // The text is drawn on the viewport, a separate widget that dressEditor() does not reach.
        m_lines->viewport()->setAutoFillBackground(false);
        // This has to follow dressEditor(), which sets the font measured here. With a line spacing
        // of 18, a document margin of 4 and three lines, the height is 54 + 8 + 4 = 66; longer
        // text scrolls.
        const QFontMetrics metrics(m_lines->font());
        const int margins = int(m_lines->document()->documentMargin() * 2) + 4;
        m_lines->setFixedHeight(metrics.lineSpacing() * maxLines + margins);
        // The editor's own signal carries no text, so it is read here and passed on.
        connect(m_lines, &QPlainTextEdit::textChanged, this,
                [this] { emit textChanged(m_lines->toPlainText()); });
        m_clear = clearFieldSuffix(m_lines, {}, this);
        row->addWidget(m_lines, 1);
    }
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    setFocusProxy(editor());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString FormField::text() const
{
    return m_line ? m_line->text() : m_lines->toPlainText();
}

void FormField::setText(const QString &text)
{
    if (m_line)
        m_line->setText(text);
    else
        m_lines->setPlainText(text);
}

QWidget *FormField::editor() const
{
    return m_line ? static_cast<QWidget *>(m_line) : static_cast<QWidget *>(m_lines);
}

void FormField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFill(painter, this, kTillTile, kTillRadius);
}

} // namespace velk::kit
