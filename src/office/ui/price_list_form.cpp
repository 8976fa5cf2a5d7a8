/*
 * Edits one price list and its product prices. A control writes into m_draft and then calls
 * changed(), which sets the lines hint and runs the base form's follow(). Product rows know their
 * line only by index, in their handlers and object names, so row n must stand for line n of the
 * draft: adding appends one row, removing rebuilds them all. The constructor fills the fields from
 * the draft, connects them after that, and ends with showTimes(), rebuildLines() and changed(),
 * which need the finished widgets.
 */
#include "office/ui/price_list_form.h"

#include "core/numbers/money_input_formatter.h"
#include "i18n/price_lists_l.h"
#include "i18n/string_table.h"
#include "kit/formatted_line_edit.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_field.h"
#include "kit/office/office_form_columns.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_picker_field.h"
#include "kit/office/office_search_picker.h"
#include "kit/office/office_segments.h"
#include "kit/office/office_toggle_chips.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/till/pick_time_of_day.h"
#include "kit/toggle_switch.h"
#include "office/ui/menu_product_options.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

constexpr QRgb kHintRed = 0xFFFF453A;

// Minute 0 is midnight and counts as set: the test is on the optional, not on the number.
QString timeText(const std::optional<int> &minute, const QString &unset)
{
    return minute ? PriceListDraft::fmtMinutes(*minute) : unset;
}

} // namespace

// row.has_value() is read for the base form before row is moved into m_draft.
PriceListForm::PriceListForm(const QString &title, std::optional<Json> row, QString locationId,
                             QWidget *parent)
    : OfficeEditorForm({.title = title,
                        .save = priceListsL().save,
                        .remove = priceListsL().remove,
                        .back = priceListsL().cancel},
                       row.has_value(), parent)
    , m_draft(std::move(row), std::move(locationId))
    , m_products(menuProductOptions())
{
    setObjectName(QStringLiteral("priceListForm"));
    // The test goes by object name, so a control renamed below must be renamed here too. The
    // priceLine prefix covers the numbered names of the line rows, such as priceLinePrice-0.
    new ScreenPlaces(this, QStringLiteral("price list form"), [](const QString &name) {
        return name == u"priceListName" || name == u"formSave" || name == u"priceListAddLine" ||
               name == u"priceListStart" || name == u"priceListEnd" || name.startsWith(u"priceListDay") ||
               name.startsWith(u"priceLine");
    });
    const PriceListsL &t = priceListsL();
    QWidget *content = body();

    m_name = settingsLineEdit(QString(), content);
    m_name->setObjectName(QStringLiteral("priceListName"));
    m_name->setText(m_draft.name);
    auto *nameField = new OfficeField(t.name, settingsFieldWithClear(m_name, content), content);

    m_place = new OfficeSegments(
        {{QVariant(true), t.everywhere}, {QVariant(false), t.here}}, QVariant(m_draft.allLocations),
        [this](const QVariant &chosen) {
            m_draft.allLocations = chosen.toBool();
            m_place->setSelected(chosen);
            changed();
        },
        content);
    m_place->setObjectName(QStringLiteral("priceListPlace"));
    auto *placeField = new OfficeField(t.place, m_place, content);

    m_active = new ToggleSwitch(m_draft.active);
    m_active->setObjectName(QStringLiteral("priceListActive"));
    QWidget *activeRow = settingsSwitchRow(t.active, m_active, content);

    QList<OfficeOption> days;
    const QStringList labels = PriceListDraft::dayLabels(t);
    // Chip ids are day numbers from 1, so labels[0] gets id 1; toggleDay() gets the number back
    // from that text.
    for (qsizetype i = 0; i < labels.size(); ++i)
        days.append({QString::number(i + 1), labels[i]});
    m_days = new OfficeToggleChips(
        days, [this](const QString &day) { toggleDay(day.toInt()); }, content);
    for (qsizetype i = 0; i < m_days->chips().size(); ++i)
        m_days->chips()[i]->setObjectName(QStringLiteral("priceListDay%1").arg(i + 1));
    auto *daysField = new OfficeField(t.days, m_days, content);

    QPointer<PriceListForm> self(this);
    auto *times = new QWidget(content);
    auto *timesLine = new QHBoxLayout(times);
    timesLine->setContentsMargins(0, 0, 0, 0);
    timesLine->setSpacing(8);
    m_start = new OfficePickerField(
        QString(), kit::icon::schedule,
        [self] {
            if (self)
                self->pickTime(true);
        },
        times);
    m_start->setObjectName(QStringLiteral("priceListStart"));
    m_end = new OfficePickerField(
        QString(), kit::icon::schedule,
        [self] {
            if (self)
                self->pickTime(false);
        },
        times);
    m_end->setObjectName(QStringLiteral("priceListEnd"));
    m_clearTimes = new OfficeIconButton(kit::icon::close, 18, rgba(palette::officeSecondary), 18, times);
    m_clearTimes->setObjectName(QStringLiteral("priceListClearTimes"));
    // Both ends are reset together and changed() runs once; setStart() and setEnd() in turn would
    // run it twice.
    connect(m_clearTimes, &QAbstractButton::clicked, this, [this] {
        m_draft.startMinute.reset();
        m_draft.endMinute.reset();
        showTimes();
        changed();
    });
    timesLine->addWidget(m_start, 1);
    timesLine->addWidget(plainLabel(QStringLiteral("–"), 16, 400, palette::officeSecondary, times));
    timesLine->addWidget(m_end, 1);
    timesLine->addWidget(m_clearTimes);
    auto *timeField = new OfficeField(t.time, times, content);

    m_priority = settingsLineEdit(QString(), content);
    m_priority->setObjectName(QStringLiteral("priceListPriority"));
    // The hint only steers the input method. What is typed goes into the draft as text, unchecked
    // here.
    m_priority->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_priority->setText(m_draft.priorityText);
    auto *priority = new QWidget(content);
    auto *priorityColumn = new QVBoxLayout(priority);
    priorityColumn->setContentsMargins(0, 0, 0, 0);
    priorityColumn->setSpacing(6);
    priorityColumn->addWidget(wrappedLabel(t.priorityHint, 12, 400, palette::officeSecondary, priority));
    priorityColumn->addWidget(settingsFieldWithClear(m_priority, priority));
    auto *priorityField = new OfficeField(t.priority, priority, content);

    // Holds nothing but line rows: the add button and the hint stay outside, so rebuildLines() can
    // empty the layout and lineRows() can list it whole.
    m_linesBox = new QWidget(content);
    m_linesColumn = new QVBoxLayout(m_linesBox);
    m_linesColumn->setContentsMargins(0, 0, 0, 0);
    m_linesColumn->setSpacing(10);
    auto *add = new KitButton(
        t.product,
        {.kind = KitButton::Kind::Text, .label = rgba(palette::actionFill), .icon = kit::icon::add}, content);
    add->setObjectName(QStringLiteral("priceListAddLine"));
    connect(add, &QAbstractButton::clicked, this, &PriceListForm::addLine);
    auto *addLine = new QWidget(content);
    auto *addRow = new QHBoxLayout(addLine);
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->addWidget(add);
    addRow->addStretch(1);
    m_hint = wrappedLabel(t.linesHint, 13, 400, kHintRed, content);
    m_hint->setObjectName(QStringLiteral("priceListLinesHint"));

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        new OfficeFormColumns({nameField, placeField, activeRow, daysField, timeField, priorityField},
                              {m_linesBox, addLine, m_hint}, std::nullopt, t.prices));

    // Connected after the fields got their first values; otherwise setText() would run changed()
    // while m_hint is not built yet.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.name = text;
        changed();
    });
    connect(m_active, &QAbstractButton::toggled, this, [this](bool on) {
        m_draft.active = on;
        changed();
    });
    connect(m_priority, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.priorityText = text;
        changed();
    });
    m_days->setSelected([this] {
        QStringList on;
        for (int day : m_draft.days())
            on.append(QString::number(day));
        return on;
    }());
    showTimes();
    rebuildLines();
    changed();

    if (!m_draft.row()) {
        // Only a new list gets the focus. It waits for the event loop, so the constructor is done
        // by then, and the QPointer covers a form closed before that.
        QTimer::singleShot(0, m_name, [edit = QPointer<QLineEdit>(m_name)] {
            if (edit)
                edit->setFocus();
        });
    }
}

