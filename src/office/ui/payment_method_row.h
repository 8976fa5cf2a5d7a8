#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"

#include <QString>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLineEdit;

namespace velk::kit {
class ClampedText;
class KitButton;
class OfficeIconButton;
} // namespace velk::kit

namespace velk::office {

// One payment button of the till as its page lists it: the arrows that move
// it, its label (struck through while hidden), the rename, show or hide, and
// the bin (an empty slot of the same width for cash). From 480 wide it all
// stands on one line; narrower, the label stands above the buttons.
class PaymentMethodRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kOneLineWidth = 480;

    struct Shown
    {
        Json row;
        int index = 0;
        int count = 0;
        bool toggling = false; // its own show/hide runs
        bool editing = false;  // the rename is open: `renameText` in the field
        QString renameText;

        bool operator==(const Shown &) const = default;
    };

    struct Actions
    {
        std::function<void(int step)> move;
        std::function<void()> openRename;
        std::function<void(const QString &)> renameEdited;
        std::function<void()> saveRename;
        std::function<void()> closeRename;
        std::function<void()> toggle;
        std::function<void()> remove;
    };

    PaymentMethodRow(Shown shown, Actions actions, QWidget *parent = nullptr);

    const Shown &shown() const { return m_shown; }
    bool isOneLine() const { return m_oneLine; }
    kit::KitButton *toggleButton() const { return m_toggle; }
    QLineEdit *renameField() const { return m_rename; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildView();
    void buildRename();
    void place(bool oneLine);

    Shown m_shown;
    Actions m_actions;
    QGridLayout *m_grid = nullptr;
    bool m_oneLine = true;
    QWidget *m_up = nullptr;
    QWidget *m_down = nullptr;
    QWidget *m_label = nullptr;
    QWidget *m_edit = nullptr;
    kit::KitButton *m_toggle = nullptr;
    QWidget *m_bin = nullptr;
    QLineEdit *m_rename = nullptr;
};

} // namespace velk::office
