/*
 * Builds the banquet form and keeps its widgets in step with a BanquetForm, which decides validity
 * and makes the result. Typed text flows from the fields into the form, while picked values are
 * set on the form first and then shown; both paths meet in refreshForm. The pickers are coroutines
 * that wait for a dialog and hand its answer to a setter. Saving, from the button or from the
 * enclosing guard, ends in save, which closes the form with the record.
 */
#include "till/ui/forms/banquet_panel.h"

#include "core/numbers/format.h"
#include "core/numbers/money_text.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "kit/flow_layout.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "kit/till/chip.h"
#include "kit/till/primary_button.h"
#include "kit/till/till_controls.h"
#include "kit/unsaved_guard.h"
#include "platform/clock.h"
#include "printing/payment_methods.h"
#include "sync/offline_store.h"
#include "till/forms/phone_rule.h"
#include "till/ui/dialogs/till_dialogs.h"
#include "till/ui/forms/pick_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velk::till {

namespace {

// Icon-font glyphs of the picker fields.
constexpr QChar kPeople{0xe7fb};
constexpr QChar kTable{0xeb48};
constexpr QChar kPayments{0xef63};

// A caption over its field, as one block of a column.
QWidget *captioned(const QString &text, QWidget *field, QWidget *parent)
{
    auto *block = new QWidget(parent);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(caption(text, block));
    column->addWidget(field);
    return block;
}

} // namespace

// The currency and tables are moved into members, so the body reads m_currency and m_form.tables()
// instead of the parameters. The default payment method and the list of methods come from the same
// stored menu.
BanquetPanel::BanquetPanel(QString currency, int guests, QList<MenuTable> tables, qint64 total,
                           QWidget *parent)
    : QWidget(parent)
    , m_currency(std::move(currency))
    , m_form(total, guests, std::move(tables), defaultPaymentMethodKey(OfflineStore::instance().menu().get()))
    , m_methodKeys(activePaymentMethodKeys(OfflineStore::instance().menu().get()))
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 4, 20, 16);
    column->setSpacing(0);

    const QString amount = figuresInSentence(formatMoney(total));
    auto *preorder =
        tillLabel(fmt(l().banquetPreorder, {{QStringLiteral("amount"), amount}, {u"currency"_s, m_currency}}),
                  15, QFont::Normal, palette::tillSecondary, content);
    preorder->setObjectName(QStringLiteral("banquetPreorder"));
    column->addWidget(preorder);

    column->addWidget(caption(l().customerRequired, content));
    m_name = field(content, l().customerHint);
    m_name->setObjectName(QStringLiteral("banquetName"));
    column->addWidget(m_name);

    column->addWidget(caption(l().phoneRequired, content));
    m_phone = field(content, PhoneRule::hint(), 1, FormField::Keys::Phone);
    m_phone->setObjectName(QStringLiteral("banquetPhone"));
    // The form's starting phone must reach the field before the first refreshForm, which copies
    // the field back and would otherwise overwrite it with empty text.
    m_phone->setText(m_form.phone);
    column->addWidget(m_phone);

    m_date = new PickField(l().pick, icon::dateRange, content);
    m_date->setObjectName(QStringLiteral("banquetDate"));
    column->addWidget(captioned(l().dateTimeRequired, m_date, content));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_guests = new PickField(QString::number(m_form.guests), kPeople, content);
    m_guests->setObjectName(QStringLiteral("banquetGuests"));
    row->addWidget(captioned(l().guests, m_guests, content), 1);
    // Without tables the field is not made and m_table stays null, which is why the connection
    // below and refreshForm test it first. The guests field then has the row to itself.
    if (!m_form.tables().isEmpty()) {
        m_table = new PickField(l().notSelected, kTable, content);
        m_table->setObjectName(QStringLiteral("banquetTable"));
        row->addWidget(captioned(l().tableOrHall, m_table, content), 1);
    }
    column->addLayout(row);

    m_prepaid = new PickField(l().noPrepayment, kPayments, content);
    m_prepaid->setObjectName(QStringLiteral("banquetPrepaid"));
    column->addWidget(captioned(l().prepayment, m_prepaid, content));

    m_methods = new QWidget(content);
    m_methods->setObjectName(QStringLiteral("banquetMethods"));
    auto *methodsColumn = new QVBoxLayout(m_methods);
    methodsColumn->setContentsMargins(0, kTillGap, 0, 0);
    methodsColumn->setSpacing(kTillGap);
    auto *chips = new QWidget(m_methods);
    auto *flow = new FlowLayout(chips, kTillGap);
    // Chips are appended in the order of m_methodKeys, one for each key, and refreshForm pairs
    // them by index. Skipping a key here would mark the wrong chip. The click handler keeps its
    // own copy of the key, not the loop's reference.
    for (const QString &key : m_methodKeys) {
        auto *chip = new Chip(paymentMethodLabel(l(), key, OfflineStore::instance().menu().get()),
                              std::nullopt, false, chips);
        connect(chip, &QAbstractButton::clicked, this, [this, key] {
            m_form.prepaidMethod = key;
            refreshForm();
        });
        flow->addWidget(chip);
        m_methodChips.append(chip);
    }
    methodsColumn->addWidget(chips);
    m_tooHigh = tillLabel(l().prepaymentTooHigh, 14, QFont::Medium, palette::error, m_methods);
    m_tooHigh->setObjectName(QStringLiteral("banquetTooHigh"));
    methodsColumn->addWidget(m_tooHigh);
    column->addWidget(m_methods);

    column->addWidget(caption(l().comment, content));
    m_note = field(content, l().banquetNoteHint, 2);
    m_note->setObjectName(QStringLiteral("banquetNote"));
    column->addWidget(m_note);
    column->addStretch(1);

    connect(m_date, &QAbstractButton::clicked, this, [this] { pickStart(); });
    connect(m_guests, &QAbstractButton::clicked, this, [this] { pickGuests(); });
    if (m_table)
        connect(m_table, &QAbstractButton::clicked, this, [this] { pickTable(); });
    connect(m_prepaid, &QAbstractButton::clicked, this, [this] { pickPrepaid(); });

    m_confirm = new PrimaryButton(l().fillRequired, {});
    m_confirm->setObjectName(QStringLiteral("banquetSave"));
    setScrollingBody(this, content, m_confirm);

    watch(this, {m_name, m_phone, m_note});
    // Comes last because refreshForm writes to the widgets made above, the confirm button
    // included, without testing them for null, apart from the optional table field.
    refreshForm();
}

