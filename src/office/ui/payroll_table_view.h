#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace velk::kit {
class OfficeListPanel;
class OfficeTableRows;
} // namespace velk::kit

namespace velk::office {

// The month's table in one office list panel, laid out by its own width:
// the wide columns from 760, the narrow ones below. Each employee's line
// opens them; the totals line does not.
class PayrollTableView : public QWidget
{
    Q_OBJECT
public:
    explicit PayrollTableView(std::function<void(int row)> onOpen, QWidget *parent = nullptr);

    // The answer's rows, the search and the currency shown after the wide
    // layout's figures. False when no row matches the search.
    bool setData(const Json &rows, const QString &query, const QString &currency);

    bool isWide() const { return m_wide; }
    // The panel shown and its rows.
    OfficeListPanel *panel() const;
    OfficeTableRows *rows() const;

    // No width of its own: the wide layout must never keep a narrowing
    // window from reaching the narrow one.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fill();

    std::function<void(int row)> m_onOpen;
    Json m_rows;
    QString m_query;
    QString m_currency;
    bool m_wide = true;
    OfficeListPanel *m_widePanel = nullptr;
    OfficeListPanel *m_narrowPanel = nullptr;
};

} // namespace velk::office
