/*
 * Lets a user choose an opaque colour by square, hue bar or hex code, and offers that as a dialog.
 * The picker holds hue, saturation and value from 0 to 1; the square, the bar, the hex field and
 * setColour() change them through setHsv(), which refreshes the parts and emits colourChanged().
 * The square and the bar keep no colour of their own and read the picker when they paint.
 * pickColour() puts a picker in an office dialog that closes with the colour on save and without
 * one on cancel.
 */
#include "kit/colour_picker.h"

#include "i18n/l.h"
#include "kit/fonts.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/office_dialog_button_row.h"
#include "kit/screen_places.h"
#include "kit/theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace velk::kit {

// The area where saturation grows to the right and value grows upwards, for the picker's present
// hue. It is a child of the picker, so the raw pointer back holds for as long as it is shown.
class SvSquare : public QWidget
{
public:
    explicit SvSquare(ColourPicker *picker)
        : QWidget(picker)
        , m_picker(picker)
    {
        setObjectName(QStringLiteral("colourSquare"));
        setMinimumSize(200, 200);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(220);
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRectF r = rect();
        QLinearGradient across(r.topLeft(), r.topRight());
        across.setColorAt(0, Qt::white);
        across.setColorAt(1, QColor::fromHsvF(float(m_picker->m_h), 1, 1));
        painter.fillRect(r, across);
        // Black laid over with rising opacity multiplies the colour beneath by the value. With a
        // red hue, the middle goes from (255, 128, 128) to about (128, 64, 64), the colour for
        // saturation and value 0.5.
        QLinearGradient down(r.topLeft(), r.bottomLeft());
        down.setColorAt(0, QColor(0, 0, 0, 0));
        down.setColorAt(1, Qt::black);
        painter.fillRect(r, down);
        const QPointF mark(m_picker->m_s * (width() - 1), (1 - m_picker->m_v) * (height() - 1));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(mark, 7, 7);
    }
    void mousePressEvent(QMouseEvent *event) override { pick(event->position()); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton)
            pick(event->position());
    }

private:
    void pick(const QPointF &at)
    {
        // A drag goes on outside the widget, so the position is clamped to the edges. The divisor
        // is the last pixel's position, as in paintEvent(): at a width of 201, x = 100 gives 0.5.
        const double s = std::clamp(at.x() / std::max(1, width() - 1), 0.0, 1.0);
        const double v = 1 - std::clamp(at.y() / std::max(1, height() - 1), 0.0, 1.0);
        m_picker->setHsv(m_picker->m_h, s, v, false);
    }
    ColourPicker *m_picker;
};

class HueSlider : public QWidget
{
public:
    explicit HueSlider(ColourPicker *picker)
        : QWidget(picker)
        , m_picker(picker)
    {
        setObjectName(QStringLiteral("hueSlider"));
        setFixedHeight(28);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track = QRectF(rect()).adjusted(7, 7, -7, -7);
        QLinearGradient hues(track.topLeft(), track.topRight());
        // Seven stops 60 degrees apart are enough, since between two of them just one of red,
        // green and blue changes, and evenly.
        for (int i = 0; i <= 6; ++i)
            hues.setColorAt(i / 6.0, QColor::fromHsvF(float(std::min(i / 6.0, 0.9999)), 1, 1));
        painter.setPen(Qt::NoPen);
        painter.setBrush(hues);
        painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        const QPointF knob(track.left() + m_picker->m_h * track.width(), track.center().y());
        painter.setPen(QPen(Qt::white, 3));
        painter.setBrush(QColor::fromHsvF(float(std::min(m_picker->m_h, 0.9999)), 1, 1));
        painter.drawEllipse(knob, 11, 11);
    }
    void mousePressEvent(QMouseEvent *event) override { pick(event->position().x()); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton)
            pick(event->position().x());
    }

private:
    void pick(qreal x)
    {
        // The 7 and 14 match the inset of the track in paintEvent(), so the knob lands under the
        // pointer: at a width of 214, x = 107 gives 100 / 200 = 0.5.
        const double h = std::clamp((x - 7) / std::max(1, width() - 14), 0.0, 1.0);
        m_picker->setHsv(h, m_picker->m_s, m_picker->m_v, false);
    }
    ColourPicker *m_picker;
};

