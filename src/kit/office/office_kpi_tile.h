#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

#include "platform/namespaces.h"

namespace velk::kit {

struct OfficeKpi
{
    QString label;
    QString value; // already formatted
    std::optional<double> current;
    std::optional<double> previous;
    std::optional<QString> caption; // without it no delta is shown
    bool lowerIsBetter = false;
    bool alert = false;
};

// A figure with its change against the previous period.
class OfficeKpiTile : public QWidget
{
    Q_OBJECT
public:
    explicit OfficeKpiTile(OfficeKpi kpi, QWidget *parent = nullptr);
    const OfficeKpi &kpi() const { return m_kpi; }

    // "▲ +25% ", "▼ -67% ", "0% ", or "- " without a delta.
    static QString deltaText(const OfficeKpi &kpi);
    static QColor deltaColour(const OfficeKpi &kpi);
    bool showsDelta() const { return bool(m_kpi.caption); }
    // Where the delta text is drawn (empty without a caption).
    QRect deltaRect() const;
    QRect valueRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OfficeKpi m_kpi;
};

} // namespace velk::kit
