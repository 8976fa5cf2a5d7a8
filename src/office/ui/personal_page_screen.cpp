/*
 * Shows one user's figures for a chosen period in a stack of a spinner, an error and a summary.
 * The first show, a period chip or the error's retry runs load(), which hands a named fetch to
 * m_load. The changed signal of m_load then runs refresh(), which picks the stack's page from the
 * error and rows held there and has showSummary() fill the cards. m_period marks the chip, names
 * the stored list and goes out with the request.
 */
#include "office/ui/personal_page_screen.h"

#include "core/menu/menu.h"
#include "core/numbers/format.h"
#include "core/service/shift_requests.h"
#include "i18n/attendance_l.h"
#include "i18n/string_table.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_option.h"
#include "kit/office/office_period_chips.h"
#include "kit/office/office_spinner.h"
#include "kit/screen_log.h"
#include "office/cached_list_load.h"
#include "office/ui/personal_card.h"
#include "sync/offline_store.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QGridLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace velk::office {

namespace {

// In the order of the chips built in the constructor, since choosePeriod() pairs the two by index.
const char *const kPeriods[] = {"today", "yesterday", "week", "month"};

// The amount in whole units (minor units rounded first) and the menu's
// currency; without a menu the text ends in the space.
QString moneyText(const Json &summary, const char *key)
{
    const auto menu = sync::OfflineStore::instance().menu();
    return core::formatMoney(qint64(std::llround(json::optNum(summary, key, 0)))) + u' ' +
           (menu ? menu->currency : QString());
}

QString hoursText(const Json &summary)
{
    // A fraction of a minute is cut off. 135 minutes give h = 135 / 60 = 2 and m = 135 % 60 = 15;
    // hours are not folded into days, so 1500 gives 25 and 0.
    const qint64 minutes = qint64(json::optNum(summary, "minutes", 0));
    return fmt(attendanceL().hoursMinutesTemplate, {{QStringLiteral("h"), QString::number(minutes / 60)},
                                                    {QStringLiteral("m"), QString::number(minutes % 60)}});
}

} // namespace

