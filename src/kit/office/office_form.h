#pragma once

#include "kit/office/office_search.h"
#include "kit/unsaved_guard.h"

#include <QList>
#include <QWidget>

#include <optional>

class BarButton;
class QScrollArea;
class QVBoxLayout;

// A card of fields on an office form: the title (when given) and the
// children, stretched to the card's width, in order.
class OfficeFormCard : public QWidget
{
    Q_OBJECT
public:
    OfficeFormCard(const std::optional<QString> &title, const QList<QWidget *> &children,
                   QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Two cards of fields: side by side, half the width each, from 840 wide;
// one under the other below that. Without right children there is no right
// card (the left one still keeps half the width when side by side).
class OfficeFormColumns : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSideBySideWidth = 840;
    static constexpr int kGap = 16;

    OfficeFormColumns(const QList<QWidget *> &left, const QList<QWidget *> &right,
                      const std::optional<QString> &leftTitle = std::nullopt,
                      const std::optional<QString> &rightTitle = std::nullopt, QWidget *parent = nullptr);

    OfficeFormCard *leftCard() const { return m_left; }
    OfficeFormCard *rightCard() const { return m_right; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    OfficeFormCard *m_left = nullptr;
    OfficeFormCard *m_right = nullptr;
};

// A labelled field: the label in small grey over the field.
class OfficeField : public QWidget
{
    Q_OBJECT
public:
    OfficeField(const QString &label, QWidget *field, QWidget *parent = nullptr);
    QWidget *field() const { return m_field; }

private:
    QWidget *m_field;
};

// A segmented choice: one row when every segment fits its share of the
// width (the widest label plus 32), else a stack of 52 px segments.
class OfficeSegments : public QWidget
{
    Q_OBJECT
public:
    OfficeSegments(QList<OfficeOption> options, QVariant selected,
                   std::function<void(const QVariant &)> onChanged, QWidget *parent = nullptr);

    void setSelected(const QVariant &selected);
    QVariant selected() const { return m_selected; }
    bool stackedAt(int width) const;
    QRect segmentRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int widestLabel() const;
    int indexAt(const QPoint &point) const;

    QList<OfficeOption> m_options;
    QVariant m_selected;
    std::function<void(const QVariant &)> m_onChanged;
    int m_pressed = -1;
};
QWidget *officeSegments(QList<OfficeOption> options, QVariant selected,
                        std::function<void(const QVariant &)> onChanged, QWidget *parent = nullptr);

// The settings of an office edit page.
struct OfficeFormSettings
{
    UnsavedGuard::SnapshotFn snapshot;
    QString title;
    QString saveLabel;
    // Serves the save button and the guard; empty disables saving.
    UnsavedGuard::SaveAction onSave;
    std::optional<QString> deleteLabel;
    std::function<void()> onDelete;
    // Empty: the standard back text.
    QString backLabel;
    double maxWidth = 1000;
    // The user the page acts for: only their PIN carries the page on after
    // its lock. None: the user signed in when the page is built.
    std::optional<QString> userId;
};

// The standard office edit page: app bar, the body scrolling and centred at
// a maximum width, a footer with back (which leaves through the guard),
// delete and save; the whole page inside an UnsavedGuard.
class OfficeFormPage : public QWidget
{
    Q_OBJECT
public:
    OfficeFormPage(OfficeFormSettings settings, QWidget *body, QWidget *parent = nullptr);

    // A page whose save becomes possible or impossible says so here; the
    // save button and the guard's question follow.
    void setSaveAction(UnsavedGuard::SaveAction save);

    UnsavedGuard *guard() const { return m_guard; }
    QWidget *body() const { return m_body; }
    BarButton *saveButton() const { return m_saveButton; }
    BarButton *deleteButton() const { return m_deleteButton; }
    BarButton *backButton() const { return m_backButton; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    UnsavedGuard *m_guard = nullptr;
    QWidget *m_body = nullptr;
    BarButton *m_saveButton = nullptr;
    BarButton *m_deleteButton = nullptr;
    BarButton *m_backButton = nullptr;
    UnsavedGuard::SaveAction m_onSave;
};
