/*
 * Runs a report's loads and turns their outcome into what the page shows. load() tests the
 * permission, awaits request() and keeps the answer or the failure; refresh() then picks the
 * stack's page and the chips, and relayOut() hands the current width to layOut(). The generation
 * number ties an outcome to the newest load, and the last laid-out width keeps resizes from
 * repeating a layout. The chips are first built by refresh(), because their content comes from
 * virtual methods that the constructor cannot call.
 */
#include "kit/office/office_period_report.h"

#include "core/service/api_rejected.h"
#include "kit/content_scroll.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_period_chips.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_width_box.h"
#include "kit/screen_places.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::kit {

namespace {

// Made as an argument to the base constructor, before any member exists, so it carries a name by
// which the constructor finds it again.
QWidget *emptyBody()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("periodReportBody"));
    return body;
}

} // namespace

// The refresh action captures this early, but may run only once the subclass is built, since
// load() calls its pure virtual methods.
OfficePeriodReport::OfficePeriodReport(Frame frame, QWidget *parent)
    : OfficeReportScaffold({.title = frame.title,
                            .onRefresh = [this] { load(); },
                            .refreshTooltip = frame.refreshTooltip,
                            .trailing = frame.trailing,
                            .userId = frame.userId},
                           emptyBody(), parent)
{
    auto *body = findChild<QWidget *>(QStringLiteral("periodReportBody"));
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_stack = new QStackedWidget(body);
    m_spinner = officeLoading(m_stack);
    m_errorPanel = new OfficeLoadError(QString(), {}, m_stack);
    m_errorPanel->setObjectName(QStringLiteral("periodReportError"));
    m_scroll = new ContentScroll(new QWidget, m_stack);
    m_scroll->setObjectName(QStringLiteral("periodReport"));
    // refresh() casts this effect back without a check, so the scroll must keep an opacity effect
    // for as long as the page lives.
    m_scroll->setGraphicsEffect(new QGraphicsOpacityEffect(m_scroll));
    for (QWidget *state : {m_spinner, static_cast<QWidget *>(m_errorPanel), static_cast<QWidget *>(m_scroll)})
        m_stack->addWidget(state);
    m_column->addWidget(m_stack, 1);
    // The stack is watched, not the page, because reportWidth() measures the stack.
    m_stack->installEventFilter(this);
    m_pageWidth = frame.pageWidth;
    // Where the chips and the footer's commands are, for support logs and
    // the roads.
    new ScreenPlaces(this);
}

void OfficePeriodReport::setContent(QWidget *content)
{
    m_content = content;
    QWidget *placed = m_pageWidth > 0 ? new OfficeWidthBox(content, m_pageWidth) : content;
    // takeWidget() gives the old widget up, so it is deleted here; the first time that is the
    // constructor's placeholder.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(placed);
}

int OfficePeriodReport::reportWidth() const
{
    // The width the body gives, whether a scroll bar shows or not.
    const int available = m_stack->width();
    // With a page width of 900, a stack of 1200 gives 900 and one of 700 gives 700.
    return m_pageWidth > 0 ? std::min(available, m_pageWidth) : available;
}

void OfficePeriodReport::showEvent(QShowEvent *event)
{
    OfficeReportScaffold::showEvent(event);
    // Show events come again whenever the page reappears; the flag keeps them from loading again.
    if (!m_started) {
        m_started = true;
        load();
    }
}

bool OfficePeriodReport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_stack && event->type() == QEvent::Resize && m_answer &&
        reportWidth() != m_laidOutWidth) {
        // Recorded before the call, so a resize that widthChanged() sets off at the same width
        // does not lay out twice.
        m_laidOutWidth = reportWidth();
        widthChanged(m_laidOutWidth);
    }
    return OfficeReportScaffold::eventFilter(watched, event);
}

