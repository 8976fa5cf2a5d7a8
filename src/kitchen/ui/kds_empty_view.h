#pragma once

#include "kit/screen_namespaces.h"

#include <QWidget>

namespace velk::kitchen {

// Nothing to cook: all done when the feed came from the service, else the
// yellow cloud and the orders still to come.
class KdsEmptyView : public QWidget
{
    Q_OBJECT
public:
    explicit KdsEmptyView(QWidget *parent = nullptr);

    void setLoaded(bool loaded);
    bool loaded() const { return m_loaded; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_loaded = true;
};

} // namespace velk::kitchen
