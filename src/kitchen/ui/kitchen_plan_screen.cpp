/*
 * Shows the cooking plan of one day in the office: a row of day chips, and under it a stack that
 * holds an error, a spinner or the plan. KitchenPlanLoad keeps the state and makes the requests,
 * and its changed signal runs refresh, which picks the page. The plan's widgets are rebuilt when
 * the load's revision or the width class differs from the built one; otherwise the existing dish
 * rows just get new values. Taps start coroutines that wait on the load and then report by toast,
 * checking first that the screen still exists.
 */
#include "kitchen/ui/kitchen_plan_screen.h"

#include "core/date_time_entry.h"
#include "i18n/kitchen_plan_l.h"
#include "i18n/string_table.h"
#include "kit/content_scroll.h"
#include "kit/flow_layout.h"
#include "kit/icons.h"
#include "kit/modal.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_card.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_rows.h"
#include "kit/office/office_tile_grid.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/till/date_page.h"
#include "kit/till/entry_dialogs.h"
#include "kit/toast_handle.h"
#include "kit/velk_toast.h"
#include "kitchen/kitchen_plan_format.h"
#include "kitchen/kitchen_plan_load.h"
#include "kitchen/ui/kitchen_plan_dish_row.h"
#include "office/office_rules.h"
#include "platform/clock.h"
#include "shell/business_day.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::kitchen {

namespace {

// The scaffold wants its body while the base class is being constructed, before this class has
// members to keep it in. The object name is how the constructor finds it again, so both places
// must use the same one.
QWidget *emptyBody()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("kitchenPlanBody"));
    return body;
}

// The grey line under the plan's title: how the forecast was made and from
// which days.
QString noteOf(const KitchenPlan &plan)
{
    const KitchenPlanL &t = kitchenPlanL();
    // The number in the first sentence is the weeks asked for, not the days found. With weeks = 4
    // and three basis days it still says 4, and the list after it names the three days.
    QString note =
        fmt(t.basisNote, {{QStringLiteral("n"), QString::number(plan.weeks)}}) + u' ' + t.roundingNote;
    if (!plan.basis.isEmpty()) {
        QStringList days;
        for (const QString &day : plan.basis)
            days.append(ddmm(day));
        note += u' ' + t.basedOn + QStringLiteral(": ") + days.join(QStringLiteral(", ")) + u'.';
    }
    return note;
}

QWidget *warningCard(const QString &text, QWidget *parent)
{
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("kitchenPlanFewWeeks"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps the background and the rounded corners off the label inside the card.
    card->setStyleSheet(QStringLiteral("#kitchenPlanFewWeeks { background: %1; border-radius: 10px; }")
                            .arg(rgba(palette::officeSurface).name()));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->addWidget(wrappedLabel(text, 13, 500, palette::warning, card));
    return card;
}

// The names serve both as the mark of the built layout, compared to decide on a rebuild, and as
// text in the log.
QString classOf(office::OfficeSize size)
{
    switch (size) {
    case office::OfficeSize::Phone:
        return QStringLiteral("phone");
    case office::OfficeSize::Tablet:
        return QStringLiteral("tablet");
    case office::OfficeSize::Desktop:
        break;
    }
    return QStringLiteral("desktop");
}

} // namespace

