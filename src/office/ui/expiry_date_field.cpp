/*
 * Shows an optional best-before day in a framed box, with a picker on tap and a button to clear
 * it. User actions do not change the field itself: pick() and the clear button only report through
 * m_onChanged, and the owner is expected to call setValue() with what it accepts. setValue() is
 * the one place that updates m_value, the text and the icons, and it does not report back, so
 * calling it from the callback causes no loop.
 */
#include "office/ui/expiry_date_field.h"

#include "i18n/stock_expiry_l.h"
#include "kit/icons.h"
#include "kit/office/office_field_frame.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/pick_office_date.h"
#include "kit/plain_label.h"
#include "kit/press_ink.h"
#include "kit/theme.h"
#include "kit/till/till_controls.h"
#include "office/stock_captions.h"
#include "office/ui/captioned.h"
#include "platform/clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// The box the field draws its frame around.
class FieldBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintOfficeFieldFrame(painter, rect(), false);
    }
};

} // namespace

ExpiryDateField::ExpiryDateField(std::optional<QDate> value, OnChanged onChanged, bool withLabel,
                                 QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("expiry-date-field"));
    const StockExpiryL &t = stockExpiryL();
    m_box = new FieldBox;
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(14, 0, 6, 0);
    row->setSpacing(8);
    m_text = plainLabel(QString(), 16, 400, palette::officeText, content);
    m_text->setObjectName(QStringLiteral("expiryText"));
    row->addWidget(m_text, 1);
    // The icon and the clear button are both 32 wide and setValue() shows one at a time, so the
    // text keeps its width when a day is set or cleared.
    m_icon = iconLabel(kit::icon::calendarToday, 20, palette::officeSecondary, content);
    m_icon->setFixedWidth(32);
    m_icon->setAlignment(Qt::AlignCenter);
    row->addWidget(m_icon);
    auto *clear = new OfficeIconButton(kit::icon::clear, 18, rgba(palette::officeSecondary), 16, content);
    clear->setObjectName(QStringLiteral("expiryClear"));
    clear->setToolTip(t.clear);
    clear->setFixedSize(32, 32);
    m_clear = clear;
    row->addWidget(m_clear);
    // Passes an empty value to say "no day"; the shown text stays until setValue() is called.
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        if (m_onChanged)
            m_onChanged(std::nullopt);
    });
    m_ink = new PressInk(content, m_box);
    m_ink->setRadius(10);
    m_ink->setOnTap([this] { pick(); });
    auto *boxLayout = new QVBoxLayout(m_box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(m_ink);
    m_box->setMinimumHeight(48);
    m_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(withLabel ? captioned(t.bestBefore, m_box, this) : m_box);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    // Comes last because it writes to the text, icon and clear button made above.
    setValue(value);
}

void ExpiryDateField::setValue(std::optional<QDate> value)
{
    // An invalid date is treated as none, so a value held in m_value is a real day.
    m_value = value && value->isValid() ? value : std::nullopt;
    if (m_value) {
        m_text->setText(fmtDay(expiryDayKey(*m_value)));
        setTextColour(m_text, palette::officeText);
    } else {
        m_text->setText(stockExpiryL().notSet);
        setTextColour(m_text, palette::officeSecondary);
    }
    m_icon->setVisible(!m_value);
    m_clear->setVisible(m_value.has_value());
}

QString ExpiryDateField::text() const
{
    return m_text->text();
}

// The range starts with last year, so a day already past can be entered. For a today in 2030 it
// runs from 1 January 2029 to 1 January 2040.
std::pair<QDate, QDate> ExpiryDateField::pickBounds(QDate today)
{
    return {QDate(today.year() - 1, 1, 1), QDate(today.year() + 10, 1, 1)};
}

QCoro::Task<> ExpiryDateField::pick()
{
    // Taken in local time, as the UTC day can differ: at 23:30 UTC it is already tomorrow two
    // hours east.
    const QDate today = Clock::instance().now().toLocalTime().date();
    const auto [first, last] = pickBounds(today);
    QPointer<ExpiryDateField> self(this);
    // The picker opens on the current value, or on today when none is set.
    const std::optional<QDate> picked =
        co_await pickOfficeDate(this, stockExpiryL().bestBefore, m_value.value_or(today), first, last);
    // The field may be gone after the wait. A picker closed without a choice reports nothing,
    // unlike the clear button, which reports an empty value.
    if (!self || !picked || !self->m_onChanged)
        co_return;
    self->m_onChanged(*picked);
}

} // namespace velk::office
