#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace velk::kit {
class OfficeField;
class OfficeFormPage;
class ToggleSwitch;
} // namespace velk::kit

namespace velk::office {

// The form of a new message to the tills: title, text, the location it goes
// to (with two or more locations) and whether it is important. It lives in
// an office form page (`page`) that closes with the service's answer object
// once sent, or with nothing when left. Without a location list it asks
// the service for one; a failure there leaves it single-location.
class MessageComposePage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTitleLength = 200;
    static constexpr int kBodyLength = 4000;
    static constexpr int kPageWidth = 720;

    MessageComposePage(ServiceClient api, RosterUser user, std::optional<QList<Json>> locations,
                       QWidget *parent = nullptr);

    // The form page around a new form, ready to push (with a Json result).
    static OfficeFormPage *page(ServiceClient api, RosterUser user, std::optional<QList<Json>> locations);

    QLineEdit *titleEdit() const { return m_title; }
    QPlainTextEdit *bodyEdit() const { return m_body; }
    QLabel *counter() const { return m_counter; }
    // None with fewer than two locations.
    QComboBox *target() const { return m_target; }
    ToggleSwitch *importantSwitch() const { return m_important; }
    bool isSending() const { return m_sending; }

    // Both the trimmed title and the trimmed text are there.
    bool valid() const;
    QCoro::Task<> send();

private:
    QCoro::Task<> loadLocations();
    void placeTarget();
    void follow();
    std::optional<QString> chosenLocation() const;

    ServiceClient m_api;
    RosterUser m_user;
    QList<Json> m_locations;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_body = nullptr;
    QLabel *m_counter = nullptr;
    OfficeField *m_targetField = nullptr;
    QComboBox *m_target = nullptr;
    ToggleSwitch *m_important = nullptr;
    bool m_sending = false;
};

} // namespace velk::office
