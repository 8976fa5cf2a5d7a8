#pragma once

#include "core/menu/menu.h"
#include "core/menu/menu_product.h"
#include "core/menu/menu_sales.h"
#include "core/order_model.h"
#include "kit/screen_namespaces.h"
#include "till/order/order_panel_view.h"
#include "till/ui/order/order_panel_actions.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace velk::kit {
class FlowLayout;
} // namespace velk::kit

namespace velk::till {

class GuestHeader;
class LineRow;
class PanelButton;
class PromoStrip;
class TotalRow;

// The till's order panel, top to bottom: the tool row, the sales channels,
// the order's summary box, the promotions strip, the lines grouped by guest
// (or the empty-check text), the totals and the bar of actions on the
// selected line. It holds no state of the order: it shows a view of the
// till and calls the till's operations. Long-lived and updated in place:
// one row widget per line kept by the line's id, only changed rows touched,
// the scroll position kept.
class OrderPanel : public QWidget
{
    Q_OBJECT
public:
    explicit OrderPanel(OrderPanelActions actions, QWidget *parent = nullptr);

    void setData(const OrderPanelView &view, const TillOrder &order, const QList<MenuPromotion> &promotions,
                 const Menu &menu, const QString &language);
    const OrderPanelView &view() const { return m_view; }

    // ---- what a test reads and taps ----
    PanelButton *tool(OrderPanelView::Tool tool) const { return m_tools.value(int(tool)); }
    QList<PanelButton *> visibleTools() const;
    QWidget *channelRow() const { return m_channelRow; }
    QList<PanelButton *> channelChips() const;
    QLabel *orderName() const { return m_orderName; }
    QList<PanelButton *> metas() const;
    PanelButton *clearButton() const { return m_clear; }
    PromoStrip *promotions() const { return m_promos; }
    QScrollArea *lineList() const { return m_scroll; }
    QLabel *emptyText() const { return m_empty; }
    LineRow *row(const QString &lineId) const { return m_rows.value(lineId); }
    // The guest headers and line rows in the order shown.
    const QList<QWidget *> &entries() const { return m_sequence; }
    QList<TotalRow *> totals() const;
    TotalRow *grandTotal() const { return m_total; }
    QList<PanelButton *> lineActions() const { return m_actions; }

private:
    void buildTools();
    void buildSummary(QVBoxLayout *column);
    void buildTotals(QVBoxLayout *column);
    void buildActions(QVBoxLayout *column);
    void showTools();
    void showChannels();
    void showSummary();
    void showEntries();
    void showTotals();

    OrderPanelActions m_do;
    OrderPanelView m_view;
    bool m_shown = false;

    QBoxLayout *m_toolRow = nullptr;
    QList<PanelButton *> m_tools; // by OrderPanelView::Tool
    QWidget *m_channelRow = nullptr;
    QLabel *m_channelCaption = nullptr;
    FlowLayout *m_channelFlow = nullptr;
    QList<PanelButton *> m_chips;
    QWidget *m_summary = nullptr;
    FlowLayout *m_metaFlow = nullptr;
    QLabel *m_orderName = nullptr;
    QList<PanelButton *> m_metas;
    PanelButton *m_clear = nullptr;
    PromoStrip *m_promos = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_listContent = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QLabel *m_empty = nullptr;
    QHash<QString, LineRow *> m_rows;
    QList<GuestHeader *> m_headers; // by guest number - 1
    QList<QWidget *> m_sequence;
    QVBoxLayout *m_totalColumn = nullptr;
    QList<TotalRow *> m_totalRows;
    TotalRow *m_total = nullptr;
    QList<PanelButton *> m_actions;
};

} // namespace velk::till
