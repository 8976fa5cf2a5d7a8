#pragma once

#include "kit/screen_namespaces.h"

#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace velk::kit {

// An app bar's refresh: the refresh icon, or while a refresh runs a small
// progress circle in its place, during which it takes no tap.
class OfficeRefreshAction : public QWidget
{
    Q_OBJECT
public:
    OfficeRefreshAction(std::function<void()> onRefresh, const QString &tooltip, QWidget *parent = nullptr);

    void setRefreshing(bool refreshing);
    void setToolTipText(const QString &tooltip);

    QAbstractButton *button() const { return m_button; }
    QWidget *spinner() const { return m_spinner; }

private:
    QAbstractButton *m_button = nullptr;
    QWidget *m_spinner = nullptr;
};

} // namespace velk::kit
