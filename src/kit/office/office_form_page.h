#pragma once

#include "kit/office/office_page.h"
#include "kit/unsaved_guard.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace velk::kit {

class BarButton;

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
    // Shown in the footer just before the save command (a note on why the
    // page cannot be saved yet, say).
    QList<QWidget *> footerBeforeSave;
    double maxWidth = 1000;
    // The user the page acts for: only their PIN carries the page on after
    // its lock. None: the user signed in when the page is built.
    std::optional<QString> userId;
};

// The standard office edit page: app bar, the body scrolling and centred at
// a maximum width, a footer with back (which leaves through the guard),
// delete and save; the whole page inside an UnsavedGuard.
class OfficeFormPage : public OfficePage
{
    Q_OBJECT
public:
    OfficeFormPage(OfficeFormSettings settings, QWidget *body, QWidget *parent = nullptr);

    // A page whose save becomes possible or impossible says so here; the
    // save button and the guard's question follow.
    void setSaveAction(UnsavedGuard::SaveAction save);
    // The same for a form that saves by `save` while `allowed`; `save` runs
    // only while `owner` lives.
    void offerSave(bool allowed, QObject *owner, std::function<void()> save);
    // The form page that `view` stands in; none outside one.
    static OfficeFormPage *of(QWidget *view);

    UnsavedGuard *guard() const { return m_guard; }
    QWidget *body() const { return m_body; }
    BarButton *saveButton() const { return m_saveButton; }
    BarButton *deleteButton() const { return m_deleteButton; }
    BarButton *backButton() const { return m_backButton; }

private:
    UnsavedGuard *m_guard = nullptr;
    QWidget *m_body = nullptr;
    BarButton *m_saveButton = nullptr;
    BarButton *m_deleteButton = nullptr;
    BarButton *m_backButton = nullptr;
    UnsavedGuard::SaveAction m_onSave;
};

} // namespace velk::kit