QList<QWidget *> PriceListForm::lineRows() const
{
    QList<QWidget *> rows;
    for (int i = 0; i < m_linesColumn->count(); ++i) {
        // Rows taken out by rebuildLines() are no longer in the layout, so those still waiting for
        // deletion are not listed.
        if (QWidget *row = m_linesColumn->itemAt(i)->widget())
            rows.append(row);
    }
    return rows;
}

void PriceListForm::toggleDay(int day)
{
    m_draft.setDay(day, !m_draft.hasDay(day));
    QStringList on;
    for (int chosen : m_draft.days())
        on.append(QString::number(chosen));
    // Set from the draft's days after the change, so the chips show what the draft kept and not
    // what was tapped.
    m_days->setSelected(on);
    changed();
}

// None clears the start. No order against the end is checked here: 1320 (22:00) with an end of 120
// (02:00) goes into the draft as it is.
void PriceListForm::setStart(std::optional<int> minute)
{
    m_draft.startMinute = minute;
    showTimes();
    changed();
}

void PriceListForm::setEnd(std::optional<int> minute)
{
    m_draft.endMinute = minute;
    showTimes();
    changed();
}

QCoro::Task<> PriceListForm::pickTime(bool start)
{
    const std::optional<int> current = start ? m_draft.startMinute : m_draft.endMinute;
    // An unset start opens the picker at 00:00, an unset end at 23 * 60 + 59 = 1439, which splits
    // into hour 23 and minute 59. This is only where the picker starts; nothing is stored until a
    // time is picked.
    const int minute = current.value_or(start ? 0 : 23 * 60 + 59);
    const QTime initial(minute / 60, minute % 60);
    QPointer<PriceListForm> self(this);
    const QString title = priceListsL().time;
    const std::optional<QTime> picked = co_await pickTimeOfDay(this, initial, title);
    // Cancelling changes nothing.
    if (!self || !picked)
        co_return;
    // Seconds are dropped: 18:30 gives 18 * 60 + 30 = 1110, so a picked value lies between 0 and
    // 1439.
    const int chosen = picked->hour() * 60 + picked->minute();
    if (start)
        self->setStart(chosen);
    else
        self->setEnd(chosen);
}

