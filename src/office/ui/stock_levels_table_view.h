#pragma once

#include "kit/screen_namespaces.h"
#include "office/stock_level.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace velk::kit {
class OfficeListPanel;
class OfficeTableRows;
} // namespace velk::kit

namespace velk::office {

// The stock levels table: the value of the rows shown in bold, then the
// header and the rows, the cost per unit in a column of its own from a
// window 600 wide and under the balance below. A search changes the rows
// shown in place; the total follows them.
class StockLevelsTableView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWideWindow = 600;

    explicit StockLevelsTableView(std::function<void(int row)> onOpen, QWidget *parent = nullptr);

    void setLevels(QList<StockLevel> levels);
    // False when no row matches.
    bool setQuery(const QString &query);

    bool isWide() const { return m_wide; }
    QLabel *totalLabel() const { return m_total; }
    qint64 total() const { return m_sum; }
    OfficeListPanel *panel() const;
    OfficeTableRows *rows() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fill();
    void applyQuery();

    std::function<void(int row)> m_onOpen;
    QList<StockLevel> m_levels;
    QString m_query;
    bool m_wide = true;
    qint64 m_sum = 0;
    QLabel *m_total = nullptr;
    OfficeListPanel *m_widePanel = nullptr;
    OfficeListPanel *m_narrowPanel = nullptr;
};

} // namespace velk::office
