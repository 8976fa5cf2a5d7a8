#include "await.h"
#include "installed_stores.h"
#include "printed_texts.h"
#include "printer_sink.h"
#include "test_main.h"
#include "ui/page_window.h"
#include "ui/shown_toast.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_load_error.h"
#include "kit/till/keypad.h"
#include "kit/till/number_pad_panel.h"
#include "kit/till/primary_button.h"
#include "kitchen/kitchen_plan.h"
#include "kitchen/kitchen_plan_format.h"
#include "kitchen/kitchen_plan_load.h"
#include "kitchen/ui/kitchen_plan_dish_row.h"
#include "kitchen/ui/kitchen_plan_screen.h"
#include "printing/printer_settings.h"
#include "standin.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::kitchen;
using namespace Qt::StringLiterals;

namespace kitchen_plan_screen_test {

// One route serves all three requests of the page: GET loads the plan, POST saves portions and
// DELETE resets them.
const QString kPlanRoute = u"/api/pos/loc-center/kitchen-plan"_s;

RosterUser planViewer(const QString &id, const QString &role, QStringList permissions)
{
    return {.id = id, .name = u"Азиза"_s, .role = role, .permissions = std::move(permissions)};
}

RosterUser planOwner()
{
    // The list of permissions is empty on purpose: an owner gets in by role alone.
    return planViewer(u"u-owner"_s, u"owner"_s, {});
}

Json basePlan()
{
    // The numbers are picked for the tests. There are three basis days for four weeks, which
    // brings up the warning about little history. "Плов" has an override of 30 over the forecast's
    // 24, "Лагман" has neither an override nor a category, and "Бар" has no rows.
    return Json::parse(R"({
      "date": "2026-03-11", "today": "2026-03-10", "weeks": 4,
      "basis": ["2026-02-18", "2026-02-25", "2026-03-04"], "firstSaleDay": "2025-12-01", "byStation": true,
      "groups": [
        {"label": "Горячий цех", "rows": [
          {"productId": "p-plov", "name": "Плов", "category": "Кухня", "expected": 23.46, "auto": 24, "override": 30},
          {"productId": "p-lagman", "name": "Лагман", "expected": 12, "auto": 12}]},
        {"label": "Бар", "rows": []}
      ],
      "preps": [{"name": "Зирвак", "unit": "кг", "need": 3.6, "stock": 1.5, "toMake": 2.1}]
    })");
}

void tapOn(QWidget *widget)
{
    QVERIFY(widget);
    // Freshly built widgets may not be shown yet, and a click on a hidden one would prove nothing.
    QTRY_VERIFY(widget->isVisible());
    const QPoint middle = widget->rect().center();
    QWidget *target = widget;
    // QTest sends the click straight to the widget it is given, without looking for what lies on
    // top. Going down to the innermost child at that point gives the event to the widget a real
    // tap would hit, with the position mapped into its coordinates.
    while (QWidget *child = target->childAt(target->mapFrom(widget, middle)))
        target = child;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, middle));
}

// The screen over a first page in a window with a toast host.
struct ShownPlan : velktest::PageWindow
{
    QPointer<KitchenPlanScreen> screen;

    // The defaults suit most tests: an owner, who may see the plan, and a window wide enough for
    // the desktop layout.
    explicit ShownPlan(RosterUser user = planOwner(), QSize size = QSize(1280, 800))
        : PageWindow(size)
    {
        screen = new KitchenPlanScreen(ServiceClient(u"loc-center"_s), std::move(user));
        show(screen);
    }
    void waitPlan() const
    {
        // Both conditions are awaited, so a test goes on with a plan on the page and no load under
        // way.
        QTRY_COMPARE(screen->showing(), u"plan"_s);
        QTRY_VERIFY(!screen->load()->isLoading());
    }
    QString toast() const { return velktest::shownToastText(navigator); }
    template <typename T> T *named(const char *name) const
    {
        // Returns null when there is no such widget. Several tests rely on that to show that a
        // part of the page was not built.
        return screen->findChild<T *>(QString::fromLatin1(name));
    }
    KitchenPlanDishRow *row(const QString &name) const
    {
        for (KitchenPlanDishRow *row : screen->dishRows()) {
            if (row->name() == name)
                return row;
        }
        // No dish of that name is on the page. Callers use the result at once, so the name has to
        // be one from the served plan.
        return nullptr;
    }
    void keyIn(const QString &digits)
    {
        NumberPadPanel *panel = nullptr;
        // The assignment sits inside the retried condition, so the search is repeated until the
        // pad has opened.
        QTRY_VERIFY((panel = window.findChild<NumberPadPanel *>()));
        // Keys are found by their text and tapped one by one, so "30" is two taps, first 3 and
        // then 0.
        for (const QChar key : digits)
            tapOn(panel->keypad()->key(QString(key)));
        tapOn(panel->confirm());
        // Waits for the pad to be gone, so that the next call cannot pick up the old one while it
        // is closing.
        QTRY_VERIFY(!window.findChild<NumberPadPanel *>());
    }
};

} // namespace kitchen_plan_screen_test

