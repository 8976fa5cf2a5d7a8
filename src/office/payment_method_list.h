#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "core/snapshot.h"
#include "platform/namespaces.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::office {

class EditorList;

// The till's payment buttons as the back office edits them, without widgets:
// each change is one request and puts the service's answer in place of the
// row, with no reload. The till hears of the changes at its next periodic
// sync, so nothing here syncs.
//
// A row's show/hide takes no second tap while its own request runs: the row
// still shows the old state then, so a second tap would send the same value
// again and the two answers would leave the row as it was. Other rows' toggles
// (and moves and deletes) run alongside.
class PaymentMethodList : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "settings.manage";

    struct Texts
    {
        QString noAccess;
        QString noConnection;
    };

    PaymentMethodList(ServiceClient api, RosterUser user, Texts texts, QObject *parent = nullptr);

    QCoro::Task<> load();
    // Shows the row if hidden, hides it if shown.
    QCoro::Task<> toggleActive(QString id);
    // The open rename, trimmed; nothing for a blank text or while busy. The
    // rename closes only when the service took the new label.
    QCoro::Task<> saveLabel();
    // `step` -1 up, +1 down; the new order shows at once. A refused move
    // toasts and loads the service's order again.
    QCoro::Task<> move(int index, int step);
    // At the first tap, no question.
    QCoro::Task<> remove(QString id);

    // The add line: open, its text, closed (and emptied).
    void openAdd();
    void setNewName(const QString &text);
    void closeAdd();
    // The add line's text, trimmed; nothing for a blank text or while busy.
    // The new method lands last and the line closes empty; a refusal keeps
    // the line with its text.
    QCoro::Task<> add();
    // What is typed and not sent, in turn: the add line, then the open
    // rename. The page may be left afterwards when nothing counts as
    // changed any more.
    QCoro::Task<> saveOpenRows();
    // What counts as typed and unsent: the add line's trimmed text (empty
    // while closed), and the open rename's trimmed text where it differs
    // from its row's label (null otherwise).
    Snapshot snapshot() const;

    // One rename at a time: opening another drops the first one's text.
    void openRename(const QString &id);
    void setRenameText(const QString &text);
    void closeRename();

    QList<Json> rows() const;
    bool hasRows() const;
    const std::optional<QString> &error() const;
    // A load or a rename runs.
    bool isBusy() const;
    bool isToggling(const QString &id) const { return m_toggling.contains(id); }
    const std::optional<QString> &editedId() const { return m_editedId; }
    const QString &renameText() const { return m_renameText; }
    bool isAdding() const { return m_adding; }
    const QString &newName() const { return m_newName; }
    EditorList *list() const { return m_list; }

    static QString id(const Json &row);
    static QString label(const Json &row);
    static bool isShown(const Json &row);
    static bool isBuiltIn(const Json &row);
    // Cash stays: its row has no delete.
    static bool canDelete(const Json &row);

Q_SIGNALS:
    void changed();
    // An error toast: the service's refusal, else the no-connection text.
    void failed(const QString &text);

private:
    void putRows(const QList<Json> &rows);
    // An open rename whose trimmed text is not its row's label.
    bool renameChanged() const;
    void replaceRow(const Json &row);
    void showError(const std::exception &error);

    ServiceClient m_api;
    EditorList *m_list = nullptr;
    QSet<QString> m_toggling;
    std::optional<QString> m_editedId;
    QString m_renameText;
    bool m_renaming = false;
    bool m_adding = false;
    bool m_sendingNew = false;
    QString m_newName;
};

} // namespace velk::office