// The base is constructed before m_load is set, so the refresh callback captures this and reads
// m_load only when it runs.
KitchenPlanScreen::KitchenPlanScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficeReportScaffold({.title = kitchenPlanL().title,
                            .onRefresh = [this] { m_load->load(); },
                            .refreshTooltip = kitchenPlanL().refresh,
                            .trailing = {new BarButton(icon::print, kitchenPlanL().print, {.light = true})},
                            .userId = user.id},
                           emptyBody(), parent)
{
    setObjectName(QStringLiteral("kitchenPlanScreen"));
    // The permission is worked out before the user is moved into the load on the next line; after
    // that, user must not be read here.
    const bool allowed = office::officeCan(user, QString::fromLatin1(kPermission));
    m_load = new KitchenPlanLoad(std::move(api), std::move(user), allowed, this);
    // The print button was created inside the base's argument list, so no pointer to it was kept.
    // It is found by its label, and it has to be found, because m_print is used without a check
    // from here on.
    for (BarButton *button : findChildren<BarButton *>()) {
        if (button->label() == kitchenPlanL().print)
            m_print = button;
    }
    // Becomes null when the screen is destroyed, so a callback that runs late does nothing instead
    // of touching a dead object.
    QPointer<KitchenPlanScreen> self(this);
    m_print->setObjectName(QStringLiteral("kitchenPlanPrint"));
    m_print->setOnTap([self] {
        if (self)
            self->print();
    });

    auto *body = findChild<QWidget *>(QStringLiteral("kitchenPlanBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *chips = new QWidget(body);
    chips->setObjectName(QStringLiteral("kitchenPlanDays"));
    auto *flow = new FlowLayout(chips, 8);
    flow->setContentsMargins(16, 12, 16, 8);
    // Chips 0 to 6 stand for the days in chipDays, and chip 7 opens the date picker. They start
    // without text; placeChips labels them at each refresh. The day is read from the load at the
    // time of the tap, so a chip follows the list if the days move on.
    for (int i = 0; i < 8; ++i) {
        auto *chip = new OfficeChip(QString(), false, chips);
        chip->setObjectName(QStringLiteral("kitchenPlanDay") + QString::number(i));
        flow->addWidget(chip);
        m_chips.append(chip);
        connect(chip, &QAbstractButton::clicked, this, [self, i] {
            if (!self)
                return;
            if (i == 7) {
                self->pickOtherDate();
                return;
            }
            self->selectDate(self->m_load->chipDays().value(i));
        });
    }
    column->addWidget(chips);

    m_stack = new QStackedWidget(body);
    m_error = new OfficeLoadError(QString(), {}, m_stack);
    m_error->setObjectName(QStringLiteral("kitchenPlanError"));
    m_spinner = officeLoading(m_stack);
    auto *content = new QWidget;
    m_planColumn = new QVBoxLayout(content);
    m_planColumn->setContentsMargins(16, 8, 16, 16);
    m_planColumn->setSpacing(12);
    m_scroll = new ContentScroll(content, m_stack);
    // The first page added becomes the current one, which here is the empty error. The refresh at
    // the end of the constructor replaces it before the screen is shown.
    for (QWidget *state : {static_cast<QWidget *>(m_error), m_spinner, m_scroll})
        m_stack->addWidget(state);
    column->addWidget(m_stack, 1);

    // Where the day chips, the dishes and "Печать" are, for the roads.
    m_places = new ScreenPlaces(this, QStringLiteral("kitchen plan"), [](const QString &name) {
        // These names must match the object names set in this class. A row such as
        // "kitchenPlanDish-" plus its product id passes, while the card "kitchenPlanDishes" does
        // not, because of the hyphen.
        return name.startsWith(u"kitchenPlanDay") || name.startsWith(u"kitchenPlanDish-") ||
               name == u"kitchenPlanPrint" || name == u"lockAction";
    });
    m_places->watch(static_cast<ContentScroll *>(m_scroll)->viewport());

    connect(m_load, &KitchenPlanLoad::changed, this, &KitchenPlanScreen::refresh);
    // Called once by hand, since the first load starts only when the screen is shown and the chips
    // need their labels before that.
    refresh();
}

QString KitchenPlanScreen::showing() const
{
    if (m_stack->currentWidget() == m_error)
        return QStringLiteral("error");
    return m_stack->currentWidget() == m_scroll ? QStringLiteral("plan") : QStringLiteral("loading");
}

QString KitchenPlanScreen::widthClass() const
{
    // Measures the stack and not the window, as that is the room the plan really has. buildPlan
    // takes its size from the same width, so the stored class and the layout agree.
    return classOf(office::officeSizeOf(m_stack->width()));
}

void KitchenPlanScreen::showEvent(QShowEvent *event)
{
    OfficeReportScaffold::showEvent(event);
    // Qt sends a show event each time the page appears again; only the first one starts a load.
    if (m_loadedOnce)
        return;
    m_loadedOnce = true;
    // The chips and the spinner first; the load just after the opening.
    QPointer<KitchenPlanScreen> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->m_load->load();
        },
        Qt::QueuedConnection);
}