using namespace kitchen_plan_screen_test;

// The kitchen plan page against the stand-in over loopback.
class KitchenPlanScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Held by pointer so that init() can build fresh stores for each test and cleanup() can drop
    // them.
    std::unique_ptr<InstalledStores> m_stores;
    standin::PrinterSink m_sink;

    // Scripts the plan as the answer to GET. days() passes 1 for `times`, so that each scripted
    // day answers one request and the next request gets the next script.
    void serve(const Json &plan, int times = -1)
    {
        m_service.script("GET", kPlanRoute, {.body = QByteArray::fromStdString(plan.dump()), .times = times});
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_sink.clear();
        m_stores = std::make_unique<InstalledStores>();
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(u"loc-center"_s));
    }
    void cleanup() { m_stores.reset(); }

    // Without history only the header and the card say so; a plan with rows
    // still prints.
    void noHistory_data()
    {
        QTest::addColumn<bool>("firstSale");
        QTest::newRow("no basis days") << true;
        QTest::newRow("no first sale") << false;
    }
    void noHistory()
    {
        QFETCH(bool, firstSale);
        // Each row takes away one sign of history and leaves the other in place, so either one
        // missing is enough for the no-history card.
        Json plan = basePlan();
        if (firstSale)
            plan["basis"] = Json::array();
        else
            plan.erase("firstSaleDay");
        serve(plan);
        ShownPlan shown;
        shown.waitPlan();
        // The title follows the plan's `date`, 11 March 2026, which is a Wednesday.
        QCOMPARE(shown.named<QLabel>("kitchenPlanTitle")->text(), u"План на Ср 11.03.2026"_s);
        QVERIFY(shown.named<QWidget>("kitchenPlanNoHistory"));
        // The plan still has its dishes, but the card takes their place. The warning about few
        // weeks is left out too, although there are fewer basis days than weeks.
        QVERIFY(!shown.named<QWidget>("kitchenPlanDishes"));
        QVERIFY(!shown.named<QWidget>("kitchenPlanFewWeeks"));
        QVERIFY(shown.screen->dishRows().isEmpty());
        QVERIFY(shown.screen->printButton()->isVisible());
    }

    // The grey line names the weeks and the days; fewer days than weeks
    // warn in yellow.
    void header()
    {
        serve(basePlan());
        ShownPlan shown;
        shown.waitPlan();
        // The 4 is the plan's `weeks`, and the three dates at the end are its `basis` days,
        // written as day and month.
        QCOMPARE(
            shown.named<QLabel>("kitchenPlanNote")->text(),
            u"По среднему за 4 последних таких же дня недели (оплаченные заказы без отмен). Порции округлены "
            "вверх. Товары без приготовления в план не входят. По данным за: 18.02, 25.02, 04.03."_s);
        // Shown because there are 3 basis days and 4 weeks.
        QWidget *warning = shown.named<QWidget>("kitchenPlanFewWeeks");
        QVERIFY(warning && warning->isVisible());
        QCOMPARE(warning->findChild<QLabel *>()->text(),
                 u"Мало истории: часть дней посчитана меньше чем по 4 неделям, цифры ориентировочные."_s);
        // The group without dishes is not shown; the dishes' texts are.
        QCOMPARE(shown.screen->dishRows().size(), 2);
        QCOMPARE(shown.screen->findChildren<QLabel *>(u"kitchenPlanGroup"_s).size(), 1);
        // The served row has no category, so the column shows a placeholder text instead of
        // staying blank.
        QCOMPARE(shown.row(u"Лагман"_s)->findChild<QLabel *>(u"kitchenPlanDishCategory"_s)->text(),
                 u"Без категории"_s);
        // The expected 23.46 is rounded to one decimal for display. The whole portions are rounded
        // up separately, which is where the plan's 24 comes from.
        QCOMPARE(shown.row(u"Плов"_s)->findChild<QLabel *>(u"kitchenPlanDishExpected"_s)->text(), u"23.5"_s);
    }

    void noDishes()
    {
        Json plan = basePlan();
        // The group is there but has no rows, which has to count as a plan without dishes just
        // like having no groups.
        plan["groups"] = Json::array({Json{{"label", "Бар"}, {"rows", Json::array()}}});
        plan["preps"] = Json::array();
        serve(plan);
        ShownPlan shown;
        shown.waitPlan();
        QVERIFY(!shown.screen->printButton()->isVisible());
        QVERIFY(shown.screen->dishRows().isEmpty());
        // The two notices are looked for among all the label texts of the page, so the check does
        // not depend on where they stand.
        QStringList texts;
        for (QLabel *label : shown.screen->findChildren<QLabel *>())
            texts.append(label->text());
        QVERIFY(texts.contains(u"На этот день блюд не ожидается."_s));
        QVERIFY(texts.contains(u"Полуфабрикаты в рецептах этих блюд не используются."_s));
    }

    // A manual value shows in blue with its mark and the reset; after the
    // reset the forecast's value in the normal colour.
    void manualAndReset()
    {
        serve(basePlan());
        ShownPlan shown;
        shown.waitPlan();
        KitchenPlanDishRow *plov = shown.row(u"Плов"_s);
        // The override of 30 wins over the forecast's 24.
        QCOMPARE(plov->portionsText(), u"30"_s);
        QVERIFY(plov->isManual());
        QVERIFY(plov->manualMark()->isVisible());
        QVERIFY(plov->resetButton()->isVisible());
        QCOMPARE(plov->portionsLabel()->palette().color(QPalette::WindowText), QColor(0x0A, 0x84, 0xFF));
        QVERIFY(!shown.row(u"Лагман"_s)->resetButton()->isVisible());

        tapOn(plov->resetButton());
        // The row changes in place once the answer is in, so the same pointer is still good to
        // read afterwards.
        QTRY_VERIFY(!plov->isManual());
        // Back to the `auto` value of the loaded plan.
        QCOMPARE(plov->portionsText(), u"24"_s);
        QVERIFY(!plov->resetButton()->isVisible());
        QVERIFY(plov->portionsLabel()->palette().color(QPalette::WindowText) != QColor(0x0A, 0x84, 0xFF));
        QCOMPARE(m_service.count("DELETE", kPlanRoute), 1);
        // A reset that works is silent, unlike a save, which is confirmed by a toast.
        QVERIFY(shown.toast().isEmpty());
    }

    // The keypad opens on the value shown under the dish's name; the value
    // saved shows without a reload; a refusal leaves it.
    void editPortions()
    {
        serve(basePlan());
        ShownPlan shown;
        shown.waitPlan();
        // Remembered before the edit, so the check after the save shows that the new value got on
        // the page without another GET.
        const int loads = m_service.count("GET", kPlanRoute);
        KitchenPlanDishRow *lagman = shown.row(u"Лагман"_s);
        tapOn(lagman);
        NumberPadPanel *panel = nullptr;
        QTRY_VERIFY((panel = shown.window.findChild<NumberPadPanel *>()));
        // "Лагман" has no override, so the pad opens on the forecast's 12.
        QCOMPARE(panel->display()->text(), u"12"_s);
        // Typing replaces the value the pad opened on: the result is 30 and not 1230.
        shown.keyIn(u"30"_s);
        QTRY_COMPARE(shown.toast(), u"Порции сохранены"_s);
        QCOMPARE(lagman->portionsText(), u"30"_s);
        QVERIFY(lagman->isManual());
        QCOMPARE(m_service.count("GET", kPlanRoute), loads);

        // Scripted after the first save, so that one succeeds and the next is refused. The toast
        // then shows the message from the answer's body.
        m_service.script("POST", kPlanRoute, {.status = 422, .body = R"({"message":"День закрыт"})"});
        tapOn(lagman);
        shown.keyIn(u"5"_s);
        QTRY_COMPARE(shown.toast(), u"День закрыт"_s);
        // The refused 5 leaves no trace, and the row keeps the last value that was saved.
        QCOMPARE(lagman->portionsText(), u"30"_s);
    }

    // A row with its request out is faded and takes no tap.
    void busyRow()
    {
        serve(basePlan());
        ShownPlan shown;
        shown.waitPlan();
        // The answer is held back, which keeps the row in its busy state for as long as the checks
        // need.
        m_service.script("DELETE", kPlanRoute, {.times = 1, .applyFirst = true, .held = true});
        KitchenPlanDishRow *plov = shown.row(u"Плов"_s);
        tapOn(plov->resetButton());
        QTRY_VERIFY(plov->isBusy());
        // The fade is a graphics effect on the row, so its presence stands for the faded look, and
        // it has to be removed again afterwards.
        QVERIFY(plov->graphicsEffect());
        QVERIFY(!plov->resetButton()->isEnabled());
        tapOn(plov);
        // Lets pending events run first. Without this, a pad that was about to open could be
        // missed.
        QTest::qWait(0);
        QVERIFY(!shown.window.findChild<NumberPadPanel *>());
        // Released only once the service holds it: a release before the
        // request arrives would leave it held until the client gives up.
        QTRY_COMPARE(m_service.count("DELETE", kPlanRoute), 1);
        // Exactly one answer was held, so the two taps led to a single request.
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(!plov->isBusy());
        QVERIFY(!plov->graphicsEffect());
    }

    // The permission is the office's: an owner passes without it in the
    // list; a cook gets the page without a retry and nothing is asked.
    void access()
    {
        {
            // The extra scope closes the owner's window before the log is cleared, so that none of
            // its requests can be counted against the cook below.
            serve(basePlan());
            // The list holds a permission that is not enough by itself, as the cook with the same
            // list shows. The role makes the difference.
            ShownPlan owner(planViewer(u"u-owner"_s, u"owner"_s, {u"menu.manage"_s}));
            owner.waitPlan();
            QCOMPARE(owner.screen->dishRows().size(), 2);
        }
        m_service.clearLog();
        ShownPlan cook(planViewer(u"u-cook"_s, u"cook"_s, {u"menu.manage"_s}));
        QTRY_COMPARE(cook.screen->showing(), u"error"_s);
        QCOMPARE(cook.screen->loadError()->message(), u"У вашей роли нет доступа к отчётам"_s);
        // A retry could not change the user's role, so there is no button at all, rather than a
        // disabled one.
        QVERIFY(!cook.screen->loadError()->retryButton());
        QVERIFY(!cook.screen->printButton()->isVisible());
        // The day can still be switched without access. The date moves on, but the error stays and
        // no request goes out, which the empty log proves at the end.
        tapOn(cook.screen->chips().at(3));
        QTRY_COMPARE(cook.screen->load()->date(), cook.screen->load()->chipDays().at(3));
        QCOMPARE(cook.screen->showing(), u"error"_s);
        QCOMPARE(m_service.log().size(), 0);
    }

    // A failed load covers the plan with the error and a retry; the chips stay.
    void loadError()
    {
        m_service.script("GET", kPlanRoute, {.status = 503, .times = 1});
        ShownPlan shown;
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"Нет связи с сервером: план строится онлайн"_s);
        QVERIFY(shown.screen->chips().at(0)->isEnabled());
        tapOn(shown.screen->loadError()->retryButton());
        shown.waitPlan();
    }

    void widthClasses_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("widthClass");
        QTest::addColumn<bool>("categoryColumn");
        // The widths come in pairs around each limit: 600 is the first tablet width and 1100 the
        // first desktop one.
        QTest::newRow("599") << 599 << u"phone"_s << false;
        QTest::newRow("600") << 600 << u"tablet"_s << true;
        QTest::newRow("1099") << 1099 << u"tablet"_s << true;
        QTest::newRow("1100") << 1100 << u"desktop"_s << true;
    }
    void widthClasses()
    {
        QFETCH(int, width);
        QFETCH(QString, widthClass);
        QFETCH(bool, categoryColumn);
        serve(basePlan());
        ShownPlan shown(planOwner(), QSize(width, 800));
        shown.waitPlan();
        QCOMPARE(shown.screen->widthClass(), widthClass);
        KitchenPlanDishRow *plov = shown.row(u"Плов"_s);
        // The widgets are built or left out by width and not just hidden, so the pointers
        // themselves are tested.
        QCOMPARE(bool(plov->findChild<QLabel *>(u"kitchenPlanDishCategory"_s)), categoryColumn);
        QCOMPARE(bool(plov->findChild<QLabel *>(u"kitchenPlanDishSub"_s)), !categoryColumn);
        // "Плов" has a manual value in this plan, so the missing mark on a phone is due to the
        // width.
        QCOMPARE(bool(plov->manualMark()), categoryColumn);
        // On a phone the category and the expected number share one line under the name, in place
        // of the separate columns.
        if (!categoryColumn)
            QCOMPARE(plov->findChild<QLabel *>(u"kitchenPlanDishSub"_s)->text(),
                     u"Кухня · Ожидается: 23.5"_s);
    }

    // The chips: tomorrow selected until the first answer, a day tapped
    // loads it, and a slow earlier day answering last is dropped.
    void days()
    {
        m_service.script("GET", kPlanRoute,
                         {.body = QByteArray::fromStdString(basePlan().dump()), .times = 1, .held = true});
        ShownPlan shown;
        QTRY_COMPARE(m_service.count("GET", kPlanRoute), 1);
        QCOMPARE(shown.screen->showing(), u"loading"_s);
        // Index 1 is tomorrow. It is selected before any answer has come, so the choice cannot
        // depend on the plan.
        QVERIFY(shown.screen->chips().at(1)->isSelected());
        QCOMPARE(shown.screen->chips().at(7)->text(), u"Другая дата…"_s);
        m_service.releaseHeld();
        shown.waitPlan();
        QCOMPARE(shown.screen->chips().at(0)->text(), u"Сегодня"_s);
        // Chips count from the plan's `today`, 10 March: index 0 is the 10th and index 2 is
        // Thursday the 12th.
        QCOMPARE(shown.screen->chips().at(2)->text(), u"Чт 12.03"_s);

        Json tuesday = basePlan();
        // 12 March, the day of the chip at index 2. Its answer is held back to make it the slow
        // one.
        tuesday["date"] = "2026-03-12";
        m_service.script("GET", kPlanRoute,
                         {.body = QByteArray::fromStdString(tuesday.dump()), .times = 1, .held = true});
        tapOn(shown.screen->chips().at(2));
        QTRY_COMPARE(m_service.count("GET", kPlanRoute), 2);
        QVERIFY(shown.screen->refreshButton() && !shown.screen->refreshButton()->isEnabled());
        Json wednesday = basePlan();
        wednesday["date"] = "2026-03-13";
        // 13 March is answered at once, while the request for the 12th is still waiting.
        serve(wednesday, 1);
        tapOn(shown.screen->chips().at(3));
        QTRY_COMPARE(shown.named<QLabel>("kitchenPlanTitle")->text(), u"План на Пт 13.03.2026"_s);
        // Now the older answer arrives, after the newer one is already on the page.
        m_service.releaseHeld();
        QTRY_VERIFY(!shown.screen->load()->isLoading());
        // Gives the late answer a turn of the event loop. Without it, the title could be read
        // before a wrong overwrite had happened.
        QTest::qWait(0);
        QCOMPARE(shown.named<QLabel>("kitchenPlanTitle")->text(), u"План на Пт 13.03.2026"_s);
        QVERIFY(shown.screen->chips().at(3)->isSelected());

        // A day beyond the seven: the eighth chip holds it, selected.
        Json later = basePlan();
        // The seven day chips run from 10 to 16 March, so 14 April has no chip of its own and
        // takes over the one for another date.
        later["date"] = "2026-04-14";
        serve(later, 1);
        // Runs the event loop until the coroutine has finished, so the chips can be read right
        // after it without retrying.
        QCoro::waitFor(shown.screen->selectDate(u"2026-04-14"_s));
        QCOMPARE(shown.screen->chips().at(7)->text(), u"Вт 14.04.2026"_s);
        QVERIFY(shown.screen->chips().at(7)->isSelected());
        for (int i = 0; i < 7; ++i)
            QVERIFY(!shown.screen->chips().at(i)->isSelected());
    }

    // "Печать" puts the plan on the printer's paper; without a printer the
    // printer's own text.
    void print()
    {
        serve(basePlan());
        ShownPlan shown;
        shown.waitPlan();
        // No printer has been set up in this test so far, so the tap ends in a message and the
        // sink gets no job.
        tapOn(shown.screen->printButton());
        QTRY_COMPARE(shown.toast(),
                     u"Принтер не настроен: Кабинет → Сервисы → Принтер чеков (на кассе: Инструменты)"_s);

        printing::PrinterSettings settings;
        // Network printing has to be chosen, or the job would not go to the host and port below,
        // where the sink listens.
        settings.useWindows = false;
        settings.host = u"127.0.0.1"_s;
        settings.port = m_sink.port();
        // The same width of 32 is given to the expected slip below. The two must match, or the
        // lines would be laid out differently.
        settings.width = 32;
        // The page uses the stored settings and not this object, so the second tap depends on the
        // save.
        settings.save();
        tapOn(shown.screen->printButton());
        QTRY_COMPARE(shown.toast(), u"План отправлен на принтер"_s);
        QTRY_COMPARE(m_sink.jobs().size(), 1);
        const KitchenPlan plan = *shown.screen->load()->plan();
        // The expected paper is built by the same kitchenPlanSlip from the page's own plan and
        // manual values. This checks that the slip reaches the printer whole, not how it is laid
        // out.
        QCOMPARE(m_sink.paper().texts(),
                 printedTexts(kitchenPlanSlip(plan, shown.screen->load()->manual(), u"2026-03-11"_s, 32)));
    }
};

VELK_TEST(KitchenPlanScreenTest)
#include "kitchen_plan_screen_test.moc"
