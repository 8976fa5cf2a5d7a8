#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "platform/namespaces.h"

namespace velk::kit {

class KitButton;

// The buttons of an office dialog's button row.
struct OfficeDialogActions
{
    QString cancelLabel;
    // Absent: the save button is disabled.
    std::function<void()> onSave;
    QString saveLabel;
    // Absent: cancel asks the page stack to close the dialog if allowed.
    std::function<void()> onCancel;
    // The delete button exists only with a label; without onDelete it is disabled.
    std::optional<QString> deleteLabel;
    std::function<void()> onDelete;
};

// The row of dialog buttons: cancel and save side by side; with a delete
// button, all three in one row from 420 wide, else delete on a line of its
// own above the other two.
class OfficeDialogButtonRow : public QWidget
{
    Q_OBJECT
public:
    OfficeDialogButtonRow(const OfficeDialogActions &actions, QWidget *parent = nullptr);

    KitButton *deleteButton() const { return m_delete; }
    KitButton *cancelButton() const { return m_cancel; }
    KitButton *saveButton() const { return m_save; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kOneRowWidth = 420;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int rowHeight(const QList<KitButton *> &buttons, int width) const;
    void place();

    KitButton *m_delete = nullptr;
    KitButton *m_cancel = nullptr;
    KitButton *m_save = nullptr;
};

QWidget *officeDialogButtons(QWidget *parent, const OfficeDialogActions &actions);

} // namespace velk::kit
