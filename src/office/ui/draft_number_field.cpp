/*
 * Wraps a bare line edit with grouped-number formatting, a clear button and a frame it paints
 * itself. Changes made in the editor reach edited() through the formatter's signal, those of the
 * clear button through an emit of its own. The frame reads focus and error at paint time, so
 * whatever changes either must ask for a repaint.
 */
#include "office/ui/draft_number_field.h"

#include "kit/fonts.h"
#include "kit/formatted_line_edit.h"
#include "kit/office/office_field_frame.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/settings_controls.h"
#include "kit/theme.h"
#include "office/grouped_number_formatter.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

#include <memory>

namespace velk::office {

DraftNumberField::DraftNumberField(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(2);
    m_editor = bareLineEdit(14, this);
    m_editor->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    m_editor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_editor->installEventFilter(this);
    row->addWidget(m_editor, 1);
    // One formatter serves all fields of this class, so it must keep no state belonging to a
    // single field.
    static const auto rule = std::make_shared<const GroupedNumberFormatter>();
    FormattedLineEdit *formatted = FormattedLineEdit::attach(m_editor, rule);
    connect(formatted, &FormattedLineEdit::edited, this, &DraftNumberField::edited);
    m_clear = clearFieldSuffix(
        m_editor,
        [this] {
            m_editor->clear();
            // QLineEdit does not send textEdited for clear(), so the empty text is announced
            // explicitly.
            emit edited(QString());
        },
        this);
    row->addWidget(m_clear);
    connect(m_editor, &QLineEdit::returnPressed, this, &DraftNumberField::submitted);
    setFixedHeight(40);
    setMinimumWidth(64);
    // Focus given to this widget goes to the editor inside.
    setFocusProxy(m_editor);
}

void DraftNumberField::setError(bool error)
{
    if (error == m_error)
        return;
    m_error = error;
    update();
}

void DraftNumberField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintOfficeFieldFrame(painter, rect(), m_editor->hasFocus(), m_error);
}

bool DraftNumberField::eventFilter(QObject *watched, QEvent *event)
{
    // The focus belongs to the editor but the frame to this widget, which would not repaint by
    // itself. The event is only watched and still reaches the editor.
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

} // namespace velk::office
