/*
 * Lets a user pick a period and a location and fetch the accountant's export, whole or as a single
 * sheet. The choices live in m_form: buildForm() creates the cards from it, and refresh() brings
 * the existing widgets in line after a choice or a change of m_busy. The first show starts
 * loadMeta(), which may widen the form and so rebuilds it. The coroutines hold a QPointer to the
 * screen and test it after waiting, since the screen can be destroyed meanwhile. Without the right
 * to export, only a notice is built.
 */
#include "office/ui/accountant_export_screen.h"

#include "core/service/api_rejected.h"
#include "i18n/accountant_export_l.h"
#include "kit/content_scroll.h"
#include "kit/flow_layout.h"
#include "kit/kit_button.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_card.h"
#include "kit/office/office_choice_chips.h"
#include "kit/office/office_date_range.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_width_box.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/save_or_share_file.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "shell/business_day.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace velk::office {

namespace {

constexpr QRgb kDownloadBlue = 0xFF0A84FF;
// The download and document glyphs of the icon font.
constexpr QChar kDownloadIcon{0xf090};
constexpr QChar kDocumentIcon{0xe873};
constexpr int kSpinnerSize = 16;

// These strings are the chips' values, so they must match the options in buildForm() and the
// comparison in its callback.
QString presetValue(AccountantExportForm::Preset preset)
{
    switch (preset) {
    case AccountantExportForm::Preset::Previous:
        return QStringLiteral("prev");
    case AccountantExportForm::Preset::This:
        return QStringLiteral("this");
    case AccountantExportForm::Preset::Custom:
        break;
    }
    return QStringLiteral("custom");
}

// Without the icon the look leaves that spot to the spinner which refresh() places there.
KitButton::Look sheetLook(bool withIcon)
{
    return {.kind = KitButton::Kind::Outlined,
            .label = rgba(palette::accent),
            .outline = rgba(palette::officeOutline),
            .minHeight = 40,
            .sidePadding = 14,
            .fontPx = 14,
            .icon = withIcon ? kDocumentIcon : QChar()};
}

bool allowedFor(const RosterUser &user)
{
    // A throwaway form answers the question, because the parts are made before m_form exists; the
    // right is read here without a location.
    return AccountantExportForm(user, QString()).allowed();
}

} // namespace

// The scaffold's constructor takes the body and the bar button, so both must exist before the base
// class is built. The delegating constructor makes them once and passes them on to the base and
// the members alike.
AccountantExportScreen::Parts AccountantExportScreen::makeParts(bool allowed)
{
    Parts parts;
    parts.body = new QWidget;
    if (allowed) {
        parts.download = new BarButton(kDownloadIcon, accountantExportL().download,
                                       {.light = true, .colour = QColor::fromRgba(kDownloadBlue)});
        parts.download->setObjectName(QStringLiteral("accountantDownload"));
    }
    return parts;
}

AccountantExportScreen::AccountantExportScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : AccountantExportScreen(api, user, makeParts(allowedFor(user)), parent)
{}

