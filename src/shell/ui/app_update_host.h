#pragma once

#include <QWidget>

#include "kit/screen_namespaces.h"

class QAbstractButton;
class QLabel;

namespace velk::shell {
class AppUpdateChecker;
} // namespace velk::shell

namespace velk::kit {
class KitButton;
} // namespace velk::kit

namespace velk::core {
class UpdateRequired;
} // namespace velk::core

namespace velk::shell {

// The update strips over every screen: a red one, for good, once the service
// has said this version is too old (any 426); a grey one while a newer
// version is on offer and the user has not closed it. The screens below are
// never rebuilt when a strip comes or goes. The strips are made the first
// time one is to show (or is asked for): most starts never show either.
class AppUpdateHost : public QWidget
{
    Q_OBJECT
public:
    AppUpdateHost(QWidget *child, AppUpdateChecker &checker, UpdateRequired &required,
                  QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    // The strips' parts, made here if not yet.
    QWidget *requiredStrip();
    QWidget *offerStrip();
    QLabel *offerText();
    QLabel *failureText();
    KitButton *downloadButton();
    QAbstractButton *closeButton();

private:
    void follow();
    void makeStrips();
    void ensureStrips();

    AppUpdateChecker &m_checker;
    UpdateRequired &m_requiredFlag;
    QWidget *m_child;
    QWidget *m_required = nullptr;
    QLabel *m_requiredText = nullptr;
    QWidget *m_offer = nullptr;
    QLabel *m_offerText = nullptr;
    QLabel *m_failure = nullptr;
    KitButton *m_download = nullptr;
    QAbstractButton *m_close = nullptr;
};

} // namespace velk::shell
