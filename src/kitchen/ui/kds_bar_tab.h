#pragma once

#include "kit/screen_namespaces.h"

#include <QAbstractButton>

namespace velk::kitchen {

// A tab of the kitchen display's bottom bar: an icon over its label in
// capitals; a marked tab is light with dark content, the others white on the
// bar.
class KdsBarTab : public QAbstractButton
{
    Q_OBJECT
public:
    KdsBarTab(char16_t icon, const QString &label, QWidget *parent = nullptr);

    void setMarked(bool marked);
    bool marked() const { return m_marked; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char16_t m_icon;
    bool m_marked = false;
};

} // namespace velk::kitchen
