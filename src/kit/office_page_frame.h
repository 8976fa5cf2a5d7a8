#pragma once

#include <QList>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;

// The bars of office pages (app bar with the title and the lock action,
// footer bar with back and the page's buttons), as the form and report pages
// of the kit ask for them. These are stand-in bars; the shell's office bars
// take their place through these three functions.

// The app bar: the title, then the actions at its end.
QWidget *officePageAppBar(QWidget *parent, const QString &title, const QList<QWidget *> &actions);

struct OfficePageFooter
{
    QString backLabel; // empty: the standard back text
    std::function<void()> onBack;
    QList<QWidget *> leading;
    QList<QWidget *> trailing;
    bool keepTrailingWhileTyping = false;
};
QWidget *officePageFooter(QWidget *parent, const OfficePageFooter &footer);

// A footer button: icon, label, accent colour; without an action it is
// drawn disabled.
QAbstractButton *officePageBarButton(QWidget *parent, QChar icon, const QString &label, QRgb colour,
                                     std::function<void()> onTap);
