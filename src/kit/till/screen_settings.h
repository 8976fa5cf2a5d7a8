#pragma once

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

#include "platform/namespaces.h"

class QLabel;

namespace velk::kit {

class Chip;

// The till's screen settings: text size (per staff member), tile size, tap
// sound, prices on tiles and the on-screen keyboard, each a row of chips
// that acts and is stored at once. It holds nothing of its own: the chips
// show the services' values and follow their notifications in place.
class ScreenSettings : public QWidget
{
    Q_OBJECT
public:
    explicit ScreenSettings(QWidget *parent = nullptr);

private:
    struct Choice
    {
        std::function<QString()> label;
        std::function<bool()> selected;
        std::function<void()> choose;
        Chip *chip = nullptr;
    };
    struct Group
    {
        std::function<QString()> caption;
        std::function<QString()> hint;
        QList<Choice> choices;
        QLabel *captionLabel = nullptr;
        QLabel *hintLabel = nullptr;
    };

    void addGroup(QWidget *content, Group group);
    // Texts and selections of the groups, in place.
    void refresh(qsizetype first, qsizetype last);

    QList<Group> m_groups;
};

// Opens the screen settings in a centred modal 520 wide over the context,
// titled "Настройки экрана"; ends when it closes.
QCoro::Task<> showScreenSettings(QWidget *context);

} // namespace velk::kit