ColourPicker::ColourPicker(const QColor &initial, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_square = new SvSquare(this);
    column->addWidget(m_square);
    m_hue = new HueSlider(this);
    column->addWidget(m_hue);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_swatch = new QWidget(this);
    m_swatch->setObjectName(QStringLiteral("colourSwatch"));
    m_swatch->setFixedSize(44, 44);
    // setHsv() shows the colour through the Window role, which is seen only if the widget fills
    // its own background.
    m_swatch->setAutoFillBackground(true);
    row->addWidget(m_swatch);
    m_hex = new QLineEdit(this);
    m_hex->setObjectName(QStringLiteral("colourHex"));
    m_hex->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("#?[0-9A-Fa-f]{0,6}")), m_hex));
    m_hex->setLayoutDirection(Qt::LeftToRight); // hex digits read left to right in every language
    kit::setFont(m_hex, 16);
    m_hex->setMinimumHeight(44);
    row->addWidget(m_hex, 1);
    column->addLayout(row);

    // textEdited comes from the user's edits, not from the setText() in setHsv(), so the two do
    // not call each other in a loop. A half-typed code gives no colour and changes nothing.
    connect(m_hex, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (const auto colour = colourOfHex(text)) {
            float h = 0, s = 0, v = 0;
            colour->getHsvF(&h, &s, &v);
            // A grey has no hue and getHsvF() gives -1; the present hue stays, or the clamp in
            // setHsv() would turn it to 0, red.
            setHsv(h < 0 ? m_h : h, s, v, true);
        }
    });
    // Last, because setHsv() uses the swatch, the field, the square and the bar.
    setColour(initial.isValid() ? initial : QColor(Qt::white));
}

QString ColourPicker::hexOf(const QColor &colour)
{
    return colour.name(QColor::HexRgb).toUpper();
}

std::optional<QColor> ColourPicker::colourOfHex(const QString &text)
{
    static const QRegularExpression sixDigits(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch match = sixDigits.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return QColor(QStringLiteral("#") + match.captured(1));
}

// Worked out from the three stored numbers on each call. They are the source, not the colour, as
// black or grey in RGB would lose the hue.
QColor ColourPicker::colour() const
{
    // Opaque always: the picker offers no transparency.
    return QColor::fromHsvF(float(std::min(m_h, 0.9999)), float(m_s), float(m_v)).toRgb();
}

void ColourPicker::setColour(const QColor &colour)
{
    float h = 0, s = 0, v = 0;
    colour.toHsv().getHsvF(&h, &s, &v);
    setHsv(h < 0 ? m_h : h, s, v, false);
}

void ColourPicker::setHsv(double hue, double saturation, double value, bool fromHex)
{
    m_h = std::clamp(hue, 0.0, 1.0);
    m_s = std::clamp(saturation, 0.0, 1.0);
    m_v = std::clamp(value, 0.0, 1.0);
    const QColor now = colour();
    QPalette p = m_swatch->palette();
    p.setColor(QPalette::Window, now);
    m_swatch->setPalette(p);
    // While the user types a code the field is left alone, or text and cursor would change under
    // their hands.
    if (!fromHex)
        m_hex->setText(hexOf(now));
    m_square->update();
    m_hue->update();
    Q_EMIT colourChanged(now);
}

QCoro::Task<std::optional<QColor>> pickColour(QWidget *context, QColor initial)
{
    const QString title;
    const QString choose = l().done;
    co_return co_await pickColour(context, initial, title, choose);
}

// The parameters come by value so that the coroutine owns them across the wait; a reference could
// outlast the caller's object.
QCoro::Task<std::optional<QColor>> pickColour(QWidget *context, QColor initial, QString title, QString choose)
{
    // A local: a temporary std::function inside co_await is destroyed twice.
    const ModalBuilder builder = [initial, choose](QWidget *modal) -> QWidget * {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        auto *picker = new ColourPicker(initial, content);
        column->addWidget(picker);
        OfficeDialogActions actions{
            .cancelLabel = l().cancel,
            .onSave = [picker] { Navigator::of(picker)->popFromWith(picker, picker->colour()); },
            .saveLabel = choose,
            .onCancel = [picker] { Navigator::of(picker)->popFrom(picker); }};
        auto *body = new OfficeDialogBody(content, officeDialogButtons(modal, actions), modal);
        body->setObjectName(QStringLiteral("colourDialog"));
        new ScreenPlaces(body); // where the road taps the hex field and the choice
        return body;
    };
    const OfficeDialogOptions options{.maxWidth = 360};
    co_return co_await showOfficeDialog<QColor>(context, builder, title, options);
}

} // namespace velk::kit
