#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "platform/namespaces.h"

class QBoxLayout;
class QLabel;

namespace velk::kit {

class QrView;

class LinkRow;
class QrActions;

// The service's browser pages of one location: the till in a browser and the
// guests' online ordering, each link with its copy button, and the order
// link as a QR code to save or print for the tables. The links follow the
// current service base each time the card is shown or the language changes.
class DeviceLinksCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWideFrom = 420;

    DeviceLinksCard(QString locationId, std::optional<QString> locationName, QWidget *parent = nullptr);

    // In place.
    void setData(QString locationId, std::optional<QString> locationName);

    QString posUrl() const;
    QString orderUrl() const;
    QrView *qrView() const { return m_qr; }
    QrActions *qrActions() const { return m_actions; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Texts, links and the QR from the current language and base.
    void refresh();
    void arrange(int width);

    QString m_locationId;
    std::optional<QString> m_locationName;
    QLabel *m_hint = nullptr;
    LinkRow *m_till = nullptr;
    LinkRow *m_order = nullptr;
    QBoxLayout *m_qrBlock = nullptr;
    QrView *m_qr = nullptr;
    QWidget *m_qrTexts = nullptr;
    QLabel *m_qrTitle = nullptr;
    QLabel *m_qrHint = nullptr;
    QrActions *m_actions = nullptr;
    bool m_wide = false;
};

} // namespace velk::kit
