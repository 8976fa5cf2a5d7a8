#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"
#include "office/position_form.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;

namespace velk::kit {
class OfficeCheckRow;
class OfficeToggleChips;
} // namespace velk::kit

namespace velk::office {

// What the position form closes with: the fields saved, or the delete
// confirmed (fields empty).
struct PositionResult
{
    Json fields = Json::object();
    bool remove = false;
};

// The body of the position form: the name and the access chips on the
// left, the checklist of every permission the service offers on the right.
// It sends nothing; the list page carries out its result.
class PositionDialog : public QWidget
{
    Q_OBJECT
public:
    PositionDialog(std::optional<Json> position, QStringList allPermissions, QWidget *parent = nullptr);

    // Pushes the form as an office form page; none when it was left without
    // saving or deleting.
    static QCoro::Task<std::optional<PositionResult>>
    open(QWidget *context, QString title, std::optional<Json> position, QStringList allPermissions);

    const PositionForm &form() const { return m_form; }
    QLineEdit *nameEdit() const { return m_name; }
    OfficeToggleChips *accessChips() const { return m_access; }
    QLabel *accessRequiredLabel() const { return m_accessRequired; }
    QList<OfficeCheckRow *> permissionRows() const { return m_permissionRows; }

private:
    void follow();
    void save();
    QCoro::Task<> askDelete();

    PositionForm m_form;
    QStringList m_allPermissions;
    QLineEdit *m_name = nullptr;
    OfficeToggleChips *m_access = nullptr;
    QLabel *m_accessRequired = nullptr;
    QList<OfficeCheckRow *> m_permissionRows;
};

} // namespace velk::office
