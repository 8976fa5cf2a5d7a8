#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::kit {

// One choice of a list (a printer, a monitor): an optional icon, the name,
// an optional note under it (red unless told otherwise), and a green check
// when it is the chosen one.
class ChoiceTile : public QAbstractButton
{
    Q_OBJECT
public:
    ChoiceTile(QChar icon, const QString &title, QWidget *parent = nullptr);

    void setNote(const QString &note);
    void setNoteColour(QRgb colour);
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
    std::optional<QRgb> m_noteColour;
};

} // namespace velk::kit
