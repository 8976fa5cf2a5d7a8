#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_report_scaffold.h"
#include "kit/screen_namespaces.h"

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

class QLabel;
class QEvent;
class QStackedWidget;
class QVBoxLayout;

namespace velk::kit {
class OfficeCard;
class OfficeListPanel;
class OfficeLoadError;
class OfficeTableRows;
} // namespace velk::kit

namespace velk::office {

class ReviewsLoad;

// The guests' ratings left through the receipt's QR code, for a chosen
// period, newest first as the service sends them, with their average.
// Online only: a failure covers the report until the next load.
class ReviewsScreen : public OfficeReportScaffold
{
    Q_OBJECT
public:
    // From this width the reviews are a table, below it cards.
    static constexpr int kTableWidth = 600;

    ReviewsScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    ReviewsLoad *load() const { return m_load; }
    // What the body shows: "error", "loading" or "report".
    QString showing() const;
    OfficeLoadError *loadError() const { return m_error; }
    OfficeTableRows *rows() const { return m_rows; }
    OfficeListPanel *table() const { return m_list; }
    OfficeCard *cards() const { return m_cards; }
    bool showsCards() const;
    QLabel *cappedLine() const { return m_capped; }
    QLabel *summary() const { return m_summary; }

    // A period chip: "custom" asks for the range first.
    QCoro::Task<> select(QString period);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void showReviews(const QList<Json> &reviews);
    void placeChips();

    ReviewsLoad *m_load = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_chips = nullptr;
    QString m_chipsSaid;
    QStackedWidget *m_stack = nullptr;
    OfficeLoadError *m_error = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_report = nullptr;
    QLabel *m_capped = nullptr;
    OfficeTableRows *m_rows = nullptr;
    OfficeListPanel *m_list = nullptr;
    QLabel *m_summary = nullptr;
    OfficeCard *m_cards = nullptr;
    QVBoxLayout *m_cardsColumn = nullptr;
    QList<Json> m_shownReviews;
    bool m_wide = true;
};

} // namespace velk::office