void PriceListForm::addLine()
{
    m_draft.addLine();
    // The new line is the last, so the indexes of the other rows still hold and they need no
    // rebuild.
    m_linesColumn->addWidget(lineRow(m_draft.lines().size() - 1));
    changed();
}

void PriceListForm::removeLine(qsizetype index)
{
    m_draft.removeLine(index);
    rebuildLines();
    changed();
}

void PriceListForm::pickProduct(qsizetype index, const QString &productId)
{
    m_draft.setProduct(index, productId);
    // Found by the name that lineRow() gives it, so both must use the same pattern. The draft is
    // set first and keeps the choice even when no picker is found.
    if (auto *picker =
            m_linesBox->findChild<OfficeSearchPicker *>(QStringLiteral("priceLineProduct-%1").arg(index)))
        picker->setSelected(productId);
    changed();
}

void PriceListForm::rebuildLines()
{
    // takeAt() hands the item over, so it is deleted here; that does not delete the row's widget,
    // which goes on its own.
    while (QLayoutItem *item = m_linesColumn->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            // Hidden at once, since deleteLater() waits for the event loop. A direct delete would
            // destroy the remove button while its click, which led here, is still running.
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    for (qsizetype i = 0; i < m_draft.lines().size(); ++i)
        m_linesColumn->addWidget(lineRow(i));
}

// index must be a line of the draft. The handlers keep it for the row's whole life, so a row is
// valid only until a line before it is removed.
QWidget *PriceListForm::lineRow(qsizetype index)
{
    const PriceListsL &t = priceListsL();
    const PriceListDraft::Line &line = m_draft.lines()[index];
    auto *row = new QWidget(m_linesBox);
    auto *fields = new QHBoxLayout(row);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(8);
    QPointer<PriceListForm> self(this);
    auto *picker = new OfficeSearchPicker(
        line.productId.isEmpty() ? QVariant() : QVariant(line.productId), m_products,
        [self, index](const QVariant &picked) {
            if (self)
                self->pickProduct(index, picked.toString());
        },
        t.product, row);
    picker->setObjectName(QStringLiteral("priceLineProduct-%1").arg(index));
    QLineEdit *price = settingsLineEdit(t.price, row);
    price->setObjectName(QStringLiteral("priceLinePrice-%1").arg(index));
    price->setInputMethodHints(Qt::ImhDigitsOnly);
    price->setText(line.priceText);
    FormattedLineEdit::attach(price, std::make_shared<MoneyInputFormatter>());
    auto *remove = new OfficeIconButton(kit::icon::close, 18, rgba(palette::officeSecondary), 18, row);
    remove->setObjectName(QStringLiteral("priceLineRemove-%1").arg(index));
    fields->addWidget(picker, 3);
    fields->addWidget(settingsFieldWithClear(price, row), 2);
    fields->addWidget(remove);
    // Connected last, so filling and formatting the first price does not write to the draft. An
    // edit rebuilds no row, so the field being typed in keeps its focus and cursor.
    connect(price, &QLineEdit::textChanged, this, [this, index](const QString &text) {
        m_draft.setPriceText(index, text);
        changed();
    });
    connect(remove, &QAbstractButton::clicked, this, [this, index] { removeLine(index); });
    return row;
}

void PriceListForm::showTimes()
{
    const PriceListsL &t = priceListsL();
    m_start->setText(timeText(m_draft.startMinute, t.from));
    m_end->setText(timeText(m_draft.endMinute, t.to));
    // Either end is enough to show the button, and a time of 00:00 counts too.
    m_clearTimes->setVisible(m_draft.startMinute || m_draft.endMinute);
}

void PriceListForm::changed()
{
    m_hint->setVisible(m_draft.showsLinesHint());
    follow();
}

ConfirmRequest PriceListForm::deleteQuestion() const
{
    const PriceListsL &t = priceListsL();
    // Takes the name as it stands in the field, which may differ from the saved one.
    return {.title = fmt(t.deleteQuestion, {{QStringLiteral("name"), m_name->text()}}),
            .message = t.deleteDetail,
            .confirmLabel = t.remove,
            .cancelLabel = t.cancel};
}

} // namespace velk::office