void KitchenPlanScreen::resizeEvent(QResizeEvent *event)
{
    OfficeReportScaffold::resizeEvent(event);
    // Within one width class the layouts stretch by themselves. Only crossing into another class
    // changes which columns exist, and that needs new widgets.
    if (m_load->plan() && widthClass() != m_builtClass)
        buildPlan();
}

// The key is taken by value because the coroutine can outlive the caller's string: the chip
// handler passes a temporary. Nothing is repainted here; that follows from the load's changed
// signal.
QCoro::Task<> KitchenPlanScreen::selectDate(QString dayKey)
{
    co_await m_load->selectDate(std::move(dayKey));
}

void KitchenPlanScreen::placeChips()
{
    const KitchenPlanL &t = kitchenPlanL();
    const QString today = m_load->today();
    const QString selected = m_load->selectedDay();
    const QStringList days = m_load->chipDays();
    // Relies on chipDays giving at most seven days, as index 7 belongs to the other-date chip.
    for (int i = 0; i < days.size(); ++i) {
        m_chips[i]->setText(planChipLabel(days[i], today));
        m_chips[i]->setSelected(days[i] == selected);
    }
    // A selected day outside the list lights chip 7, which then shows that date in full. If the
    // selected day is in the list, say at index 2, chip 2 is lit and chip 7 goes back to its plain
    // label.
    const bool other = !days.contains(selected);
    m_chips[7]->setText(other ? planFullDate(selected) : t.otherDate);
    m_chips[7]->setSelected(other);
    // The new texts can change the chips' widths, so the flow layout is told to measure and wrap
    // them again.
    for (OfficeChip *chip : std::as_const(m_chips))
        chip->updateGeometry();
}

void KitchenPlanScreen::refresh()
{
    const KitchenPlanL &t = kitchenPlanL();
    setRefreshing(m_load->isLoading());
    placeChips();
    // Set before the early returns below, so the button is brought up to date whichever page ends
    // up showing.
    const bool printable = m_load->plan() && m_load->plan()->hasDishes();
    m_print->setVisible(printable);
    // An error wins over a plan that is still held, and a missing plan without an error means the
    // spinner.
    if (const auto &error = m_load->error()) {
        // The no-access text is final: no retry under it.
        std::function<void()> retry;
        // Errors arrive as plain text, so the no-access case is recognised by comparing with the
        // very string. An empty retry function is passed on for it.
        if (*error != t.noAccess) {
            QPointer<KitchenPlanScreen> self(this);
            retry = [self] {
                if (self)
                    self->m_load->load();
            };
        }
        showOfficeLoadError(m_stack, m_error, *error, std::move(retry));
        return;
    }
    if (!m_load->plan()) {
        m_stack->setCurrentWidget(m_spinner);
        return;
    }
    // Reusing the rows for a change of portions or busy state keeps the scroll position and avoids
    // building every widget again.
    if (m_load->revision() != m_builtRevision || widthClass() != m_builtClass)
        buildPlan();
    else
        updateRows();
    // A reload keeps the plan, drawn at half opacity until it ends.
    if (m_load->isLoading()) {
        if (!m_scroll->graphicsEffect()) {
            auto *fade = new QGraphicsOpacityEffect(m_scroll);
            fade->setOpacity(0.5);
            m_scroll->setGraphicsEffect(fade);
        }
    } else if (m_scroll->graphicsEffect()) {
        m_scroll->setGraphicsEffect(nullptr);
    }
    m_stack->setCurrentWidget(m_scroll);
    m_places->schedule();
}

// Rows are matched to dishes by position, so this must walk the groups in the same order as
// buildPlan. Groups of 2, 0 and 3 dishes fill rows 0 and 1, then 2 to 4. The size check ends the
// walk when there are fewer rows than dishes, as under the no-history card, which has none.
void KitchenPlanScreen::updateRows()
{
    if (!m_load->plan())
        return;
    qsizetype index = 0;
    for (const KitchenPlan::Group &group : m_load->plan()->groups) {
        for (const KitchenPlan::Dish &dish : group.rows) {
            if (index >= m_dishRows.size())
                return;
            m_dishRows[index++]->setState(planPortions(dish, m_load->manual()),
                                          m_load->manual().contains(dish.productId),
                                          m_load->isBusy(dish.productId));
        }
    }
}

