#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "platform/namespaces.h"

namespace velk::kit {

class KitButton;

// Save and print of one QR picture: two outlined buttons, both off while
// either action runs (its dialogs included). A failure is an error toast; a
// cancelled save shows nothing.
class QrActions : public QWidget
{
    Q_OBJECT
public:
    QrActions(QString data, std::optional<QString> title, std::optional<QString> subtitle, QString fileName,
              QWidget *parent = nullptr);

    // In place.
    void setData(QString data, std::optional<QString> title, std::optional<QString> subtitle,
                 QString fileName);

    bool busy() const { return m_busy; }
    QCoro::Task<> save();
    QCoro::Task<> print();

private:
    // Busy for the whole action; its failure as a toast with `failure`.
    QCoro::Task<> run(std::function<QCoro::Task<>()> action, QString failure);
    void setBusy(bool busy);

    QString m_data;
    std::optional<QString> m_title;
    std::optional<QString> m_subtitle;
    QString m_fileName;
    bool m_busy = false;
    KitButton *m_save = nullptr;
    KitButton *m_print = nullptr;
};

} // namespace velk::kit
