#pragma once

#include "kit/screen_namespaces.h"
#include "office/reports/report_delta.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <optional>

namespace velk::office {

// A group of stat tiles, painted: the tiles take the places StatTileGrid
// gives the width and wrap onto new rows. Each, rounded on the panel colour,
// holds the label (12 px grey), the value (20 px extra-bold, one line,
// shrunk to fit) and, where there is one, the change under it (12 px bold in
// its colour). Right to left the tiles run from the right.
class StatTilesView : public QWidget
{
    Q_OBJECT
public:
    StatTilesView(QList<QPair<QString, QString>> items, QList<std::optional<ReportDelta>> deltas,
                  QWidget *parent = nullptr);

    // Where tile `index` stands at the widget's width.
    QRect tileRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int tileHeight() const;
    const std::optional<ReportDelta> &deltaOf(qsizetype index) const;

    QList<QPair<QString, QString>> m_items;
    QList<std::optional<ReportDelta>> m_deltas;
};

} // namespace velk::office