void KitchenPlanScreen::buildPlan()
{
    const KitchenPlanL &t = kitchenPlanL();
    // The plan must be present: both callers test it first. The revision and class are stored
    // right away, so the next refresh can tell that this build is current.
    const KitchenPlan &plan = *m_load->plan();
    m_builtRevision = m_load->revision();
    m_builtClass = widthClass();
    const office::OfficeSize size = office::officeSizeOf(m_stack->width());
    const bool phone = size == office::OfficeSize::Phone;

    // Unparenting takes the old body off the screen at once. Its deletion waits for the event
    // loop, so a handler of one of its rows that is still running keeps a live object.
    if (m_planBody) {
        m_planColumn->removeWidget(m_planBody);
        m_planBody->setParent(nullptr);
        m_planBody->deleteLater();
    }
    // The pointers belong to the body just dropped and must go with it, before updateRows can
    // reach them.
    m_dishRows.clear();
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("kitchenPlanContent"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The title uses planDay while the chips use selectedDay. The old plan stays on screen during
    // a reload, so the two can differ, and the title has to name the day of the dishes under it.
    QLabel *title = wrappedLabel(fmt(t.planFor, {{QStringLiteral("date"), planFullDate(m_load->planDay())}}),
                                 17, 700, palette::officeText, body);
    title->setObjectName(QStringLiteral("kitchenPlanTitle"));
    QLabel *note = wrappedLabel(noteOf(plan), 13, 400, palette::officeSecondary, body);
    note->setObjectName(QStringLiteral("kitchenPlanNote"));
    auto *head = new QVBoxLayout;
    head->setSpacing(4);
    head->addWidget(title);
    head->addWidget(note);
    column->addLayout(head);

    if (!plan.hasHistory || plan.basis.isEmpty()) {
        auto *card = new OfficeCard(t.title, wrappedLabel(t.noHistory, 14, 400, palette::officeText), nullptr,
                                    false, body);
        card->setObjectName(QStringLiteral("kitchenPlanNoHistory"));
        column->addWidget(card);
    } else {
        // Three basis days out of four weeks bring up the warning; four out of four do not. The
        // number in its text is again the weeks asked for.
        if (plan.basis.size() < plan.weeks)
            column->addWidget(
                warningCard(fmt(t.fewWeeks, {{QStringLiteral("n"), QString::number(plan.weeks)}}), body));

        // Dishes, by group.
        auto *dishes = new QWidget;
        auto *dishColumn = new QVBoxLayout(dishes);
        dishColumn->setContentsMargins(0, 0, 0, 8);
        dishColumn->setSpacing(0);
        const bool categoryColumn = plan.byStation && !phone;
        // The header's weights 6, 3, 2 and 4 repeat the constants in KitchenPlanDishRow, and both
        // leave out the same columns. Changing one side alone puts the numbers out of line with
        // their headings.
        QList<OfficeCell> cells{{t.dish, 6}};
        if (categoryColumn)
            cells.append({t.category, 3});
        if (!phone)
            cells.append({t.expected, 2, Qt::AlignTrailing | Qt::AlignVCenter});
        cells.append({phone ? t.make : t.cookPortions, 4, Qt::AlignTrailing | Qt::AlignVCenter});
        dishColumn->addWidget(officeTableHeader(cells, dishes));
        QPointer<KitchenPlanScreen> self(this);
        for (const KitchenPlan::Group &group : plan.groups) {
            // An empty group gets no heading. It adds no rows either, so the positions updateRows
            // counts on are not disturbed.
            if (group.rows.isEmpty())
                continue;
            QLabel *heading =
                plainLabel(planGroupLabel(group, plan.byStation), 13, 700, palette::officeText, dishes);
            heading->setObjectName(QStringLiteral("kitchenPlanGroup"));
            heading->setContentsMargins(16, 12, 16, 4);
            dishColumn->addWidget(heading);
            for (const KitchenPlan::Dish &dish : group.rows) {
                const QString category = dish.category.value_or(t.noCategory);
                // Built for each width, though the row shows it only on a phone, where it stands
                // in for the columns left out. The category is part of it only when the plan is
                // grouped by station.
                QStringList sub;
                if (plan.byStation)
                    sub.append(category);
                sub.append(t.expected + QStringLiteral(": ") + planExpected(dish.expected));
                // The callbacks keep a copy of the id, not a reference to the dish, because the
                // plan may be replaced while the row is still there.
                const QString id = dish.productId;
                auto *row = new KitchenPlanDishRow(
                    {.phone = phone, .category = categoryColumn},
                    {.name = dish.name,
                     .category = category,
                     .expected = planExpected(dish.expected),
                     .sub = sub.join(QStringLiteral(" · "))},
                    [self, id] {
                        if (self)
                            self->editPortions(id);
                    },
                    [self, id] {
                        if (self)
                            self->resetPortions(id);
                    },
                    dishes);
                row->setObjectName(QStringLiteral("kitchenPlanDish-") + id);
                dishColumn->addWidget(row);
                m_dishRows.append(row);
            }
        }
        if (m_dishRows.isEmpty())
            dishColumn->addWidget(officeEmpty(t.noDishes, dishes));
        auto *dishCard = new OfficeCard(t.dishes, dishes, nullptr, true);
        dishCard->setObjectName(QStringLiteral("kitchenPlanDishes"));

        // Preps.
        QWidget *preps = nullptr;
        if (plan.preps.isEmpty()) {
            preps = officeEmpty(t.noPreps);
        } else {
            QList<OfficeCell> prepCells{{t.prep, 5}, {t.need, 3, Qt::AlignTrailing | Qt::AlignVCenter}};
            if (!phone)
                prepCells.append({t.inStock, 4, Qt::AlignTrailing | Qt::AlignVCenter});
            prepCells.append({t.make, 3, Qt::AlignTrailing | Qt::AlignVCenter});
            QList<OfficeTableRow> rows;
            for (const KitchenPlan::Prep &prep : plan.preps) {
                const QString stock = planQtyWithUnit(prep.stock, prep.unit);
                // Nothing to make, zero or less, shows as a grey dash instead of a quantity.
                const QString make =
                    prep.toMake > 0 ? planQtyWithUnit(prep.toMake, prep.unit) : QStringLiteral("-");
                QList<OfficeCell> cellsOf{
                    {prep.name, 5},
                    {planQtyWithUnit(prep.need, prep.unit), 3, Qt::AlignTrailing | Qt::AlignVCenter}};
                OfficeTableRowOptions options;
                // Colours are keyed by cell index: 1 is the need, and 2 is the stock when that
                // column exists. On a phone the stock moves to the line below, so index 2 is the
                // amount to make.
                options.colors.insert(1, palette::officeSecondary);
                if (!phone) {
                    cellsOf.append({stock, 4, Qt::AlignTrailing | Qt::AlignVCenter});
                    options.colors.insert(2, palette::officeSecondary);
                } else {
                    options.sub = t.inStock + QStringLiteral(": ") + stock;
                }
                cellsOf.append({make, 3, Qt::AlignTrailing | Qt::AlignVCenter});
                // The amount to make is the last cell, so its index follows from the count: 3 with
                // the stock column, 2 on a phone.
                options.colors.insert(int(cellsOf.size()) - 1,
                                      prep.toMake > 0 ? palette::officeText : palette::officeSecondary);
                rows.append(officeTableRow(cellsOf, options));
            }
            auto *panel = new OfficeListPanel(new OfficeTableRows(rows), officeTableHeader(prepCells));
            panel->setObjectName(QStringLiteral("kitchenPlanPrepList"));
            preps = panel;
        }
        auto *prepCard = new OfficeCard(t.preps, preps, nullptr, !plan.preps.isEmpty());
        prepCard->setObjectName(QStringLiteral("kitchenPlanPreps"));
        QWidget *split = officeSplit(size == office::OfficeSize::Desktop, dishCard, prepCard, 3, 2, body);
        column->addWidget(split);
    }
    column->addStretch(1);
    m_planColumn->addWidget(body);
    m_planBody = body;
    // New rows start at zero portions, so the real numbers, manual marks and busy states are
    // filled in here.
    updateRows();
    qCInfo(lcScreen).noquote() << "kitchen plan:" << m_dishRows.size() << "dishes," << plan.preps.size()
                               << "preps," << m_builtClass;
}

QCoro::Task<> KitchenPlanScreen::editPortions(QString productId)
{
    const KitchenPlanL &t = kitchenPlanL();
    QPointer<KitchenPlanScreen> self(this);
    // Without a dated plan, or with a request already out for this dish, the picker does not open.
    if (!m_load->plan() || !m_load->plan()->date || m_load->isBusy(productId))
        co_return;
    std::optional<KitchenPlan::Dish> found;
    for (const KitchenPlan::Group &group : m_load->plan()->groups) {
        for (const KitchenPlan::Dish &dish : group.rows) {
            // The row knows only the id, so the dish is looked up in the present plan. If the id
            // occurs in more than one group, the first match counts, and if it is gone nothing
            // opens.
            if (dish.productId == productId && !found)
                found = dish;
        }
    }
    if (!found)
        co_return;
    const QString title = found->name.isEmpty() ? t.cookPortions : found->name;
    const std::optional<qint64> initial = planPortions(*found, m_load->manual());
    // The picker starts from the number the row shows, as both come from planPortions. Its upper
    // limit of 100000 also makes the cast to int below lossless.
    const std::optional<qint64> picked = co_await pickNumber(this, title, initial, 0, 100000);
    // The screen may have been closed while the picker was open, so self is tested before any
    // member is touched. No value means the picker was left without a choice.
    if (!self || !picked)
        co_return;
    const int portions = int(*picked);
    const KitchenPlanLoad::Outcome outcome = co_await m_load->setPortions(productId, portions);
    if (!self)
        co_return;
    // A skipped outcome matches neither branch and shows no toast.
    if (outcome.kind == KitchenPlanLoad::Outcome::Kind::Done)
        showVelkToast(this, outcome.text, ToastKind::Success);
    else if (outcome.kind == KitchenPlanLoad::Outcome::Kind::Failed)
        showVelkToast(this, outcome.text, ToastKind::Error);
}

QCoro::Task<> KitchenPlanScreen::resetPortions(QString productId)
{
    QPointer<KitchenPlanScreen> self(this);
    const KitchenPlanLoad::Outcome outcome = co_await m_load->resetPortions(productId);
    // Only a failure is reported. After a successful reset the row itself shows the change, losing
    // its manual mark and reset button.
    if (self && outcome.kind == KitchenPlanLoad::Outcome::Kind::Failed)
        showVelkToast(this, outcome.text, ToastKind::Error);
}

QCoro::Task<> KitchenPlanScreen::print()
{
    QPointer<KitchenPlanScreen> self(this);
    const KitchenPlanLoad::Outcome outcome = co_await m_load->print();
    // Waiting for the print may outlast the screen, so self is tested again before the toast,
    // which needs this as its parent.
    if (!self || outcome.kind == KitchenPlanLoad::Outcome::Kind::Skipped)
        co_return;
    const bool done = outcome.kind == KitchenPlanLoad::Outcome::Kind::Done;
    showVelkToast(this, outcome.text, done ? ToastKind::Success : ToastKind::Error);
}

QCoro::Task<> KitchenPlanScreen::pickOtherDate()
{
    QPointer<KitchenPlanScreen> self(this);
    const int year = platform::Clock::instance().now().toLocalTime().date().year();
    // The choice runs from the start of last year to the end of next year: in 2025, from 1 January
    // 2024 to 31 December 2026.
    const QDateTime first(QDate(year - 1, 1, 1), QTime(0, 0));
    const QDateTime last(QDate(year + 1, 12, 31), QTime(0, 0));
    // A selected key that cannot be read as a date falls back to the first day of the range.
    const QDate selected = dateOfDayKey(m_load->selectedDay()).value_or(first.date());
    // The entry is shared between this coroutine, the page builder and the page, so it lives as
    // long as the last of them.
    auto entry = std::make_shared<DateTimeEntry>(QDateTime(selected, QTime(0, 0)), first, last);
    const ModalBuilder page = [entry](QWidget *modal) -> QWidget * { return new DatePage(entry, modal); };
    const ModalOptions options = tillDialogOptions(kitchenPlanL().otherDate);
    const std::optional<QDate> picked = co_await showCenteredModal<QDate>(this, page, 400, options);
    if (!self || !picked)
        co_return;
    // The picked date is turned into a day key, the form the chips also pass on, so both ways of
    // choosing a day end in the same call.
    const QString day = calendarDayKey(*picked);
    co_await m_load->selectDate(day);
}

} // namespace velk::kitchen
