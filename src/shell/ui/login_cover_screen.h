#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace velk::kit {
class CoverPicture;
class KitButton;
} // namespace velk::kit

namespace velk::shell {

class LoginCoverPreview;

// Where the page reads the location's own cover and how it asks for a fresh
// copy after a change: by default the offline store's menu and its sync.
class LoginCoverSource : public QObject
{
    Q_OBJECT
public:
    // The custom cover of the current menu (an absolute address), or none.
    virtual std::optional<QString> customCover() const = 0;
    virtual QCoro::Task<> sync() = 0;

Q_SIGNALS:
    // The cover may have changed.
    void changed();
};

// The back-office page on which a manager sets the picture behind the PIN
// screen: a picture of their own, or the service's shared default.
class LoginCoverScreen : public QWidget
{
    Q_OBJECT
public:
    // Asks for one picture file; none when the user cancels.
    using PicturePicker = std::function<QCoro::Task<std::optional<QString>>(QWidget *parent)>;

    LoginCoverScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);
    ~LoginCoverScreen() override;

    // Tests and the gallery answer the file dialog and read their own menu.
    static void setPicturePicker(PicturePicker picker);
    static void setSource(std::shared_ptr<LoginCoverSource> source);

    bool busy() const { return m_busy; }
    std::optional<QString> errorText() const { return m_error; }
    bool hasCustomCover() const;
    QString previewUrl() const;
    QString badgeText() const;

    QCoro::Task<> upload();
    QCoro::Task<> clear();

private:
    void repaintState();
    void retranslate();

    ServiceClient m_api;
    RosterUser m_user;
    std::shared_ptr<LoginCoverSource> m_source;
    bool m_busy = false;
    std::optional<QString> m_error;

    CoverPicture *m_picture = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_explanation = nullptr;
    LoginCoverPreview *m_preview = nullptr;
    QLabel *m_errorLine = nullptr;
    KitButton *m_upload = nullptr;
    KitButton *m_reset = nullptr;
    KitButton *m_back = nullptr;
};

} // namespace velk::shell
