#include "office/ui/menu_promotions_screen.h"

#include "core/office_widget_rules.h"
#include "core/service/menu_setup_requests.h"
#include "i18n/promotions_l.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_table_rows.h"
#include "kit/theme.h"
#include "office/active_switch.h"
#include "office/editor_list.h"
#include "office/stock_captions.h"

namespace velk::office {

namespace {

QString kindLabel(const Json &row)
{
    const PromotionsL &t = promotionsL();
    const QString kind = memberText(row, "kind");
    if (kind == u"gift")
        return t.gift;
    if (kind == u"combo")
        return t.combo;
    if (kind == u"suggestion")
        return t.suggestion;
    return kind;
}

} // namespace

MenuPromotionsScreen::MenuPromotionsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : OfficeRecordsPage({.title = title,
                         .name = QStringLiteral("promotions"),
                         .emptyText = promotionsL().empty,
                         .addText = promotionsL().add,
                         .userId = user.id,
                         .load = [this] { m_list->load(); }},
                        parent)
{
    setObjectName(QStringLiteral("promotionsScreen"));
    const QString userId = user.id;
    m_list = new EditorList({.user = std::move(user),
                             .permission = QString::fromLatin1(kPermission),
                             .noAccess = promotionsL().noAccess,
                             .noConnection = promotionsL().noConnection,
                             .load = [api = std::move(api), userId]() -> QCoro::Task<Json> {
                                 co_return co_await MenuSetupRequests(api).promotions().list(userId);
                             }},
                            this);
    connect(m_list, &EditorList::changed, this, &MenuPromotionsScreen::refresh);
    refresh();
}

QList<Json> MenuPromotionsScreen::promotions() const
{
    QList<Json> out;
    if (const auto &answer = m_list->answer(); answer && answer->is_array()) {
        for (const Json &row : *answer) {
            if (row.is_object())
                out.append(row);
        }
    }
    return out;
}

void MenuPromotionsScreen::refresh()
{
    const auto &answer = m_list->answer();
    showRecords({.error = m_list->error(),
                 .retry = m_list->canRetry(),
                 .empty = answer ? std::optional<bool>(promotions().isEmpty()) : std::nullopt,
                 .busy = m_list->isBusy()});
    // The promotion form comes with the page's editing; until then the list
    // is read only.
    addButton()->setVisible(false);
}

void MenuPromotionsScreen::fillRows()
{
    QList<OfficeTableRow> shown;
    QList<int> kept;
    const QList<Json> rows = promotions();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Json &row = rows[i];
        const QString name = memberText(row, "name");
        OfficeTableRowOptions options;
        if (!startsActive(row))
            options.colors = {{0, palette::officeSecondary}, {1, palette::officeSecondary}};
        shown.append(officeTableRow(
            {{name, 3, Qt::AlignLeading}, {kindLabel(row), 1, Qt::AlignTrailing | Qt::AlignVCenter}},
            options));
        if (officeSearchMatch(query(), {name}))
            kept.append(int(i));
    }
    this->rows()->setRows(shown);
    if (kept.size() != shown.size())
        this->rows()->setFilter([kept](int row) { return kept.contains(row); });
    listBody()->setNoMatches(kept.isEmpty());
}

} // namespace velk::office
