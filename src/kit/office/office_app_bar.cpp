/*
 * Builds a bar of fixed height whose title takes the width the actions leave, and paints its
 * ground and bottom line by hand. The look is fixed at construction and read again at each paint,
 * while the title text lives only in the label. A change of direction arrives through
 * changeEvent(), which aligns the title again.
 */
#include "kit/office/office_app_bar.h"

#include "kit/fonts.h"
#include "kit/office/bar_colours.h"
#include "kit/theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace velk::kit {

OfficeAppBar::OfficeAppBar(const QString &title, OfficeAppBarOptions options, QWidget *parent)
    : QWidget(parent)
    , m_light(options.light)
{
    const BarColours colours = barColours(m_light);
    // The toolbar and the 1 px line under it.
    setFixedHeight(kToolbarHeight + 1);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 8, 1);
    row->setSpacing(0);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setTextFormat(Qt::PlainText);
    kit::setFont(m_title, 17);
    QPalette p = m_title->palette();
    p.setColor(QPalette::WindowText, colours.title);
    m_title->setPalette(p);
    // The title's own width is ignored, so a long one gets just what is left over and cannot widen
    // the window.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_title, 1);
    alignTitle();

    if (!options.actions.isEmpty()) {
        auto *actions = new QWidget(this);
        auto *actionRow = new QHBoxLayout(actions);
        actionRow->setContentsMargins(0, 0, 0, 0);
        actionRow->setSpacing(0);
        // Adding an action to the row makes it a child of this holder, so the bar owns it from
        // here on.
        for (QWidget *action : options.actions)
            actionRow->addWidget(action);
        if (m_light)
            applyTheme(actions, officeLightTheme(themeOf(this)));
        row->addWidget(actions);
    }
}

void OfficeAppBar::alignTitle()
{
    // A label aligns by the direction of its own text: a Russian product name
    // would hug the actions in an Arabic window. The title keeps to the
    // window's start whatever its script.
    m_title->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                          (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
}

void OfficeAppBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The alignment is absolute, so Qt does not mirror it and it has to be set anew.
    if (event->type() == QEvent::LayoutDirectionChange)
        alignTitle();
}

void OfficeAppBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString OfficeAppBar::title() const
{
    return m_title->text();
}

void OfficeAppBar::paintEvent(QPaintEvent *)
{
    const BarColours colours = barColours(m_light);
    QPainter painter(this);
    painter.fillRect(rect(), colours.appBar);
    painter.fillRect(QRect(0, height() - 1, width(), 1), colours.line);
}

OfficeAppBar *officeAppBar(const QString &title, OfficeAppBarOptions options)
{
    return new OfficeAppBar(title, std::move(options));
}

} // namespace velk::kit
