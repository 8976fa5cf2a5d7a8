#pragma once

#include <QWidget>

#include "kit/screen_namespaces.h"

class QLabel;

namespace velk::shell {
class AppUpdateChecker;
} // namespace velk::shell

namespace velk::kit {
class BarButton;
class OfficeAppBar;
class OfficeFooterBar;
class TextBlock;
} // namespace velk::kit

namespace velk::shell {

// The update page of the back office: the installed and latest versions,
// when the service was last asked, what the checker is doing, and the check
// and install commands. Opening it checks at once and brings a closed offer
// strip back.
class AppUpdateScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AppUpdateScreen(AppUpdateChecker *checker = nullptr, QWidget *parent = nullptr);

    QLabel *installedValue() const { return m_installed; }
    QLabel *latestValue() const { return m_latest; }
    QLabel *checkedValue() const { return m_checked; }
    QLabel *statusLine() const { return m_status; }
    QLabel *downloadFailure() const { return m_failure; }
    BarButton *checkButton() const { return m_check; }
    BarButton *installButton() const { return m_install; }
    OfficeFooterBar *footer() const { return m_footer; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void follow();

    AppUpdateChecker &m_checker;
    OfficeAppBar *m_bar = nullptr;
    OfficeFooterBar *m_footer = nullptr;
    QLabel *m_installedLabel = nullptr;
    QLabel *m_latestLabel = nullptr;
    QLabel *m_checkedLabel = nullptr;
    QLabel *m_installed = nullptr;
    QLabel *m_latest = nullptr;
    QLabel *m_checked = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_failure = nullptr;
    QLabel *m_heading = nullptr;
    TextBlock *m_explanation = nullptr;
    BarButton *m_check = nullptr;
    BarButton *m_install = nullptr;
    bool m_checkedOnOpen = false;
};

} // namespace velk::shell