PersonalPageScreen::PersonalPageScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficePage(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_load(new CachedListLoad(sync::OfflineStore::instance().lists(), attendanceL().offlineError, this))
{
    setObjectName(QStringLiteral("personalPageScreen"));
    const AttendanceL &t = attendanceL();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Reads m_user.id, as the parameter user was moved from in the initializer list.
    column->addWidget(
        officeAppBar(t.personalPageTitle,
                     {.actions = {officeLockAction({.light = true, .userId = m_user.id})}, .light = true}));

    const QList<OfficeOption> periods{{QStringLiteral("today"), t.periodToday},
                                      {QStringLiteral("yesterday"), t.periodYesterday},
                                      {QStringLiteral("week"), t.period7Days},
                                      {QStringLiteral("month"), t.period30Days}};
    m_chips = new OfficePeriodChips(
        periods, m_period, [this](const QVariant &value) { choosePeriod(value.toString()); }, std::nullopt,
        this);
    column->addWidget(m_chips);

    m_stack = new QStackedWidget(this);
    m_loading = officeLoading(m_stack);
    // The first widget added to a QStackedWidget becomes its current one, so the spinner shows
    // until refresh() picks another page.
    m_stack->addWidget(m_loading);
    m_error = new OfficeLoadError(
        QString(), [this] { load(); }, m_stack);
    m_error->setObjectName(QStringLiteral("personalError"));
    m_stack->addWidget(m_error);

    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(16, 8, 16, 16);
    list->setSpacing(10);
    m_shift = new PersonalCard(PersonalCard::Shape::Note, QString(), content);
    m_shift->setObjectName(QStringLiteral("personalShift"));
    list->addWidget(m_shift);
    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    // showSummary() fills these by index, so their order is fixed. i / 2 and i % 2 place them two
    // to a row: the third, i = 2, lands in row 1, column 0.
    const QString captions[] = {t.workedLabel, t.checksLabel, t.salesLabel, t.tipsLabel};
    for (int i = 0; i < 4; ++i) {
        auto *figure = new PersonalCard(PersonalCard::Shape::Figure, captions[i], content);
        grid->addWidget(figure, i / 2, i % 2);
        m_figures.append(figure);
    }
    list->addLayout(grid);
    m_payout = new PersonalCard(PersonalCard::Shape::Line, t.accruedLabel, content);
    m_payout->setObjectName(QStringLiteral("personalPayout"));
    list->addWidget(m_payout);
    list->addStretch(1);
    m_summary = new QScrollArea(m_stack);
    m_summary->setFrameShape(QFrame::NoFrame);
    m_summary->setWidgetResizable(true);
    m_summary->viewport()->setAutoFillBackground(false);
    m_summary->setWidget(content);
    m_stack->addWidget(m_summary);
    column->addWidget(m_stack, 1);

    column->addWidget(officeFooterBar([this] { leave(); }, {.light = true}));

    connect(m_load, &CachedListLoad::changed, this, &PersonalPageScreen::refresh);
}

QString PersonalPageScreen::showing() const
{
    if (m_stack->currentWidget() == m_error)
        return QStringLiteral("error");
    return m_stack->currentWidget() == m_summary ? QStringLiteral("summary") : QStringLiteral("loading");
}

bool PersonalPageScreen::isRefreshing() const
{
    return m_load->isRefreshing();
}

void PersonalPageScreen::showEvent(QShowEvent *event)
{
    OfficePage::showEvent(event);
    // Qt sends a show event again each time the page reappears; only the first one loads. The flag
    // is set before load() so that a repeat during the load does not start another.
    if (m_loadedOnce)
        return;
    m_loadedOnce = true;
    load();
}

void PersonalPageScreen::choosePeriod(const QString &period)
{
    // The chosen chip, the current one too, starts again from the spinner.
    m_period = period;
    const QList<QAbstractButton *> chips = m_chips->chips();
    // The bound of 4 keeps the index inside kPeriods.
    for (int i = 0; i < chips.size() && i < 4; ++i)
        if (auto *chip = qobject_cast<OfficeChip *>(chips[i]))
            chip->setSelected(QLatin1String(kPeriods[i]) == period);
    m_load->clear();
    load();
}

QCoro::Task<> PersonalPageScreen::load()
{
    // Copies, since the fetch may run after m_period has changed and must ask for the same period
    // that its name states.
    const QString userId = m_user.id;
    const QString period = m_period;
    const sync::ListCaches::Fetch fetch = [userId, period](ServiceClient client) -> QCoro::Task<Json> {
        const Json summary = co_await core::ShiftRequests(client).personalSummary(userId, period);
        // m_load keeps lists, so the one summary goes in as a list of one; refresh() takes it out
        // with first().
        co_return Json::array({summary});
    };
    const QString name = QStringLiteral("personal.") + userId + u'.' + period;
    auto loading = m_load->load(name, fetch);
    co_await std::move(loading);
}

void PersonalPageScreen::refresh()
{
    // An error comes before the rows: with both present the error page shows.
    if (m_load->error()) {
        // The message is given when the widget is built, so a new text needs a new widget.
        if (m_error->message() != *m_load->error()) {
            auto *fresh = new OfficeLoadError(
                *m_load->error(), [this] { load(); }, m_stack);
            fresh->setObjectName(m_error->objectName());
            // The new widget takes the old one's place in the stack. deleteLater() waits for the
            // event loop, as the retry click that led here may still be running inside the old
            // widget.
            m_stack->insertWidget(m_stack->indexOf(m_error), fresh);
            m_stack->removeWidget(m_error);
            m_error->deleteLater();
            m_error = fresh;
        }
        m_stack->setCurrentWidget(m_error);
        return;
    }
    const auto &rows = m_load->rows();
    // No answer yet, an empty list or a first entry that is not an object all leave the spinner
    // up, so showSummary() can count on an object.
    if (!rows || rows->isEmpty() || !rows->first().is_object()) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    showSummary(rows->first());
    m_stack->setCurrentWidget(m_summary);
}

void PersonalPageScreen::showSummary(const Json &summary)
{
    const AttendanceL &t = attendanceL();
    const QString since = summary.contains("openSince") && summary["openSince"].is_string()
                              ? json::toText(summary["openSince"])
                              : QString();
    // A missing, non-text or unreadable openSince ends as an invalid QDateTime, and this one check
    // then hides the card.
    const QDateTime opened = QDateTime::fromString(since, Qt::ISODateWithMs);
    m_shift->setVisible(opened.isValid());
    if (opened.isValid())
        m_shift->setValue(
            fmt(t.onShiftSinceTemplate, {{QStringLiteral("time"), core::fmtDateTime(opened.toLocalTime())}}));
    m_figures[0]->setValue(hoursText(summary));
    m_figures[1]->setValue(QString::number(qint64(json::optNum(summary, "checks", 0))));
    m_figures[2]->setValue(moneyText(summary, "revenue"));
    m_figures[3]->setValue(moneyText(summary, "tips"));
    // A payout of 0 is a number and shows as an amount; only a missing or non-numeric one, null
    // included, reads as no rate.
    const bool rated = summary.contains("payout") && summary["payout"].is_number();
    m_payout->setValue(rated ? moneyText(summary, "payout") : t.noRateText);

    // What the page shows, for support logs and the end-to-end roads.
    QStringList shown{m_period};
    // The hidden card may still hold an earlier shift's text, so it is left out here. value()
    // returns a copy, so replace() changes the logged text and not the card.
    if (opened.isValid())
        shown.append(m_shift->value().replace(u'\n', u' '));
    for (PersonalCard *card : std::as_const(m_figures))
        shown.append(card->caption() + u' ' + card->value());
    shown.append(m_payout->caption() + u' ' + m_payout->value());
    const QString line = shown.join(QStringLiteral(" | "));
    // refresh() can run several times with the same figures, so a line is logged only when it
    // differs from the last.
    if (line != m_logged) {
        m_logged = line;
        qCInfo(lcScreen).noquote() << "personal page:" << line;
    }
}

} // namespace velk::office
