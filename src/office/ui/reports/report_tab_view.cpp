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

QWidget *ReportTabView::itemView(const ReportItem &item, QWidget *parent) const
{
    const auto textOf = [&item]() -> QString {
        if (item.blocks.isEmpty())
            return {};
        if (const auto *heading = std::get_if<ReportHeading>(&item.blocks.front()))
            return heading->text;
        if (const auto *note = std::get_if<ReportNote>(&item.blocks.front()))
            return note->text;
        return {};
    };
    switch (item.kind) {
    case ReportItem::Kind::Section: {
        QLabel *title = plainLabel(textOf(), 13, 700, palette::officeText, parent);
        title->setWordWrap(true);
        title->setContentsMargins(4, 16, 4, 4);
        return title;
    }
    case ReportItem::Kind::Note: {
        QLabel *note = plainLabel(textOf(), 12, 400, palette::officeSecondary, parent);
        note->setWordWrap(true);
        note->setContentsMargins(item.space);
        return note;
    }
    case ReportItem::Kind::Stats:
        return new StatTilesView(item.stats, item.deltas, parent);
    case ReportItem::Kind::View:
        return item.makeView ? item.makeView(parent) : nullptr;
    case ReportItem::Kind::Row:
        break;
    }
    return nullptr;
}

void ReportTabView::setTab(ReportTab tab, const QString &noData, const QString &updateServer)
{
    if (m_body) {
        m_layout->removeWidget(m_body);
        m_body->deleteLater();
        m_body = nullptr;
    }
    m_placed.clear();
    const bool empty = tab.needsNewerServer || tab.items.isEmpty();
    m_empty->setText(tab.needsNewerServer ? updateServer : noData);
    m_empty->setVisible(empty);
    if (empty)
        return;
    QList<QWidget *> children;
    for (const auto &[first, count] : placeReportItems(tab.items)) {
        const ReportItem &item = tab.items[first];
        QWidget *view = item.kind == ReportItem::Kind::Row ? new ReportRowsPanel(tab.items.mid(first, count))
                                                           : itemView(item, nullptr);
        if (!view)
            continue;
        m_placed.append(view);
        // Panels and tiles keep a little air from their neighbours; headings
        // and notes bring their own.
        if (item.kind == ReportItem::Kind::Row || item.kind == ReportItem::Kind::Stats ||
            item.kind == ReportItem::Kind::View) {
            auto *spaced = new QWidget;
            auto *box = new QVBoxLayout(spaced);
            box->setContentsMargins(0, 6, 0, 6);
            box->addWidget(view);
            view = spaced;
        }
        children.append(view);
    }
    m_body = officeListBody(children, {.wide = true}, this);
    m_layout->addWidget(m_body);
}

} // namespace velk::office
