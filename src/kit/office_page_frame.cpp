/*
 * Builds the bars at the top and bottom of an office page and the icon-over-label buttons that go
 * with them. The footer makes its own back button through officePageBarButton; further buttons and
 * actions come in as ready widgets, which the layouts make children of the bar. Whether a tap
 * handler was given decides if a bar button is enabled, and painting dims a disabled one.
 */
#include "kit/office_page_frame.h"

#include "i18n/l.h"
#include "kit/fonts.h"
#include "kit/office_search.h"
#include "kit/retranslate.h"
#include "kit/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

class BarButton : public QAbstractButton
{
public:
    BarButton(QChar icon, const QString &label, QRgb colour, QWidget *parent)
        : QAbstractButton(parent)
        , m_icon(icon)
        , m_colour(QColor::fromRgba(colour))
    {
        setText(label);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(56);
        kit::setFont(this, 12, 600);
    }
    QSize sizeHint() const override
    {
        // Measured in upper case because that is how the label is painted. A label 40 wide gives
        // max(72, 64) = 72, one 60 wide gives 84.
        return {std::max(72, fontMetrics().horizontalAdvance(text().toUpper()) + 24), 56};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isDown())
            painter.fillRect(rect(), QColor::fromRgba(palette::pressTint));
        QColor colour = m_colour;
        if (!isEnabled())
            colour.setAlphaF(0.38);
        painter.setPen(colour);
        painter.setFont(kit::iconFont(22));
        // The icon takes 6 to 32 and the label 32 to 52, counted from the top, which fits the
        // minimum height of 56; a taller button leaves the extra room below.
        painter.drawText(QRect(0, 6, width(), 26), Qt::AlignCenter, QString(m_icon));
        painter.setFont(font());
        painter.drawText(QRect(0, 32, width(), 20), Qt::AlignCenter, text().toUpper());
    }

private:
    QChar m_icon;
    QColor m_colour;
};

void fill(QWidget *bar)
{
    // Without this a plain child widget would not paint its Window colour and the parent would
    // show through.
    bar->setAutoFillBackground(true);
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, QColor::fromRgba(palette::officePage));
    bar->setPalette(p);
}

} // namespace

QWidget *officePageAppBar(QWidget *parent, const QString &title, const QList<QWidget *> &actions)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("officeAppBar"));
    fill(bar);
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 0, 0);
    row->setSpacing(4);
    auto *label = new QLabel(title, bar);
    label->setObjectName(QStringLiteral("officeAppBarTitle"));
    // Keeps a title that contains markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    kit::setFont(label, 18, 600);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(palette::officeText));
    label->setPalette(p);
    row->addWidget(label, 1);
    for (QWidget *action : actions)
        row->addWidget(action);
    row->addSpacing(12);
    return bar;
}

QWidget *officePageFooter(QWidget *parent, const OfficePageFooter &footer)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("officeFooterBar"));
    fill(bar);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    auto *back =
        officePageBarButton(bar, kit::icon::arrowBack, footer.backLabel, palette::officeText, footer.onBack);
    back->setObjectName(QStringLiteral("footerBack"));
    // With no label given, bindTexts gets a function that reads the translated text; a given label
    // stays as passed.
    if (footer.backLabel.isEmpty())
        bindTexts(back, [back] { back->setText(l().back); });
    row->addWidget(back);
    for (QWidget *w : footer.leading)
        row->addWidget(w);
    row->addStretch(1);
    for (QWidget *w : footer.trailing)
        row->addWidget(w);
    return bar;
}

QAbstractButton *officePageBarButton(QWidget *parent, QChar icon, const QString &label, QRgb colour,
                                     std::function<void()> onTap)
{
    auto *button = new BarButton(icon, label, colour, parent);
    // Tested before onTap is moved into the connection below, since a moved-from function may test
    // as empty.
    button->setEnabled(bool(onTap));
    if (onTap)
        QObject::connect(button, &QAbstractButton::clicked, button, std::move(onTap));
    return button;
}
