#pragma once

#include <QAbstractButton>
#include <QString>

#include "kit/screen_namespaces.h"

namespace velk::printing {

// One printer to pick on the printer screen: an optional icon, the name, an
// optional red note under it, and a green check when it is the chosen one.
class PrinterChoiceTile : public QAbstractButton
{
    Q_OBJECT
public:
    PrinterChoiceTile(QChar icon, const QString &title, QWidget *parent = nullptr);

    void setNote(const QString &note);
    QString note() const { return m_note; }
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QChar m_icon;
    QString m_note;
    bool m_chosen = false;
};

} // namespace velk::printing
