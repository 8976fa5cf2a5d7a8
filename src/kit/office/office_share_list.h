#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

#include "platform/namespaces.h"

namespace velk::kit {

struct OfficeShareRow
{
    QString label;
    double value = 0;
};

// Rows of shares of a total: label, formatted value, percentage, and a bar.
class OfficeShareList : public QWidget
{
    Q_OBJECT
public:
    OfficeShareList(const QList<OfficeShareRow> &rows, double total, std::function<QString(double)> format,
                    QWidget *parent = nullptr);
    static double barFraction(double value, double total);
};

} // namespace velk::kit