// Takes the typed text into the form first, since the validity and labels below are worked out
// from the form. Setters therefore change m_form and call this instead of touching the widgets
// themselves.
void BanquetPanel::refreshForm()
{
    m_form.name = m_name->text();
    m_form.phone = m_phone->text();
    m_form.note = m_note->text();
    m_date->setText(m_form.startsAt ? fmtDateTime(m_form.startsAt->toLocalTime()) : l().pick);
    m_guests->setText(QString::number(m_form.guests));
    if (m_table)
        m_table->setText(m_form.table ? m_form.table->name : l().notSelected);
    // The form's zero stands for no prepayment and is shown as words, not as an amount of 0.
    m_prepaid->setText(m_form.prepaid() != 0 ? formatMoneyWithCurrency(m_form.prepaid(), m_currency)
                                             : l().noPrepayment);
    m_methods->setVisible(m_form.showsMethods());
    // Each chip is set again, not just the tapped one, so choosing a method also clears the mark
    // on the previous one.
    for (int i = 0; i < m_methodChips.size(); ++i)
        m_methodChips[i]->setData(m_methodChips[i]->text(), std::nullopt,
                                  m_methodKeys[i] == m_form.prepaidMethod);
    m_tooHigh->setVisible(m_form.prepaymentTooHigh());
    const bool valid = m_form.isValid();
    m_confirm->setText(valid ? l().saveBanquet : l().fillRequired);
    // The action holds no copy of the data: save reads the form at the moment of the tap. While
    // the form is invalid, an empty function replaces any earlier action.
    m_confirm->setAction(valid ? std::function<void()>([this] { save(); }) : std::function<void()>());
    updateGuard();
}

