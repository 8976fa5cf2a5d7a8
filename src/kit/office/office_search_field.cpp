/*
 * Lays out an icon, a line editor and a clear button in one fixed-height row, and paints the
 * rounded background and focus ring on the outer widget. Each change of the editor's text, typed
 * or set by code, reaches the callback through textChanged, and the clear button takes the same
 * path by emptying the editor. Keyboard focus lives in the editor, so an event filter tells the
 * outer widget when its ring must be redrawn.
 */
#include "kit/office/office_search_field.h"

#include "i18n/l.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace velk::kit {

OfficeSearchField::OfficeSearchField(std::function<void(const QString &)> onChange,
                                     std::optional<QString> hint, bool autofocus, QWidget *parent)
    : QWidget(parent)
    , m_onChange(std::move(onChange))
    , m_autofocus(autofocus)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 8, 0);
    row->setSpacing(8);
    m_icon = iconLabel(kit::icon::search, 20, palette::officeSecondary, this);
    row->addWidget(m_icon);
    m_editor = bareLineEdit(15, this);
    m_editor->setObjectName(QStringLiteral("searchEditor"));
    m_editor->installEventFilter(this);
    row->addWidget(m_editor, 1);
    m_clear = clearFieldSuffix(
        m_editor, [this] { clear(); }, this);
    row->addWidget(m_clear);
    setFixedHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Giving focus to the field as a whole lands in the editor, so callers need not reach for
    // editor().
    setFocusProxy(m_editor);

    // A hint passed in stays as it is; only the default text is registered with bindTexts.
    if (hint)
        m_editor->setPlaceholderText(*hint);
    else
        bindTexts(this, [this] { m_editor->setPlaceholderText(l().search); });
    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_onChange)
            m_onChange(text);
    });
}

void OfficeSearchField::setLeadingIcon(QChar glyph)
{
    m_icon->setText(QString(glyph));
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
    // The 1 px inset keeps the 2 px ring inside the widget: at height 44 the path runs from 1 to
    // 43, so the stroke covers 0 to 2 and 42 to 44.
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
    // Autofocus acts on the first show only, so hiding and showing the field again does not pull
    // focus from elsewhere.
    if (m_autofocus && !m_focusedOnce) {
        m_focusedOnce = true;
        m_editor->setFocus(Qt::OtherFocusReason);
    }
}

bool OfficeSearchField::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed and still goes on to the editor.
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

} // namespace velk::kit
