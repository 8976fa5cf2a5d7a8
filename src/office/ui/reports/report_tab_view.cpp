/*
 * Shows one report tab as a single column, or a centred message when there is nothing to show.
 * Each call to setTab drops the previous body and builds a new one: placeReportItems splits the
 * items into stretches, text and rows go into a ReportRowsPanel, and other items become widgets of
 * their own. The message label is made once and stays in the layout, hidden while a body stands.
 */
#include "office/ui/reports/report_tab_view.h"

#include "kit/office/office_list_body.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/reports/report_kit.h"
#include "office/ui/reports/report_rows_panel.h"
#include "office/ui/reports/stat_tiles_view.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velk::office {

ReportTabView::ReportTabView(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_empty = plainLabel(QString(), 15, 400, palette::officeSecondary, this);
    m_empty->setObjectName(QStringLiteral("reportEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(24, 24, 24, 24);
    m_layout->addWidget(m_empty);
}

void ReportTabView::setTab(ReportTab tab, const QString &noData, const QString &updateServer)
{
    if (m_body) {
        m_layout->removeWidget(m_body);
        // Deleted later, as a tapped row's action may lead here while its panel is still handling
        // the mouse release.
        m_body->deleteLater();
        m_body = nullptr;
    }
    // These point into the old body, so they go with it.
    m_placed.clear();
    const bool empty = tab.needsNewerServer || tab.items.isEmpty();
    // Needing a newer server wins even when the tab has items.
    m_empty->setText(tab.needsNewerServer ? updateServer : noData);
    m_empty->setVisible(empty);
    if (empty)
        return;
    QList<QWidget *> children;
    for (const auto &[first, count] : placeReportItems(tab.items)) {
        const ReportItem &item = tab.items[first];
        if (item.kind == ReportItem::Kind::Row || item.kind == ReportItem::Kind::Rows ||
            item.kind == ReportItem::Kind::Section || item.kind == ReportItem::Kind::Note) {
            auto *column = new ReportRowsPanel(tab.items.mid(first, count));
            m_placed.append(column);
            children.append(column);
            continue;
        }
        // Made without a parent; the layout of the box below hands it to that box.
        QWidget *view = item.kind == ReportItem::Kind::Stats ? new StatTilesView(item.stats, item.deltas)
                        : item.makeView                      ? item.makeView(nullptr)
                                                             : nullptr;
        if (!view)
            continue;
        m_placed.append(view);
        // Tiles and views keep a little air from their neighbours, as the
        // rows' panels do.
        auto *spaced = new QWidget;
        auto *box = new QVBoxLayout(spaced);
        // Two such neighbours get 6 + 6 = 12 px between them from these margins.
        box->setContentsMargins(0, ReportRowsPanel::kPanelGap, 0, ReportRowsPanel::kPanelGap);
        box->addWidget(view);
        children.append(spaced);
    }
    m_body = officeListBody(children, {.wide = true}, this);
    m_layout->addWidget(m_body);
}

} // namespace velk::office
