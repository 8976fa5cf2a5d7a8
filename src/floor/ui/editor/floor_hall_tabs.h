#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "kit/screen_namespaces.h"

namespace velk::kit {
class EdgeFadeScroll;
class OfficeChip;
class OfficeIconButton;
} // namespace velk::kit

namespace velk::floor {

class FloorToolButton;

// The floor editor's strip of halls: a chip per hall (the current one
// selected) and the add-hall chip in a row that scrolls, then rename and
// delete for the current hall.
class FloorHallTabs : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void(const QString &hall)> pick;
        std::function<void()> add;
        std::function<void()> rename;
        std::function<void()> remove;
    };

    explicit FloorHallTabs(Actions actions, QWidget *parent = nullptr);

    // `labels` as shown, one per hall. Chips are remade only when the halls change.
    void setData(const QStringList &halls, const QStringList &labels, const QString &current);
    void setTexts(const QString &addLabel, const QString &renameTip, const QString &deleteTip);

    const QList<kit::OfficeChip *> &chips() const { return m_chips; }
    FloorToolButton *addChip() const { return m_add; }
    QWidget *renameButton() const;
    QWidget *deleteButton() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Actions m_actions;
    QStringList m_halls;
    QStringList m_labels;
    QList<kit::OfficeChip *> m_chips;
    kit::EdgeFadeScroll *m_row = nullptr;
    FloorToolButton *m_add = nullptr;
    kit::OfficeIconButton *m_rename = nullptr;
    kit::OfficeIconButton *m_delete = nullptr;
};

} // namespace velk::floor
