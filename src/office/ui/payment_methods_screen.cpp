#include "office/ui/payment_methods_screen.h"

#include "i18n/payment_methods_l.h"
#include "kit/content_scroll.h"
#include "kit/office/office_load_error.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/editor_list.h"
#include "office/payment_method_list.h"
#include "office/ui/payment_method_row.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

PaymentMethodsScreen::PaymentMethodsScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficeLoadPage({.title = paymentMethodsL().title,
                      .load = [this] { m_list->load(); },
                      .refreshName = QStringLiteral("paymentMethodsRefresh"),
                      .userId = user.id},
                     parent)
{
    const PaymentMethodsL &t = paymentMethodsL();
    setObjectName(QStringLiteral("paymentMethodsScreen"));
    m_list = new PaymentMethodList(std::move(api), std::move(user),
                                   {.noAccess = t.noAccess, .noConnection = t.noConnection}, this);

    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(QStringLiteral("paymentMethodsError"));
    addState(QStringLiteral("error"), m_error);

    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 12, 0, 16);
    m_column->setSpacing(0);
    QLabel *explanation = wrappedLabel(t.explanation, 13, 400, palette::officeSecondary, m_content);
    explanation->setObjectName(QStringLiteral("paymentMethodsExplanation"));
    explanation->setContentsMargins(16, 0, 16, 8);
    m_column->addWidget(explanation);
    m_column->addStretch(1);
    m_scroll = new ContentScroll(m_content, body());
    m_scroll->setObjectName(QStringLiteral("paymentMethodsList"));
    addState(QStringLiteral("list"), m_scroll);

    auto *places = new ScreenPlaces(this, QStringLiteral("payment methods"),
                                    [](const QString &name) { return name.startsWith(u"paymentMethod"); });
    places->watch(m_scroll->viewport());

    QPointer<PaymentMethodsScreen> self(this);
    connect(m_list, &PaymentMethodList::changed, this, &PaymentMethodsScreen::refresh);
    connect(m_list, &PaymentMethodList::failed, this, [self](const QString &text) {
        if (self)
            showVelkToast(self, text, ToastKind::Error);
    });
    refresh();
}

void PaymentMethodsScreen::refresh()
{
    if (const auto &error = m_list->error()) {
        // The no-access text is final: no retry under it.
        std::function<void()> retry;
        if (m_list->list()->canRetry()) {
            QPointer<PaymentMethodsScreen> self(this);
            retry = [self] {
                if (self)
                    self->m_list->load();
            };
        }
        showPanel(m_error, *error, retry);
        return;
    }
    if (!m_list->hasRows()) {
        showLoading();
        return;
    }
    placeRows();
    showState(m_scroll);
}

void PaymentMethodsScreen::placeRows()
{
    const QList<Json> rows = m_list->rows();
    QList<PaymentMethodRow::Shown> wanted;
    QStringList said;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString id = PaymentMethodList::id(rows[i]);
        const bool editing = m_list->editedId() == id;
        wanted.append({.row = rows[i],
                       .index = int(i),
                       .count = int(rows.size()),
                       .toggling = m_list->isToggling(id),
                       .editing = editing,
                       .renameText = editing ? m_list->renameText() : QString()});
        said.append(PaymentMethodList::label(rows[i]) +
                    (PaymentMethodList::isShown(rows[i]) ? QString() : QStringLiteral(" (hidden)")));
    }
    // A row is made anew only when what it shows changed, so an open rename
    // keeps its cursor while another row's answer arrives.
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (i < m_rows.size() && m_rows[i]->shown() == wanted[i])
            continue;
        QPointer<PaymentMethodsScreen> self(this);
        const QString id = PaymentMethodList::id(wanted[i].row);
        const int index = int(i);
        const auto run = [self](auto action) {
            if (self)
                action(self->m_list);
        };
        auto *row = new PaymentMethodRow(
            wanted[i],
            {.move = [run,
                      index](int step) { run([&](PaymentMethodList *list) { list->move(index, step); }); },
             .openRename = [run, id] { run([&](PaymentMethodList *list) { list->openRename(id); }); },
             .renameEdited =
                 [run](const QString &text) {
                     run([&](PaymentMethodList *list) { list->setRenameText(text); });
                 },
             .saveRename = [run] { run([](PaymentMethodList *list) { list->saveLabel(); }); },
             .closeRename = [run] { run([](PaymentMethodList *list) { list->closeRename(); }); },
             .toggle = [run, id] { run([&](PaymentMethodList *list) { list->toggleActive(id); }); },
             .remove = [run, id] { run([&](PaymentMethodList *list) { list->remove(id); }); }},
            m_content);
        if (i < m_rows.size()) {
            m_column->replaceWidget(m_rows[i], row);
            // Out of the page at once (its own button may be the one still
            // being tapped, so it goes later).
            m_rows[i]->setParent(nullptr);
            m_rows[i]->deleteLater();
            m_rows[i] = row;
        } else {
            // After the explanation and the rows before it, above the stretch.
            m_column->insertWidget(int(i) + 1, row);
            m_rows.append(row);
        }
    }
    while (m_rows.size() > wanted.size()) {
        PaymentMethodRow *gone = m_rows.takeLast();
        m_column->removeWidget(gone);
        gone->setParent(nullptr);
        gone->deleteLater();
    }
    // What the rows say, for support logs and the end-to-end roads.
    if (const QString text = said.join(QStringLiteral(" | ")); text != m_loggedRows) {
        m_loggedRows = text;
        qCInfo(lcScreen).noquote() << "payment method rows:" << text;
    }
}

} // namespace velk::office
