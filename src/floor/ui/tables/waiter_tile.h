#pragma once

#include <QAbstractButton>
#include <QString>

#include "kit/screen_namespaces.h"

namespace velk::floor {

// A waiter in the two lists: the number of open tables in a narrow box,
// the name and, under it, what the tables owe; blue when highlighted.
class WaiterTile : public QAbstractButton
{
    Q_OBJECT
public:
    explicit WaiterTile(QWidget *parent = nullptr);

    void setData(int tables, const QString &name, const QString &total, bool highlighted);
    int tables() const { return m_tables; }
    QString name() const { return text(); }
    QString total() const { return m_total; }
    bool isHighlighted() const { return m_highlighted; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_tables = 0;
    QString m_total;
    bool m_highlighted = false;
};

} // namespace velk::floor
