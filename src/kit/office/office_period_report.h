#pragma once

#include "core/json.h"
#include "kit/office/office_option.h"
#include "kit/office/office_report_scaffold.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QShowEvent;
class QStackedWidget;
class QVBoxLayout;

namespace velk::kit {

class ContentScroll;
class OfficeLoadError;
class OfficePeriodChips;

// A report page that shows one period at a time: the report frame (refresh,
// lock, back), the period chips with the answer's period label after them,
// and under them the spinner until the first answer, the failure (with a
// retry unless the user may not read the report at all), or the report,
// drawn at half opacity while a reload runs. The last answer stays through a
// reload and under a failure. Loads may overlap (a chip tapped while one
// runs): only the latest one's answer or failure is applied, whatever order
// they come back in, so the page never shows one period under another's
// chip. The first load starts when the page is first shown.
class OfficePeriodReport : public OfficeReportScaffold
{
    Q_OBJECT
public:
    struct Frame
    {
        QString title;
        QString refreshTooltip;
        QString userId;
        QList<QWidget *> trailing; // footer commands
        int pageWidth = 0;         // the report's widest; 0: the whole width
    };

    OfficePeriodReport(Frame frame, QWidget *parent = nullptr);

    // Tests the permission, then asks for the chosen period.
    QCoro::Task<> load();

    const std::optional<Json> &answer() const { return m_answer; }
    const std::optional<QString> &error() const { return m_error; }
    bool isLoading() const { return m_loading; }
    // "loading", "error" or "report".
    QString showing() const;
    OfficePeriodChips *chips() const { return m_chips; }
    OfficeLoadError *errorPanel() const { return m_errorPanel; }
    ContentScroll *reportScroll() const { return m_scroll; }
    // The width the report is laid out at.
    int reportWidth() const;

Q_SIGNALS:
    // A load's answer or failure came back: applied, or dropped for a newer
    // load's.
    void loadEnded(bool applied);

protected:
    // Whether the user may read the report; without it the load shows
    // noAccessText() and asks nothing.
    virtual bool allowed() const = 0;
    virtual QString noAccessText() const = 0;
    // Shown for every failure but a refusal by the service.
    virtual QString offlineText() const = 0;
    // The request of the chosen period.
    virtual QCoro::Task<Json> request() = 0;
    virtual QList<OfficeOption> periodOptions() const = 0;
    virtual QVariant chosenPeriod() const = 0;
    // A chip's tap, the chosen one's too.
    virtual QCoro::Task<> choose(QVariant period) = 0;
    // After the chips; the answer's `periodLabel` unless a page says otherwise.
    virtual std::optional<QString> periodLabel() const;
    // Lays the held answer out at `width` (answer() is set).
    virtual void layOut(int width) = 0;
    // The report's width changed with an answer held: lays it out again,
    // unless the page keeps its layout across the change.
    virtual void widthChanged(int width) { layOut(width); }

    // The report's column: the page's content, in the scroll under the chips.
    void setContent(QWidget *content);
    // Shows what the state says; the page calls it after a change of its own
    // (the period chosen, the language).
    void refresh();
    // Lays the held answer out again at the current width.
    void relayOut();
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeChips();

    std::optional<Json> m_answer;
    std::optional<QString> m_error;
    bool m_loading = false;
    bool m_started = false;
    quint64 m_generation = 0;
    int m_laidOutWidth = -1;
    int m_pageWidth = 0;
    QWidget *m_content = nullptr;

    QVBoxLayout *m_column = nullptr;
    OfficePeriodChips *m_chips = nullptr;
    QString m_chipsSaid;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_spinner = nullptr;
    OfficeLoadError *m_errorPanel = nullptr;
    ContentScroll *m_scroll = nullptr;
};

} // namespace velk::kit