std::optional<QString> OfficePeriodReport::periodLabel() const
{
    if (!m_answer || !m_answer->is_object())
        return std::nullopt;
    const auto it = m_answer->find("periodLabel");
    if (it == m_answer->end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

QString OfficePeriodReport::showing() const
{
    if (m_stack->currentWidget() == m_errorPanel)
        return QStringLiteral("error");
    return m_stack->currentWidget() == m_scroll ? QStringLiteral("report") : QStringLiteral("loading");
}

QCoro::Task<> OfficePeriodReport::load()
{
    // Ends before a generation is taken, and without loadEnded().
    if (!allowed()) {
        m_error = noAccessText();
        refresh();
        co_return;
    }
    // If loads 1 and 2 overlap, the counter stands at 2, so load 1 finds 1 != 2 on its return and
    // is dropped, whether it comes back first or last.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_error.reset();
    refresh();
    QPointer<OfficePeriodReport> self(this);
    std::optional<Json> answer;
    std::optional<QString> failure;
    try {
        answer = co_await request();
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        // An empty text stands for a failure with no words of its own; offlineText() replaces it
        // below.
        failure = QString();
    }
    // The page may have been destroyed during the wait, so this test comes before any member is
    // touched.
    if (!self)
        co_return;
    // An outdated load leaves the loading flag, the error and the answer to the newer one.
    if (generation != m_generation) {
        emit loadEnded(false);
        co_return;
    }
    if (failure) {
        m_error = failure->isEmpty() ? offlineText() : *failure;
    } else {
        m_answer = std::move(answer);
        // A list, number or null becomes an empty object, so layOut() gets an object whatever came
        // back.
        if (!m_answer->is_object())
            m_answer = Json::object();
    }
    m_loading = false;
    refresh();
    if (!failure)
        relayOut();
    emit loadEnded(true);
}

void OfficePeriodReport::relayOut()
{
    if (!m_answer)
        return;
    m_laidOutWidth = reportWidth();
    layOut(m_laidOutWidth);
}

void OfficePeriodReport::refresh()
{
    setRefreshing(m_loading);
    placeChips();
    // An error outranks a held answer, which stays in m_answer behind the panel.
    if (m_error) {
        std::function<void()> retry;
        // Without the permission a retry would only bring the same text back.
        if (allowed()) {
            QPointer<OfficePeriodReport> self(this);
            retry = [self] {
                if (self)
                    self->load();
            };
        }
        showOfficeLoadError(m_stack, m_errorPanel, *m_error, std::move(retry));
    } else if (!m_answer) {
        m_stack->setCurrentWidget(m_spinner);
    } else {
        m_stack->setCurrentWidget(m_scroll);
    }
    static_cast<QGraphicsOpacityEffect *>(m_scroll->graphicsEffect())->setOpacity(m_loading ? 0.5 : 1.0);
}

void OfficePeriodReport::placeChips()
{
    const QList<OfficeOption> options = periodOptions();
    const QVariant chosen = chosenPeriod();
    const std::optional<QString> label = periodLabel();
    // Made anew only when what they say changed.
    QString said = chosen.toString() + u'|' + label.value_or(QStringLiteral("\x01"));
    // A chosen "week" with the label "May" and one option gives "week|May|week=Week"; a missing
    // label is written as \x01, so it differs from an empty one.
    for (const OfficeOption &option : options)
        said += u'|' + option.value.toString() + u'=' + option.label;
    if (m_chips && said == m_chipsSaid)
        return;
    m_chipsSaid = said;
    // Replaced chips live on until deleteLater() takes effect, so their callback checks that the
    // page still exists.
    QPointer<OfficePeriodReport> self(this);
    auto *chips = new OfficePeriodChips(
        options, chosen,
        [self](const QVariant &value) {
            if (self)
                self->choose(value);
        },
        label);
    chips->setObjectName(QStringLiteral("periodChips"));
    if (m_chips) {
        m_column->replaceWidget(m_chips, chips);
        // Out of the page at once: the tapped chip may still be on the stack.
        m_chips->setParent(nullptr);
        m_chips->deleteLater();
    } else {
        // The stack is already in the column, so the first chips go in at 0, above it.
        m_column->insertWidget(0, chips);
    }
    m_chips = chips;
}

} // namespace velk::kit
