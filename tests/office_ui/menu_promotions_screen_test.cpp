#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"

#include "core/roster_user.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_table_rows.h"
#include "office/editor_list.h"
#include "office/ui/menu_promotions_screen.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kPromotionsLocation = u"loc-center"_s;
const QString kPromotionsPath = u"/api/pos/loc-center/promotions"_s;

} // namespace

// The promotions' list over the stand-in: the pattern's load with its own
// permission and texts.
class MenuPromotionsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    struct Shown : velktest::ShownPage<MenuPromotionsScreen>
    {
        explicit Shown(QStringList permissions)
            : ShownPage(new MenuPromotionsScreen(
                  ServiceClient(kPromotionsLocation),
                  RosterUser{.id = u"u-owner"_s, .role = u"owner"_s, .permissions = std::move(permissions)},
                  u"Акции"_s))
        {}
    };

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kPromotionsLocation);
    }
    void cleanup() { m_location.reset(); }

    void states_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<int>("status"); // 0: the stand-in's own answer
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<int>("requests");
        QTest::newRow("an owner without promotions.manage")
            << QStringList{u"menu.manage"_s} << 0 << u"У вашей роли нет доступа к акциям"_s << false << 0;
        QTest::newRow("a refused list")
            << QStringList{u"promotions.manage"_s} << 403 << u"Нет связи с сервером"_s << true << 1;
        QTest::newRow("loaded") << QStringList{u"promotions.manage"_s} << 0 << QString() << false << 1;
    }

    // The no-access text sends nothing; the list reads every failure as a
    // lost connection, even a refusal with a text of its own.
    void states()
    {
        QFETCH(QStringList, permissions);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(bool, retry);
        QFETCH(int, requests);
        if (status)
            m_service.script("GET", kPromotionsPath, {.status = status, .body = R"({"error":"Закрыто"})"});
        Shown shown(permissions);
        QTRY_VERIFY(shown.page->showing() != u"loading"_s && !shown.page->list()->isBusy());
        QCOMPARE(m_service.count("GET", kPromotionsPath), requests);
        if (error.isEmpty()) {
            QCOMPARE(shown.page->showing(), u"list"_s);
            QCOMPARE(shown.page->rows()->rowCount(), int(shown.page->promotions().size()));
            QVERIFY(shown.page->rows()->rowCount() > 0);
            return;
        }
        QCOMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->loadError()->message(), error);
        QCOMPARE(bool(shown.page->loadError()->retryButton()), retry);
    }
};

VELK_TEST(MenuPromotionsScreenTest)
#include "menu_promotions_screen_test.moc"
