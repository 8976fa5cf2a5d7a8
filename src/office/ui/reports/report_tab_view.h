#pragma once

#include "kit/screen_namespaces.h"
#include "office/reports/report_tab.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace velk::office {

// The view of one report tab: its items in a scrolling column at most 1 200
// wide, centred; consecutive headings, notes and rows share one painted
// column, stat tiles and view-only items stand by themselves. A tab with no items
// shows `noData`, one that needs a newer server `updateServer`, each centred
// in grey.
class ReportTabView : public QWidget
{
    Q_OBJECT
public:
    explicit ReportTabView(QWidget *parent = nullptr);

    // Shows `tab` in place of what was shown, with the two texts of the
    // current language.
    void setTab(ReportTab tab, const QString &noData, const QString &updateServer);

    // The placed items, in order (columns, tiles, views); for tests.
    const QList<QPointer<QWidget>> &placed() const { return m_placed; }
    // The centred text shown instead of the items; hidden while items show.
    QLabel *emptyText() const { return m_empty; }

private:
    QWidget *m_body = nullptr;
    QLabel *m_empty = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QList<QPointer<QWidget>> m_placed;
};

} // namespace velk::office