AccountantExportScreen::AccountantExportScreen(ServiceClient api, RosterUser user, Parts parts,
                                               QWidget *parent)
    : OfficeReportScaffold(
          {.title = accountantExportL().title,
           .trailing = parts.download ? QList<QWidget *>{parts.download} : QList<QWidget *>{},
           .userId = user.id},
          parts.body, parent)
    , m_api(api)
    , m_form(user, api.locationId)
    , m_userId(user.id)
    , m_download(parts.download)
{
    setObjectName(QStringLiteral("accountantExportScreen"));
    auto *outer = new QVBoxLayout(parts.body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // This branch returns before the form's widgets are made, which is why showEvent(), refresh()
    // and download() each test allowed() before going on.
    if (!m_form.allowed()) {
        outer->addWidget(officeStateBody(accountantExportL().noAccess));
        bindTexts(this, [this] { setTitles(accountantExportL().title, QString()); });
        return;
    }
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("accountantProgress"));
    // A range of 0 to 0 makes Qt show a busy bar without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    // The strip keeps its 3 pixels while the bar inside is hidden, so the form does not jump when
    // a download starts or ends.
    auto *strip = new QWidget;
    strip->setFixedHeight(3);
    auto *stripBox = new QVBoxLayout(strip);
    stripBox->setContentsMargins(0, 0, 0, 0);
    stripBox->addWidget(m_progress);
    outer->addWidget(strip);

    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("accountantForm"));
    m_column = new QVBoxLayout(form);
    m_column->setContentsMargins(16, 12, 16, 16);
    m_column->setSpacing(12);
    outer->addWidget(new ContentScroll(officePageWidth(form)), 1);
    QPointer<AccountantExportScreen> self(this);
    m_download->setOnTap([self] {
        if (self)
            self->download(std::nullopt);
    });
    new ScreenPlaces(this);
    // Rebuilding the form renews its texts in the current language; the user's choices survive
    // because m_form holds them, not the widgets.
    bindTexts(this, [this] {
        setTitles(accountantExportL().title, QString());
        m_download->setLabel(accountantExportL().download);
        buildForm();
    });
}

void AccountantExportScreen::showEvent(QShowEvent *event)
{
    OfficeReportScaffold::showEvent(event);
    // A screen can be shown many times, but the details are requested once; a failed request is
    // not repeated on the next show.
    if (!m_started && m_form.allowed()) {
        m_started = true;
        loadMeta();
    }
}

QCoro::Task<> AccountantExportScreen::loadMeta()
{
    QPointer<AccountantExportScreen> self(this);
    // The copy lives in the coroutine's frame, so it stays valid if the screen goes away during
    // the request.
    const QString userId = m_userId;
    std::optional<Json> meta;
    try {
        meta = co_await m_api.accountantExportMeta(userId);
    } catch (const std::exception &) {
        // Silent: the file is then this location's, payroll by the user's own right.
    }
    if (!self || !meta)
        co_return;
    m_form.applyMeta(*meta);
    qCInfo(lcScreen).noquote() << "accountant export:" << m_form.locations().size() << "locations, payroll"
                               << m_form.payroll();
    // A refresh would not do here: the number of locations and the payroll right decide which
    // cards exist at all.
    buildForm();
}

