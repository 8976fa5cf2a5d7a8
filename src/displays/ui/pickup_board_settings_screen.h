#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

#include <memory>

class QBoxLayout;
class QComboBox;
class QLabel;
class QStackedWidget;

namespace velk::platform {
class SoundPlayer;
} // namespace velk::platform

namespace velk::kit {
class BarButton;
class KitButton;
class LinkRow;
class OfficeLoadError;
class QrView;
class UnsavedGuard;
} // namespace velk::kit

namespace velk::displays {

class PickupBoardSettingsForm;
class PickupBoardSettingsState;
class PickupBoardView;

// The pickup board's settings: the television link of the location's board
// with its QR code and a new link, the look and the ready call, and a live
// preview that follows every edit. A manager of locations may edit another
// location's board. Online only; leaving with unsaved edits asks first.
class PickupBoardSettingsScreen : public OfficePage
{
    Q_OBJECT
public:
    // From this width the form and the preview stand side by side.
    static constexpr int kSideBySide = 1000;
    static constexpr int kFormWidth = 560;
    // From this card width the QR code stands beside the link.
    static constexpr int kLinkSideBySide = 420;
    static constexpr int kQrSide = 132;

    PickupBoardSettingsScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);
    ~PickupBoardSettingsScreen() override;

    PickupBoardSettingsState &state() const { return *m_state; }
    PickupBoardSettingsForm *form() const { return m_form; }
    PickupBoardView *preview() const { return m_preview; }
    UnsavedGuard *guard() const { return m_guard; }
    BarButton *saveButton() const { return m_save; }
    BarButton *backButton() const { return m_back; }
    QComboBox *locationBox() const { return m_location; }
    QWidget *locationField() const { return m_locationField; }
    QrView *qr() const { return m_qr; }
    LinkRow *linkRow() const { return m_link; }
    KitButton *newLinkButton() const { return m_newLink; }
    KitButton *showCallButton() const { return m_showCall; }
    OfficeLoadError *errorPanel() const { return m_errorPanel; }
    // "error", "spinner" or "form".
    QString showing() const;
    bool sideBySide() const { return m_side; }
    bool linkSideBySide() const { return m_linkSide; }
    SoundPlayer *audio() const { return m_audio.get(); }

    void paint();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrange();
    // The QR code beside the link or under it, by the card's own width.
    void arrangeLink();
    QWidget *linkCard();
    QWidget *previewPanel();

    PickupBoardSettingsState *m_state;
    std::unique_ptr<SoundPlayer> m_audio;
    UnsavedGuard *m_guard = nullptr;
    BarButton *m_save = nullptr;
    BarButton *m_back = nullptr;
    QStackedWidget *m_body = nullptr;
    OfficeLoadError *m_errorPanel = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_loaded = nullptr;
    QBoxLayout *m_columns = nullptr;
    QWidget *m_formScroll = nullptr;
    QWidget *m_previewScroll = nullptr;
    QWidget *m_formColumn = nullptr;
    QWidget *m_linkCard = nullptr;
    QComboBox *m_location = nullptr;
    QWidget *m_locationField = nullptr;
    QBoxLayout *m_linkBlock = nullptr;
    QrView *m_qr = nullptr;
    LinkRow *m_link = nullptr;
    KitButton *m_newLink = nullptr;
    PickupBoardSettingsForm *m_form = nullptr;
    QWidget *m_previewPanel = nullptr;
    PickupBoardView *m_preview = nullptr;
    KitButton *m_showCall = nullptr;
    bool m_side = true;
    bool m_linkSide = true;
    bool m_started = false;
};

} // namespace velk::displays
