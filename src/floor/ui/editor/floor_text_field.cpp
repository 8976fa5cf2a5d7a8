/*
 * Draws a filled, rounded frame around a label, a line editor and a clear button, and forwards the
 * editor's textChanged to the given function. That signal also covers text set by code, so a
 * setText through editor() that changes the text counts as an edit too.
 */
#include "floor/ui/editor/floor_text_field.h"

#include "kit/fonts.h"
#include "kit/office/office_icon_button.h"
#include "kit/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace velk::floor {

namespace {

const QColor kFieldOutline(0x48, 0x48, 0x4A);
const QColor kFieldFill(0x1C, 0x1C, 0x1E);

} // namespace

FloorTextField::FloorTextField(const QString &text, std::function<void(const QString &)> onChange,
                               QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 6, 6);
    column->setSpacing(0);
    m_label = plainLabel(QString(), 12, 400, 0xFF8E8E93);
    column->addWidget(m_label);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    m_editor = new QLineEdit(text);
    m_editor->setFrame(false);
    kit::setFont(m_editor, 16);
    QPalette colours = m_editor->palette();
    // A see-through base lets the fill from paintEvent show behind the text instead of the
    // editor's own box.
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, QColor(0xF2, 0xF2, 0xF7));
    m_editor->setPalette(colours);
    m_editor->setAutoFillBackground(false);
    m_clear = clearFieldSuffix(m_editor, {}, this);
    row->addWidget(m_editor, 1);
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    column->addLayout(row);
    // Focus given to the field goes on to the editor, so callers need not reach inside.
    setFocusProxy(m_editor);
    // Connected after the text is in: only the user's changes are edits.
    connect(m_editor, &QLineEdit::textChanged, this, std::move(onChange));
}

void FloorTextField::setLabel(const QString &label)
{
    m_label->setText(label);
}

void FloorTextField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kFieldOutline, 1));
    painter.setBrush(kFieldFill);
    // Half a pixel in on each side keeps the 1 px outline whole within the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace velk::floor
