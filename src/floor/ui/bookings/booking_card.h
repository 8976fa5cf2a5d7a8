#pragma once

#include "kit/kit_button.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace velk::kit {
class ClampedText;
}

namespace velk::floor {

// A booking's card (a reservation, a party in the walk-in queue): the guest's
// name on one line with a short text at its end, a detail line, and a row of
// equal buttons. Updated in place: a list keeps its cards and sets them anew.
class BookingCard : public QWidget
{
    Q_OBJECT
public:
    struct Action
    {
        QString name; // the button's object name
        KitButton::Look look;
    };

    // `fitCaptions`: each caption stays on one line, its font made smaller
    // until it fits the button.
    BookingCard(QList<Action> actions, bool fitCaptions, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setAside(const QString &text, QRgb colour);
    // The end text worked out afresh whenever the card is painted (a time
    // that moves on without a timer of the page's own).
    void setAsideSource(std::function<QString()> source);
    void setDetail(const QString &detail);
    void setCaptions(const QStringList &captions);
    void setActionsShown(bool shown);
    // Half opacity, the buttons taking no tap.
    void setDimmed(bool dimmed);

    QString title() const;
    QString aside() const;
    QString detail() const;
    bool isDimmed() const { return m_dimmed; }
    bool actionsShown() const;
    KitButton *action(int index) const { return m_buttons.value(index); }

Q_SIGNALS:
    void actionTapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitCaptions();

    kit::ClampedText *m_title = nullptr;
    QLabel *m_aside = nullptr;
    QLabel *m_detail = nullptr;
    QWidget *m_actions = nullptr;
    QList<KitButton *> m_buttons;
    QList<qreal> m_captionPx;
    std::function<QString()> m_asideSource;
    bool m_fit = false;
    bool m_dimmed = false;
};

} // namespace velk::floor
