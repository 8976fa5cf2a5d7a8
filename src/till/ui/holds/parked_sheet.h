#pragma once

#include "kit/screen_namespaces.h"
#include "till/holds/parked_entry.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace velk::till {

class ParkedRow;

// The parked orders in the order they were parked, thin dividers between
// them, or "Отложенных заказов нет" centred. Given new entries it keeps its
// rows and changes them in place; a tap on a row names its order.
class ParkedSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 420;

    explicit ParkedSheet(std::function<void(const QString &clientUuid)> onOpen, QWidget *parent = nullptr);

    void setData(const QList<till::ParkedEntry> &entries);
    QList<ParkedRow *> rows() const;
    QLabel *emptyText() const { return m_empty; }

private:
    std::function<void(const QString &)> m_onOpen;
    QLabel *m_empty = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    // Each row with the divider above it (none above the first).
    QList<std::pair<QWidget *, ParkedRow *>> m_rows;
};

} // namespace velk::till
