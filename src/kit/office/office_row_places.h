#pragma once

#include "platform/namespaces.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace velk::kit {

class OfficeListPanel;

// Says in the screen log where a painted table draws the rows a person taps,
// as ScreenPlaces says it of controls: "places <caption>: first cell@x,y |
// ...", the centres in the window of the tappable rows in sight, written
// again whenever they move and never while the log is off. Support logs and
// the end-to-end roads, which tap a row by what it says, read it.
class OfficeRowPlaces : public QObject
{
public:
    OfficeRowPlaces(OfficeListPanel *panel, QString caption);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void schedule();
    void log();

    QPointer<OfficeListPanel> m_panel;
    QString m_caption;
    QString m_logged;
    bool m_pending = false;
};

} // namespace velk::kit
