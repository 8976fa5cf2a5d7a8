#pragma once

#include "kit/modal.h"

#include <QScrollArea>
#include <QString>

#include <functional>
#include <optional>

class KitButton;

// The texts and manner of a yes/no question.
struct ConfirmRequest
{
    QString title;
    QString message;
    QString confirmLabel;
    // The main table's cancel text when absent.
    std::optional<QString> cancelLabel;
    // The confirm button is the destructive red.
    bool danger = false;
    // The office look.
    bool light = false;
};

// Asks the question in a centred modal 480 wide. True only when the confirm
// button was pressed; cancel, the close button and a tap outside are false.
QCoro::Task<bool> confirmAction(QWidget *context, ConfirmRequest request);

struct OfficeDialogOptions
{
    int maxWidth = 440;
    double maxHeightFactor = 0.85;
};

// A back-office dialog: the centred modal in the office surface colours, its
// body in the office look. `title` may be empty: the header (with its close
// button) is there all the same.
RouteFuture openOfficeDialog(QWidget *context, ModalBuilder builder, const QString &title,
                             OfficeDialogOptions options = {});

template <typename T>
QCoro::Task<std::optional<T>> showOfficeDialog(QWidget *context, ModalBuilder builder, QString title,
                                               OfficeDialogOptions options = {})
{
    RouteFuture future = openOfficeDialog(context, std::move(builder), title, options);
    co_return resultAs<T>(co_await future);
}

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

// A vertical scroll that asks for its whole content's height (so a modal is
// no taller than its content) and scrolls only when given less.
class ContentScroll : public QScrollArea
{
    Q_OBJECT
public:
    explicit ContentScroll(QWidget *content, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The body shared by office dialogs: the content scrolling under insets, the
// actions (as a rule the button row) below it and always in view.
class OfficeDialogBody : public QWidget
{
    Q_OBJECT
public:
    OfficeDialogBody(QWidget *content, QWidget *actions = nullptr, QWidget *parent = nullptr);

    QScrollArea *scroll() const { return m_scroll; }

private:
    QScrollArea *m_scroll = nullptr;
};