// Looks the guard up on each call, because the panel may not sit inside one yet when the
// constructor first gets here. Such a call does nothing, and a later one sets the save action. An
// invalid form clears it, so the guard keeps no outdated way to save.
void BanquetPanel::updateGuard()
{
    if (UnsavedGuard *guard = UnsavedGuard::enclosing(this)) {
        guard->setSaveAction(m_form.isValid() ? UnsavedGuard::SaveAction([this] { return saveFromGuard(); })
                                              : UnsavedGuard::SaveAction());
    }
}

void BanquetPanel::setStart(const QDateTime &startsAt)
{
    m_form.startsAt = startsAt;
    refreshForm();
}

void BanquetPanel::setGuests(int guests)
{
    m_form.guests = guests;
    refreshForm();
}

void BanquetPanel::setTable(const MenuTable &table)
{
    m_form.table = table;
    refreshForm();
}

void BanquetPanel::setPrepaidUnits(qint64 units)
{
    m_form.setPrepaidUnits(units);
    refreshForm();
}

// Checks validity itself because it is public and can be called without going through the confirm
// button. With no navigator around the panel, nothing happens.
void BanquetPanel::save()
{
    if (!m_form.isValid())
        return;
    if (Navigator *nav = Navigator::of(this))
        nav->popFromWith(this, m_form.result());
}

// Gives the guard the awaitable task its save action returns, although save itself finishes at
// once; the co_return is what makes this function a coroutine.
QCoro::Task<> BanquetPanel::saveFromGuard()
{
    save();
    co_return;
}

// The panel can be destroyed while the picker is open, so after the wait the QPointer is tested
// before any member is used. A picker closed without an answer leaves the earlier start as it was.
// The other pickers follow the same pattern.
QCoro::Task<> BanquetPanel::pickStart()
{
    QPointer self(this);
    // The day is taken in local time, since near midnight the UTC date can be a different one.
    const QDate today = Clock::instance().now().toLocalTime().date();
    const std::optional<QDateTime> picked = co_await pickTillDateTime(this, m_form.proposedStart(today));
    if (!self || !picked)
        co_return;
    setStart(*picked);
}

QCoro::Task<> BanquetPanel::pickGuests()
{
    QPointer self(this);
    const std::optional<qint64> picked =
        co_await pickNumber(this, l().guests, m_form.guests, BanquetForm::minGuests, BanquetForm::maxGuests);
    if (!self || !picked)
        co_return;
    // The narrowing to int relies on the guest limits passed to pickNumber above.
    setGuests(int(*picked));
}

QCoro::Task<> BanquetPanel::pickTable()
{
    QPointer self(this);
    const QString hall = l().hall;
    // Tables are matched by id, and the id is copied so that the picker's callback does not read
    // the form during the wait. With no table chosen this is empty, and no option is marked.
    const std::optional<QString> chosen = m_form.table ? std::optional(m_form.table->id) : std::nullopt;
    const OptionPick<MenuTable> pick{
        .group = [hall](const MenuTable &t) { return std::optional(BanquetForm::hallOf(t, hall)); },
        .isSelected = [chosen](const MenuTable &t) { return chosen && *chosen == t.id; }};
    const std::optional<MenuTable> picked = co_await pickOption(
        this, [](const MenuTable &t) { return t.name; }, m_form.tables(), l().table, pick);
    if (!self || !picked)
        co_return;
    setTable(*picked);
}

QCoro::Task<> BanquetPanel::pickPrepaid()
{
    QPointer self(this);
    // Built before the wait: GCC cannot keep a braced list alive across it.
    const QString title = fmt(l().prepaymentIn, {{u"currency"_s, m_currency}});
    // The form keeps the prepayment in hundredths, while the pad works in whole units: 150000
    // opens it at 1500. The division drops any remainder, so 150050 also opens at 1500. The answer
    // goes back in units through setPrepaidUnits.
    const std::optional<qint64> picked = co_await pickNumber(this, title, m_form.prepaid() / 100);
    if (!self || !picked)
        co_return;
    setPrepaidUnits(*picked);
}

} // namespace velk::till
