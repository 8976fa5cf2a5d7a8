#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

#include <memory>

class QStackedWidget;
class QBoxLayout;
class QFrame;

namespace velk::platform {
class SoundPlayer;
} // namespace velk::platform

namespace velk::kit {
class BarButton;
class FloorOfflineMark;
class OfficeAppBar;
} // namespace velk::kit

namespace velk::displays {

class BoardCloseButton;
class PickupBoardView;
class PickupDesk;
class PickupHalf;

// The counter's hand-out screen: the location's counter orders being
// prepared and those ready, from the offline store (so it works without the
// service); a tap on a ready number hands the order out, and the toast takes
// it back. Its board mode turns the device into the guests' pickup board
// until the board's close button is pressed; the screen always opens in the
// hand-out view.
class PickupScreen : public OfficePage
{
    Q_OBJECT
public:
    // From this width the halves stand side by side; narrower they stack
    // and their tiles shrink.
    static constexpr int kSideBySide = 600;

    PickupScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);
    ~PickupScreen() override;

    PickupDesk &desk() const { return *m_desk; }
    PickupHalf *cookingHalf() const { return m_cooking; }
    PickupHalf *readyHalf() const { return m_ready; }
    PickupBoardView *board() const { return m_board; }
    OfficeAppBar *appBar() const { return m_bar; }
    FloorOfflineMark *offlineMark() const { return m_offline; }
    BarButton *boardButton() const { return m_boardButton; }
    BoardCloseButton *closeButton() const { return m_close; }
    bool sideBySide() const { return m_sideBySide; }
    bool showsBoard() const;
    // The audio player made for the chime, while there is one.
    SoundPlayer *audio() const { return m_audio.get(); }

    // Repaints from the desk.
    void paint();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();
    void placeClose();
    void retranslate();

    PickupDesk *m_desk;
    std::unique_ptr<SoundPlayer> m_audio;
    QStackedWidget *m_modes;
    OfficeAppBar *m_bar;
    FloorOfflineMark *m_offline;
    QBoxLayout *m_halves;
    QFrame *m_divider;
    PickupHalf *m_cooking;
    PickupHalf *m_ready;
    BarButton *m_back;
    BarButton *m_boardButton;
    QWidget *m_boardPage;
    PickupBoardView *m_board;
    BoardCloseButton *m_close;
    bool m_sideBySide = true;
    bool m_started = false;
    QString m_boardTitleSaid; // the board's ready title the screen log last told
};

} // namespace velk::displays