void AccountantExportScreen::buildForm()
{
    const AccountantExportL &t = accountantExportL();
    // takeAt hands over the layout item but not its widget, so both are disposed of separately;
    // the stretch at the end has no widget. Hiding comes first because deleteLater only acts once
    // control returns to the event loop.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_column->addWidget(wrappedLabel(t.description, 13, 400, palette::officeSecondary));

    QPointer<AccountantExportScreen> self(this);
    auto *period = new QWidget;
    auto *periodColumn = new QVBoxLayout(period);
    periodColumn->setContentsMargins(0, 0, 0, 0);
    periodColumn->setSpacing(10);
    // refresh() sets the labels by position, so the order of these three options must stay the
    // same there.
    m_periodChips =
        new OfficeChoiceChips({{QStringLiteral("prev"), t.lastMonth},
                               {QStringLiteral("this"), t.thisMonth},
                               {QStringLiteral("custom"), t.customPeriod}},
                              presetValue(m_form.preset()), [self](const QVariant &value) {
                                  if (!self)
                                      return;
                                  const QString v = value.toString();
                                  self->choosePreset(v == u"prev"   ? AccountantExportForm::Preset::Previous
                                                     : v == u"this" ? AccountantExportForm::Preset::This
                                                                    : AccountantExportForm::Preset::Custom);
                              });
    m_periodChips->setObjectName(QStringLiteral("accountantPeriods"));
    periodColumn->addWidget(m_periodChips);
    m_periodText = plainLabel(QString(), 17, 600, palette::officeText);
    m_periodText->setObjectName(QStringLiteral("accountantPeriod"));
    periodColumn->addWidget(m_periodText);
    m_column->addWidget(new OfficeCard(t.periodTitle, period));

    // The former chips are already queued for deletion; when no new ones are made, the null tells
    // refresh() to skip them.
    m_locationChips = nullptr;
    // With a single location there is nothing to choose, so the card is left out.
    if (m_form.locations().size() > 1) {
        QList<OfficeOption> options{{QStringLiteral("all"), t.allLocations}};
        for (const AccountantExportForm::Location &location : m_form.locations())
            options.append({location.id, location.name});
        m_locationChips =
            new OfficeChoiceChips(options, m_form.effectiveLocation(), [self](const QVariant &value) {
                if (!self)
                    return;
                self->m_form.chooseLocation(value.toString());
                self->refresh();
            });
        m_locationChips->setObjectName(QStringLiteral("accountantLocations"));
        m_column->addWidget(new OfficeCard(t.locationTitle, m_locationChips));
    }

    m_payrollNote = nullptr;
    if (!m_form.payroll()) {
        m_payrollNote = wrappedLabel(t.noPayrollNote, 13, 400, palette::officeSecondary);
        m_payrollNote->setObjectName(QStringLiteral("accountantPayrollNote"));
        m_column->addWidget(m_payrollNote);
    }

    auto *csv = new QWidget;
    auto *csvColumn = new QVBoxLayout(csv);
    csvColumn->setContentsMargins(0, 0, 0, 0);
    csvColumn->setSpacing(10);
    csvColumn->addWidget(wrappedLabel(t.csvNote, 13, 400, palette::officeSecondary));
    auto *buttons = new QWidget;
    auto *flow = new FlowLayout(buttons, 8);
    // The three lists run in parallel, one entry per sheet, and refresh() pairs them by index.
    // They hold plain pointers to the widgets just discarded, so they are emptied before being
    // filled again.
    m_sheetButtons.clear();
    m_sheetKeys.clear();
    m_sheetSpinners.clear();
    for (const AccountantExportForm::Sheet &sheet : m_form.sheets(t)) {
        auto *button = new KitButton(sheet.label, sheetLook(true), buttons);
        button->setObjectName(QStringLiteral("accountantSheet_") + sheet.key);
        // The spinner is a child of the button but in no layout, so refresh() has to position it.
        auto *spinner = new OfficeSpinner(palette::accent, kSpinnerSize, 2, button);
        spinner->setObjectName(QStringLiteral("accountantSheetSpinner"));
        spinner->setFixedSize(kSpinnerSize, kSpinnerSize);
        spinner->hide();
        // The key is captured by value because the sheet belongs to the loop; with the button as
        // context the connection ends with it.
        connect(button, &QAbstractButton::clicked, button, [self, key = sheet.key] {
            if (self)
                self->download(key);
        });
        flow->addWidget(button);
        m_sheetButtons.append(button);
        m_sheetKeys.append(sheet.key);
        m_sheetSpinners.append(spinner);
    }
    csvColumn->addWidget(buttons);
    m_column->addWidget(new OfficeCard(t.csvTitle, csv));
    m_column->addStretch(1);
    // Brings new widgets up to the present state, so a form rebuilt during a download still comes
    // up disabled and with its spinner.
    refresh();
}

QWidget *AccountantExportScreen::sheetSpinner() const
{
    for (OfficeSpinner *spinner : m_sheetSpinners) {
        // isHidden tells whether the spinner itself was hidden, so the answer holds even while the
        // whole screen is not on show.
        if (!spinner->isHidden())
            return spinner;
    }
    return nullptr;
}

