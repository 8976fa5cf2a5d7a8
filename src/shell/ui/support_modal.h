#pragma once

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>

#include "kit/screen_namespaces.h"

class QWidget;

namespace velk::shell {

// The vendor's support contacts, settings of the build.
struct SupportContacts
{
    QString chatHandle; // "@…", the chat row's main line
    QUrl chatUrl;       // the chat on the messenger's web address
    QString phoneShown; // "+998 71 …", grouped with spaces
    QString phoneDial;  // "+99871…", the plus and the digits only

    static SupportContacts built();
    // The "tel:" link of the dialable number.
    QUrl phoneUrl() const;
};

// Hands a link to the system's handler for it; the program does not look at
// the outcome. Tests replace it; none restores the system's.
void setExternalLinkOpener(std::function<void(const QUrl &)> opener);
void openExternalLink(const QUrl &url);

// The support modal: the chat row and the telephone row. A row closes the
// modal and then hands its link to the system; closing it any other way
// opens nothing.
QCoro::Task<> showSupportModal(QWidget *context, bool light = false);

} // namespace velk::shell
