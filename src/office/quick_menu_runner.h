#pragma once

#include "office/whole_list_runner.h"
#include "platform/namespaces.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::core {
struct Menu;
}

namespace velk::office {

// The till's quick menus as the back office edits them, without widgets.
//
// A quick menu's products change one tap at a time: each tap shows at once
// and is sent as the quick menu's whole new list. The taps on one quick menu
// go to the service one after another, in tap order, each list computed when
// it is sent from the list the answer before it left: two requests in flight
// could be applied out of order and drop a product, and an early answer
// landing late would put a removed product back on screen. A refused tap
// drops out, and the quick menu shows its list as the service holds it with
// the taps still waiting applied.
class QuickMenuRunner : public WholeListRunner
{
    Q_OBJECT
public:
    explicit QuickMenuRunner(Setup setup, QObject *parent = nullptr);

    // The till's quick menus as rows (`id`, the Russian name else the first,
    // `productIds`), shown until the service answers.
    void seed(const core::Menu &menu);

    // The name given in the add or rename dialog: trimmed, nothing sent when
    // empty; a new quick menu without `id`, a new name for `id` with one (the
    // same name is sent again).
    QCoro::Task<> saveName(std::optional<QString> id, QString name);
    // Adds the product to the quick menu `id`, or takes it out when it holds
    // it (the others keep their order).
    QCoro::Task<> toggleProduct(QString id, QString productId);
    // One place up (-1) or down (+1); the new order shows at once and stays
    // when the service does not take it.
    QCoro::Task<> move(qsizetype index, int delta);
    QCoro::Task<> remove(QString id);

    // Taps of the quick menu `id` not answered yet (the one in flight
    // included).
    qsizetype waitingTaps(const QString &id) const { return m_taps.value(id).size(); }

    static QStringList productIds(const Json &row);

protected:
    Action listAction() const override;
    QList<Json> rowsOf(const Json &answer) override;

private:
    struct Tap
    {
        QString productId;
        bool add = true;
    };
    static QStringList applied(QStringList list, const QList<Tap> &taps);
    static Json membership(const QString &id, const QStringList &productIds);
    static Json orderChange(const QList<Json> &rows);
    // Notes the tap and shows it; true when no sender runs for `id` yet.
    bool tap(const QString &id, const QString &productId);
    // The quick menu `id` shown as the service left it, with its waiting taps.
    void showTaps(const QString &id);
    QCoro::Task<> sendTaps(QString id);

    // Each quick menu's products as the last answer taken (or the seed) has them.
    QHash<QString, QStringList> m_answered;
    QHash<QString, QList<Tap>> m_taps;
    QSet<QString> m_sending;
};

} // namespace velk::office