void AccountantExportScreen::refresh()
{
    if (!m_form.allowed())
        return;
    const AccountantExportL &t = accountantExportL();
    const AccountantExportForm::Preset preset = m_form.preset();
    m_periodChips->setSelected(presetValue(preset));
    // Once custom days are chosen, the third chip shows them in place of its general caption.
    m_periodChips->setLabels(
        {t.lastMonth, t.thisMonth,
         preset == AccountantExportForm::Preset::Custom ? m_form.periodLabel() : t.customPeriod});
    m_periodText->setText(m_form.periodLabel());
    if (m_locationChips)
        m_locationChips->setSelected(m_form.effectiveLocation());
    m_progress->setVisible(m_busy);
    for (qsizetype i = 0; i < m_sheetButtons.size(); ++i) {
        KitButton *button = m_sheetButtons[i];
        // During a whole export m_busySheet is empty and equals no key, so no button spins and
        // only the strip shows progress.
        const bool fetching = m_busy && m_busySheet == m_sheetKeys[i];
        // One download at a time: every sheet button is locked, not just the one that was tapped.
        button->setEnabled(!m_busy);
        button->setLook(sheetLook(!fetching));
        OfficeSpinner *spinner = m_sheetSpinners[i];
        spinner->setVisible(fetching);
        // The 14 repeats sheetLook's side padding, putting the spinner at the icon's edge; at a
        // height of 40 its top is (40 - 16) / 2 = 12.
        if (fetching)
            spinner->move(14, (button->height() - kSpinnerSize) / 2);
    }
    QPointer<AccountantExportScreen> self(this);
    // The handler is taken away while busy and put back by the refresh that ends the download.
    m_download->setOnTap(m_busy ? std::function<void()>() : [self] {
        if (self)
            self->download(std::nullopt);
    });
}

QCoro::Task<> AccountantExportScreen::choosePreset(AccountantExportForm::Preset preset)
{
    // The two month presets apply at once; Custom changes the form only after days have been
    // picked, so a dismissed picker leaves the former period.
    if (preset != AccountantExportForm::Preset::Custom) {
        m_form.selectPreset(preset);
        refresh();
        co_return;
    }
    QPointer<AccountantExportScreen> self(this);
    std::optional<OfficeDateRange> initial;
    const std::optional<QDate> first = shell::dateOfDayKey(m_form.from());
    const std::optional<QDate> last = shell::dateOfDayKey(m_form.to());
    // The picker opens on the period now in force, or without a preselection if either day key
    // does not read.
    if (first && last)
        initial = OfficeDateRange{*first, *last};
    const std::optional<OfficeDateRange> picked = co_await pickOfficeRange(this, initial);
    if (!self || !picked)
        co_return;
    m_form.setDays(picked->start, picked->end);
    refresh();
}

QCoro::Task<> AccountantExportScreen::download(std::optional<QString> sheet)
{
    // sheet names the one sheet to fetch; without it the whole export is meant.
    if (m_busy || !m_form.allowed())
        co_return;
    // Set before the first wait, so a second tap meanwhile returns at the check above.
    m_busy = true;
    m_busySheet = sheet;
    refresh();
    QPointer<AccountantExportScreen> self(this);
    const QDate from = *shell::dateOfDayKey(m_form.from());
    const QDate to = *shell::dateOfDayKey(m_form.to());
    // Location, days and file name are fixed before the request, so a choice changed while it runs
    // affects neither the file nor its name.
    const QString location = m_form.effectiveLocation();
    const QString userId = m_userId;
    const QString fileName = m_form.fileName(sheet);
    qCInfo(lcScreen).noquote() << "accountant export:" << fileName << "for" << location;
    std::optional<QString> failure;
    bool saved = false;
    try {
        QByteArray bytes = co_await m_api.accountantExport(from, location, sheet, to, userId);
        if (!self)
            co_return;
        saved = co_await saveOrShareFile(self, std::move(bytes), fileName);
    } catch (const ApiRejected &refused) {
        // A refusal shows the service's own text; other exceptions, from the request or from
        // saving, get the general message.
        failure = refused.text();
    } catch (const std::exception &) {
        failure = accountantExportL().exportFailed;
    }
    if (!self)
        co_return;
    // With neither a failure nor a saved file no toast appears.
    if (failure)
        showVelkToast(this, *failure, ToastKind::Error);
    else if (saved)
        showVelkToast(this, accountantExportL().fileSaved, ToastKind::Success);
    // Success and caught failures both come through here, so the buttons are released either way;
    // the early returns happen only once the screen is gone.
    m_busy = false;
    m_busySheet.reset();
    refresh();
}

} // namespace velk::office
