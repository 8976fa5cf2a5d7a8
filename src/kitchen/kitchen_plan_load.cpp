/*
 * Holds the plan page's state and moves it through three kinds of request: loading a day, changing
 * one dish's portions, and printing. load sends the chosen day, parses the answer and hands it to
 * apply, which replaces the plan and its manual values together; portionsRequest alters one manual
 * value after the service accepts it. A coroutine here may resume after the object is gone or its
 * state has moved on, so members are touched after an await only behind a QPointer check.
 */
#include "kitchen/kitchen_plan_load.h"

#include "core/service/api_rejected.h"
#include "core/service/report_requests.h"
#include "i18n/current_language.h"
#include "i18n/kitchen_plan_l.h"
#include "i18n/string_table.h"
#include "kitchen/kitchen_plan_format.h"
#include "platform/clock.h"
#include "printing/printer_exception.h"
#include "printing/printer_settings.h"
#include "printing/receipt_printer.h"
#include "shell/business_day.h"

#include <QPointer>

#include <cmath>

namespace velk::kitchen {

namespace {

// A manual value as the page keeps it: whole portions.
int wholePortions(double value)
{
    // The clamp keeps the cast within int; callers must rule out NaN first, which clamp would let
    // through.
    return int(std::clamp(std::trunc(value), -2.0e9, 2.0e9));
}

} // namespace

KitchenPlanLoad::KitchenPlanLoad(ServiceClient api, RosterUser user, bool allowed, QObject *parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_allowed(allowed)
{}

bool KitchenPlanLoad::isNoAccess() const
{
    return !m_allowed;
}

QString KitchenPlanLoad::today() const
{
    // The service's day is used only if it parses, since the chips and the default day are counted
    // from it.
    if (m_plan && m_plan->today && dateOfDayKey(*m_plan->today))
        return *m_plan->today;
    return tashkentDayKey(platform::Clock::instance().now());
}

QString KitchenPlanLoad::selectedDay() const
{
    if (m_date)
        return *m_date;
    return addDayKeys(today(), 1).value_or(today());
}

QStringList KitchenPlanLoad::chipDays() const
{
    const QString first = today();
    QStringList days;
    for (int i = 0; i < 7; ++i)
        days.append(addDayKeys(first, i).value_or(first));
    return days;
}

QString KitchenPlanLoad::planDay() const
{
    // This can differ from selectedDay while a newly tapped day is loading or after that load
    // failed, so the printout is dated by the plan it holds.
    if (m_plan && m_plan->date)
        return *m_plan->date;
    return today();
}

// Does not emit changed() itself; load does so once the loading mark is down too.
void KitchenPlanLoad::apply(KitchenPlan plan)
{
    if (plan.date)
        m_date = plan.date;
    // Manual values belong to the plan being replaced, so none carry over.
    m_manual.clear();
    for (const KitchenPlan::Group &group : plan.groups) {
        for (const KitchenPlan::Dish &dish : group.rows) {
            if (dish.overridePortions && std::isfinite(*dish.overridePortions))
                m_manual.insert(dish.productId, wholePortions(*dish.overridePortions));
        }
    }
    m_plan = std::move(plan);
    ++m_revision;
}

QCoro::Task<> KitchenPlanLoad::selectDate(QString dayKey)
{
    if (m_date == dayKey)
        co_return;
    m_date = dayKey;
    co_await load();
}

QCoro::Task<> KitchenPlanLoad::load()
{
    const KitchenPlanL &t = kitchenPlanL();
    if (!m_allowed) {
        m_error = t.noAccess;
        emit changed();
        co_return;
    }
    QPointer self(this);
    // Tapping Tuesday then Wednesday gives, say, loads 1 and 2; when 1 resumes it finds m_loads at
    // 2 and drops its result.
    const quint64 number = ++m_loads;
    m_loading = true;
    m_error.reset();
    emit changed();

    const std::optional<QString> date = m_date;
    const QString language = currentLanguage();
    std::optional<KitchenPlan> answer;
    std::optional<QString> failure;
    try {
        ReportRequests requests(m_api);
        const Json plan = co_await requests.kitchenPlan(date, language, m_user.id);
        answer = KitchenPlan::fromJson(plan);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        // No answer, a failing service, or an answer the page cannot read.
        failure = t.network;
    }
    // The pointer is tested first, as m_loads may not be read once the object is gone. A
    // superseded load leaves m_loading alone, because the mark belongs to the newer one.
    if (!self || number != m_loads)
        co_return;
    // A failure keeps the previous plan, which stays available beside the error.
    if (answer)
        apply(std::move(*answer));
    else
        m_error = failure;
    m_loading = false;
    emit changed();
}

QCoro::Task<KitchenPlanLoad::Outcome> KitchenPlanLoad::setPortions(QString productId, int portions)
{
    // Always holds a value, so 0 portions is sent as 0 and not taken for a reset.
    const std::optional<int> value = portions;
    co_return co_await portionsRequest(std::move(productId), value);
}

QCoro::Task<KitchenPlanLoad::Outcome> KitchenPlanLoad::resetPortions(QString productId)
{
    const std::optional<int> none;
    co_return co_await portionsRequest(std::move(productId), none);
}

QCoro::Task<KitchenPlanLoad::Outcome> KitchenPlanLoad::portionsRequest(QString productId,
                                                                       std::optional<int> portions)
{
    const KitchenPlanL &t = kitchenPlanL();
    if (!m_plan || !m_plan->date || m_busy.contains(productId))
        co_return Outcome{};
    // Copied, because a load finishing during the request may replace m_plan.
    const QString day = *m_plan->date;
    QPointer self(this);
    m_busy.insert(productId);
    emit changed();
    Outcome outcome;
    try {
        ReportRequests requests(m_api);
        if (portions)
            co_await requests.setKitchenPlanPortions(day, *portions, productId, m_user.id);
        else
            co_await requests.clearKitchenPlanPortions(day, productId, m_user.id);
        outcome = {Outcome::Kind::Done, portions ? t.portionsSaved : QString()};
    } catch (const ApiRejected &refused) {
        outcome = {Outcome::Kind::Failed, refused.text()};
    } catch (const std::exception &) {
        outcome = {Outcome::Kind::Failed, t.network};
    }
    if (!self)
        co_return outcome;
    m_busy.remove(productId);
    // The value belongs to the day it was sent for: another day's plan,
    // loaded meanwhile, keeps its own.
    if (outcome.kind == Outcome::Kind::Done && m_plan && m_plan->date == day) {
        // Without a manual value planPortions falls back to the forecast. m_revision stays as it
        // is, since it counts applied answers only.
        if (portions)
            m_manual.insert(productId, *portions);
        else
            m_manual.remove(productId);
    }
    emit changed();
    co_return outcome;
}

QCoro::Task<KitchenPlanLoad::Outcome> KitchenPlanLoad::print()
{
    const KitchenPlanL &t = kitchenPlanL();
    if (!m_plan)
        co_return Outcome{};
    const printing::PrinterSettings settings = printing::PrinterSettings::load();
    // The slip is built before the await and no member is used after it, so no QPointer is needed
    // here.
    const QStringList lines = kitchenPlanSlip(*m_plan, m_manual, planDay(), settings.width);
    const std::shared_ptr<const core::Menu> noMenu;
    try {
        co_await printing::ReceiptPrinter::printLines(settings, lines, noMenu);
    } catch (const printing::PrinterException &failed) {
        co_return Outcome{Outcome::Kind::Failed, failed.message()};
    } catch (const std::exception &) {
        co_return Outcome{Outcome::Kind::Failed, t.network};
    }
    co_return Outcome{Outcome::Kind::Done, t.printed};
}

} // namespace velk::kitchen
