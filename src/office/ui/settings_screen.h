#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"

#include <QHash>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace velk::i18n {
struct SettingsL;
} // namespace velk::i18n

namespace velk::kit {
class BarButton;
class DeviceLinksCard;
class OfficeAppBar;
class OfficeFormCard;
class OfficeLoadError;
class ToggleSwitch;
class UnsavedGuard;
} // namespace velk::kit

namespace velk::office {

class SettingsPage;

// The office page on which a manager edits the organisation's settings and
// one location's settings and switches (chosen in a picker when the
// organisation has two or more), with the chosen location's screen links.
// Works online only; a save asks the store for a sync so that the till takes
// the new values.
class SettingsScreen : public OfficePage
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 640;

    SettingsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);
    ~SettingsScreen() override;

    SettingsPage *page() const { return m_page; }
    UnsavedGuard *guard() const { return m_guard; }
    BarButton *saveButton() const { return m_save; }
    QComboBox *locationPicker() const { return m_picker; }

    QCoro::Task<> save();
    // The picker's choice: asks before dropping edits of the location part.
    QCoro::Task<> pick(QString id);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildForm();
    QWidget *buildLocationPart();
    // A text of the settings table.
    using Text = QString i18n::SettingsL::*;
    enum class Input { Text, Percent, Whole };

    // A labelled field added to `into`; a location field is read-only while
    // the fields are not the chosen location's.
    QLineEdit *textField(const char *name, Input input, QList<QWidget *> &into, Text label, Text hint,
                         bool location);
    QComboBox *choiceField(const char *name, QList<QWidget *> &into, Text label, bool location);
    QLabel *caption(Text label, QWidget *parent);
    // A text set now and again on every change of language.
    void translated(std::function<void()> apply);
    void retranslate();
    void fillChoices();
    void logOrgFields();
    void showOrg();
    void showLocation();
    void refresh();
    void rebuildPicker();
    void load();

    SettingsPage *m_page = nullptr;
    UnsavedGuard *m_guard = nullptr;
    OfficeAppBar *m_title = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loading = nullptr;
    OfficeLoadError *m_errorPanel = nullptr;
    QWidget *m_form = nullptr;
    BarButton *m_save = nullptr;
    QList<std::function<void()>> m_texts;
    bool m_filling = false;
    bool m_loadStarted = false;

    QLineEdit *m_orgName = nullptr;
    QLineEdit *m_orgLogo = nullptr;
    QComboBox *m_currency = nullptr;
    QLineEdit *m_serviceCharge = nullptr;
    QLineEdit *m_bonusPercent = nullptr;
    QLineEdit *m_bonusMax = nullptr;
    ToggleSwitch *m_alerts = nullptr;
    QLineEdit *m_chatId = nullptr;
    QLineEdit *m_alertDiscount = nullptr;

    QWidget *m_pickerBlock = nullptr;
    QComboBox *m_picker = nullptr;
    int m_pickerBuiltFor = -1;
    QWidget *m_locationSpinner = nullptr;
    QWidget *m_locationFields = nullptr;
    QComboBox *m_venueType = nullptr;
    QHash<QString, ToggleSwitch *> m_switches;
    QLineEdit *m_cookTime = nullptr;
    QComboBox *m_displayLocale = nullptr;
    QLineEdit *m_yandex = nullptr;
    QLineEdit *m_ownDelivery = nullptr;
    OfficeFormCard *m_fiscalCard = nullptr;
    QComboBox *m_ofdProvider = nullptr;
    QLineEdit *m_fiscalModule = nullptr;
    QList<QWidget *> m_locationInputs;
    OfficeFormCard *m_linksCard = nullptr;
    DeviceLinksCard *m_links = nullptr;
    std::optional<QString> m_linksFor;
    std::optional<QString> m_linksName;
};

} // namespace velk::office
