#pragma once

#include "kit/screen_namespaces.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QStringList>

class QHBoxLayout;

namespace velk::floor {

// One tab of the strip: its label, underlined in blue while current.
class BoardTabButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit BoardTabButton(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The board's tab strip: from 600 wide the tabs share its width, narrower
// they keep their own and the strip scrolls from its leading edge.
class BoardTabStrip : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int kShared = 600;

    explicit BoardTabStrip(int tabs, QWidget *parent = nullptr);

    void setLabels(const QStringList &labels);
    void setCurrent(int index);
    int current() const { return m_current; }
    BoardTabButton *tab(int index) const { return m_tabs.value(index); }
    bool shared() const { return m_shared; }

Q_SIGNALS:
    void tapped(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void share(bool on);

    QList<BoardTabButton *> m_tabs;
    QHBoxLayout *m_row;
    QWidget *m_strip;
    int m_current = 0;
    bool m_shared = false;
};

} // namespace velk::floor
