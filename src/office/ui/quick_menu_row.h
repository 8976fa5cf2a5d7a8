#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"
#include "office/ui/quick_menu_chip_flow.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace velk::kit {
class ClampedText;
class OfficeIconButton;
class OfficeSearchField;
} // namespace velk::kit

namespace velk::office {

// One quick menu in its editor's list: the arrows that move it (off at the
// ends), a star, its name on one line, "· N" or "пусто", rename and the red
// delete. A tap on the line opens or closes it. Open, it shows its products
// as selected chips, the search field and the products to add by category.
// Updated in place: the search keeps its text and caret through new lists.
class QuickMenuRow : public QWidget
{
    Q_OBJECT
public:
    struct Shown
    {
        Json row;
        int index = 0;
        int count = 0;
        bool open = false;

        bool operator==(const Shown &) const = default;
    };

    struct Actions
    {
        std::function<void(int step)> move;
        std::function<void()> tapped; // the line, outside its buttons
        std::function<void()> rename;
        std::function<void()> remove;
        std::function<void(const QString &)> searched;
        std::function<void(const QString &productId)> toggled;
    };

    QuickMenuRow(Actions actions, QWidget *parent = nullptr);

    void setShown(const Shown &shown);
    const Shown &shown() const { return m_shown; }
    // The open picker's chips: the chosen ones, and the offer by category.
    void setChips(QList<QuickMenuChipFlow::Chip> chosen, QList<QuickMenuChipFlow::Section> offer);
    // Empties the search field.
    void clearSearch();

    QWidget *line() const { return m_line; }
    kit::OfficeIconButton *upButton() const { return m_up; }
    kit::OfficeIconButton *downButton() const { return m_down; }
    kit::OfficeIconButton *renameButton() const { return m_rename; }
    kit::OfficeIconButton *deleteButton() const { return m_delete; }
    QString nameText() const;
    QString countText() const;
    QuickMenuChipFlow *chosenChips() const { return m_chosen; }
    QuickMenuChipFlow *offerChips() const { return m_offer; }
    kit::OfficeSearchField *searchField() const { return m_search; }
    QWidget *picker() const { return m_picker; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Shown m_shown;
    Actions m_actions;
    QWidget *m_line = nullptr;
    kit::OfficeIconButton *m_up = nullptr;
    kit::OfficeIconButton *m_down = nullptr;
    kit::ClampedText *m_name = nullptr;
    QLabel *m_count = nullptr;
    kit::OfficeIconButton *m_rename = nullptr;
    kit::OfficeIconButton *m_delete = nullptr;
    QWidget *m_picker = nullptr;
    QuickMenuChipFlow *m_chosen = nullptr;
    kit::OfficeSearchField *m_search = nullptr;
    QuickMenuChipFlow *m_offer = nullptr;
    bool m_pressedLine = false;
};

} // namespace velk::office
