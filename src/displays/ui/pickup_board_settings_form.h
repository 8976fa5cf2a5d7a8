#pragma once

#include "kit/screen_namespaces.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace velk::kit {
class KitButton;
class ToggleSwitch;
} // namespace velk::kit

namespace velk::displays {

class BoardColourField;
class PickupBoardSettingsState;

// The two cards of the pickup board settings that set the board's look
// ("Оформление") and what happens when an order is ready ("Когда заказ
// готов"). Every control edits one key of the page's settings; the cards
// keep no state of their own and show the page's at each refresh. Uploads
// go to the service at once; the rest waits for the page's save.
class PickupBoardSettingsForm : public QWidget
{
    Q_OBJECT
public:
    // From this width the four colours stand in one row.
    static constexpr int kColoursInOneRow = 480;

    PickupBoardSettingsForm(PickupBoardSettingsState &state, QWidget *parent = nullptr);

    // Shows the page's settings.
    void refresh();

    QWidget *lookCard() const { return m_lookCard; }
    QWidget *readyCard() const { return m_readyCard; }
    ToggleSwitch *showLogo() const { return m_showLogo; }
    QWidget *logoSection() const { return m_logoSection; }
    QLabel *logoThumbnail() const { return m_thumbnail; }
    KitButton *uploadLogoButton() const { return m_uploadLogo; }
    KitButton *removeLogoButton() const { return m_removeLogo; }
    QLineEdit *brandEdit() const { return m_brand; }
    QLineEdit *cookingEdit() const { return m_cooking; }
    QLineEdit *readyEdit() const { return m_ready; }
    ToggleSwitch *showCooking() const { return m_showCooking; }
    const QList<BoardColourField *> &colourFields() const { return m_colours; }
    QComboBox *digitsBox() const { return m_digits; }
    ToggleSwitch *flash() const { return m_flash; }
    QWidget *secondsField() const { return m_secondsField; }
    QComboBox *secondsBox() const { return m_seconds; }
    QComboBox *soundBox() const { return m_sound; }
    KitButton *listenButton() const { return m_listen; }
    KitButton *uploadSoundButton() const { return m_uploadSound; }
    QWidget *librarySection() const { return m_library; }
    // The library's rows: the choosing part, play and delete of each.
    QList<QWidget *> libraryRows() const { return m_libraryRows; }
    QComboBox *autoHideBox() const { return m_autoHide; }
    int coloursPerRow() const { return m_perRow; }

    // The moves the controls make, for the page and its tests.
    QCoro::Task<> uploadLogo();
    QCoro::Task<> uploadSound();
    QCoro::Task<> pickColour(QString key);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeColours();
    void fillLibrary();
    void retranslate();

    PickupBoardSettingsState &m_state;
    QWidget *m_lookCard;
    QWidget *m_readyCard;
    ToggleSwitch *m_showLogo;
    QWidget *m_logoSection;
    QLabel *m_thumbnail;
    KitButton *m_uploadLogo;
    KitButton *m_removeLogo;
    QLineEdit *m_brand;
    QLineEdit *m_cooking;
    QLineEdit *m_ready;
    ToggleSwitch *m_showCooking;
    QList<BoardColourField *> m_colours;
    QWidget *m_colourBox;
    QGridLayout *m_colourGrid;
    int m_perRow = 0;
    QComboBox *m_digits;
    ToggleSwitch *m_flash;
    QWidget *m_secondsField;
    QComboBox *m_seconds;
    QComboBox *m_sound;
    KitButton *m_listen;
    KitButton *m_uploadSound;
    QWidget *m_library;
    QVBoxLayout *m_libraryColumn;
    QList<QWidget *> m_libraryRows;
    QStringList m_libraryShown; // "<name>\n<url>\n<chosen>" per row
    QComboBox *m_autoHide;
};

} // namespace velk::displays
