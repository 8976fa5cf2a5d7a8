#include "await.h"
#include "test_main.h"
#include "till_dialog_fixture.h"

#include "core/http/http.h"
#include "kit/till/chip.h"
#include "kit/till/form_field.h"
#include "kit/till/primary_button.h"
#include "platform/clock.h"
#include "standin.h"
#include "till/ui/forms/banquet_panel.h"
#include "till/ui/forms/customer_panel.h"
#include "till/ui/forms/delivery_panel.h"
#include "till/ui/forms/pick_field.h"
#include "till/ui/forms/till_forms.h"

#include <QLabel>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;

using standin::StandIn;

namespace {

// How far a form is filled before the cashier tries to leave it.
enum class Edit { None, Invalid, Valid };

} // namespace

// Needed so that Edit can be a QTest data column and be read back with QFETCH. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

// The till's forms as the cashier meets them: the confirm button following
// the fields, and leaving without saving through the unsaved-changes guard.
class TillFormsDialogTest : public QObject
{
    Q_OBJECT

    StandIn m_service;
    // Given in local time and converted to UTC, so the local calendar day is 31 January in
    // whatever time zone the test runs.
    TestClock m_clock{QDateTime(QDate(2025, 1, 31), QTime(9, 7), Qt::LocalTime).toUTC()};
    std::unique_ptr<DialogStage> m_stage;

    // Valid only between init() and cleanup(); outside them the pointer is null.
    DialogStage &stage() { return *m_stage; }

    // Gives null while the unsaved-changes question is not on screen; leaving() relies on that
    // both to wait for the question and to see it go.
    QAbstractButton *questionButton(const QString &name) const
    {
        return m_stage->find<QAbstractButton>(name);
    }

private slots:
    // The service listens once for the whole class, and init() needs it listening before it asks
    // for the base URL.
    void initTestCase() { QVERIFY(m_service.listen()); }

    // The clock, address and token are set before the stage exists, so whatever a form reads while
    // it is being built already comes from the test's own values.
    void init()
    {
        m_service.reset();
        Clock::setInstance(&m_clock);
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(u"loc-center"_s));
        m_stage = std::make_unique<DialogStage>();
    }

    void cleanup()
    {
        // The stage goes first, so its widgets are destroyed while the test clock is still
        // installed.
        m_stage.reset();
        Clock::setInstance(nullptr);
        velkHttp().identity().setToken(std::nullopt);
    }

    void deliveryButtonFollowsFields()
    {
        auto pending = start(editDelivery(stage().page(), std::nullopt));
        auto *panel = stage().find<DeliveryPanel>();
        QVERIFY(panel);
        QCOMPARE(panel->phoneField()->text(), u"+998"_s);
        QVERIFY(panel->asapChip()->isSelected() && !panel->timeChip()->isSelected());
        QCOMPARE(panel->timeChip()->text(), u"Ко времени…"_s);
        QCOMPARE(panel->confirm()->text(), u"Укажите телефон и адрес"_s);
        QVERIFY(!panel->confirm()->isEnabled());
        // The outer spaces here are dropped from the saved phone, while the inner ones stay, as
        // the comparison after saving shows.
        panel->phoneField()->setText(u" +998 90 123 45 67 "_s);
        panel->addressField()->setText(u" ab "_s);
        // The phone is already acceptable at this point, so it is the two-letter address alone
        // that keeps the button disabled.
        QVERIFY(!panel->confirm()->isEnabled());
        panel->addressField()->setText(u" Навои 5 "_s);
        QCOMPARE(panel->confirm()->text(), u"Сохранить доставку"_s);
        stage().tap(panel->confirm());
        QTRY_VERIFY(pending->done);
        QVERIFY(pending->value);
        QCOMPARE(pending->value->phone, u"+998 90 123 45 67"_s);
        QCOMPARE(pending->value->address, u"Навои 5"_s);
        // A name left blank comes back as an empty string, not a null one; the two differ in
        // QString and isEmpty() alone would accept both.
        QVERIFY(!pending->value->name.isNull() && pending->value->name.isEmpty());
        QVERIFY(!pending->value->at);
    }

    void deliveryShowsItsTime()
    {
        const QDateTime when(QDate(2025, 3, 5), QTime(18, 30));
        auto pending = start(
            editDelivery(stage().page(), DeliveryInfo{u"Анна"_s, u"+998901112233"_s, u"Навои 5"_s, when}));
        auto *panel = stage().find<DeliveryPanel>();
        QCOMPARE(panel->phoneField()->text(), u"+998901112233"_s);
        QCOMPARE(panel->timeChip()->text(), u"05.03.2025 18:30"_s);
        QVERIFY(panel->timeChip()->isSelected() && !panel->asapChip()->isSelected());
        // Going back to the first chip also drops the chosen time: the other chip returns from the
        // date to its prompt.
        stage().tap(panel->asapChip());
        QVERIFY(panel->asapChip()->isSelected());
        QCOMPARE(panel->timeChip()->text(), u"Ко времени…"_s);
    }

    void banquetButtonFollowsFields()
    {
        auto pending = start(editBanquet(stage().page(), u"сум"_s, 12, {}, 500'000));
        auto *panel = stage().find<BanquetPanel>();
        QVERIFY(panel);
        // No tables were passed to the form, so it has no table field, and the saved record has no
        // table either.
        QVERIFY(!panel->tableField());
        QCOMPARE(panel->dateField()->text(), u"Выбрать"_s);
        QCOMPARE(panel->guestsField()->text(), u"12"_s);
        QCOMPARE(panel->prepaidField()->text(), u"Без предоплаты"_s);
        QCOMPARE(panel->confirm()->text(), u"Заполните обязательные поля"_s);
        QVERIFY(!panel->confirm()->isEnabled());
        QVERIFY(!panel->methodChips().first()->isVisible());

        panel->nameField()->setText(u"Ромашка"_s);
        panel->phoneField()->setText(u"+998901234567"_s);
        panel->setStart(QDateTime(QDate(2025, 2, 1), QTime(19, 0)));
        QCOMPARE(panel->dateField()->text(), u"01.02.2025 19:00"_s);
        QVERIFY(panel->confirm()->isEnabled());

        // The form takes whole units while the total is in hundredths: 5'000 units are 500'000,
        // equal to the total and already too high. One unit less, 4'999, is accepted and saved as
        // 499'900.
        panel->setPrepaidUnits(5'000); // the whole total
        QVERIFY(panel->tooHighLine()->isVisible());
        QVERIFY(!panel->confirm()->isEnabled());
        QVERIFY(panel->methodChips().first()->isVisible());
        panel->setPrepaidUnits(4'999);
        QVERIFY(!panel->tooHighLine()->isVisible());
        QCOMPARE(panel->confirm()->text(), u"Сохранить банкет"_s);
        stage().tap(panel->confirm());
        QTRY_VERIFY(pending->done);
        QVERIFY(pending->value);
        QCOMPARE(pending->value->prepaid, qint64(499'900));
        QVERIFY(!pending->value->table);
    }

    // The date field's first proposal is tomorrow at 19:00, past a month's
    // end (the test clock stands on 31 January).
    void banquetProposesTomorrowEvening()
    {
        auto pending = start(editBanquet(stage().page(), u"сум"_s, 12, {}, 500'000));
        stage().tap(stage().find<BanquetPanel>()->dateField());
        QTRY_VERIFY(stage().find<QAbstractButton>(u"day 2025-02-01"_s));
        stage().tap(stage().find<QAbstractButton>(u"day 2025-02-01"_s));
        QTRY_VERIFY(stage().find<QLabel>(u"hour"_s));
        QCOMPARE(stage().find<QLabel>(u"hour"_s)->text(), u"19"_s);
        QCOMPARE(stage().find<QLabel>(u"minute"_s)->text(), u"00"_s);
    }

    // Three forms by four ways of leaving make twelve rows. Only saving gives a value; staying is
    // followed by a second, final exit, so it gives nothing too.
    void leaving_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("gives");
        for (const QString &form : {u"delivery"_s, u"banquet"_s, u"customer"_s}) {
            const QByteArray f = form.toUtf8();
            QTest::newRow(f + " unchanged") << form << Edit::None << QString() << false;
            QTest::newRow(f + " invalid edit, discard")
                << form << Edit::Invalid << u"unsavedLeave"_s << false;
            QTest::newRow(f + " valid edit, stay") << form << Edit::Valid << u"unsavedStay"_s << false;
            QTest::newRow(f + " valid edit, save") << form << Edit::Valid << u"unsavedSave"_s << true;
        }
    }
    void leaving()
    {
        QFETCH(QString, form);
        QFETCH(Edit, edit);
        QFETCH(QString, choice);
        QFETCH(bool, gives);

        // The three forms give different types; the rows only ask whether
        // the form ended and whether it gave something.
        std::function<bool()> done;
        std::function<bool()> gave;
        // Generic because each form's task has its own result type. The two closures copy the
        // pending handle, so it outlives this call and can be asked later.
        auto track = [&](auto task) {
            auto pending = start(std::move(task));
            done = [pending] { return pending->done; };
            gave = [pending] { return pending->value.has_value(); };
        };
        if (form == u"delivery") {
            track(editDelivery(stage().page(), std::nullopt));
            auto *panel = stage().find<DeliveryPanel>();
            // An address alone leaves the form changed but not savable; the valid edit adds the
            // phone.
            if (edit != Edit::None)
                panel->addressField()->setText(u"Навои 5"_s);
            if (edit == Edit::Valid)
                panel->phoneField()->setText(u"+998901234567"_s);
        } else if (form == u"banquet") {
            track(editBanquet(stage().page(), u"сум"_s, 12, {}, 500'000));
            auto *panel = stage().find<BanquetPanel>();
            if (edit != Edit::None)
                panel->nameField()->setText(u"Ромашка"_s);
            if (edit == Edit::Valid) {
                panel->phoneField()->setText(u"+998901234567"_s);
                panel->setStart(QDateTime(QDate(2025, 2, 1), QTime(19, 0)));
            }
        } else {
            track(pickCustomer(stage().page(), ServiceClient(u"loc-center"_s), u"org-demo"_s));
            auto *panel = stage().find<CustomerPanel>();
            // Typing a phone alone is nothing to lose.
            panel->phoneField()->setText(edit == Edit::Valid ? u"+998 90 000 00 00"_s : u"+998 90"_s);
            // The section for adding a customer appears only after the search has answered, so the
            // name is typed after waiting for it.
            if (edit == Edit::Valid) {
                stage().tap(panel->searchButton());
                QTRY_VERIFY(panel->addSection()->isVisible());
            }
            if (edit != Edit::None)
                panel->nameField()->setText(u"Лола"_s);
            if (edit == Edit::Invalid) {
                // Nothing searched: no add section, so the name cannot be
                // typed and leaving asks nothing.
                stage().dismiss(Dismissal::CloseButton);
                QTRY_VERIFY(done());
                QVERIFY(!gave());
                return;
            }
        }

        stage().dismiss(Dismissal::CloseButton);
        if (edit == Edit::None) {
            QTRY_VERIFY(done());
            QVERIFY(!gave());
            return;
        }
        QTRY_VERIFY(questionButton(u"unsavedStay"_s));
        // Saving is offered only when the form could be confirmed; an invalid edit can only be
        // discarded or continued.
        QCOMPARE(bool(questionButton(u"unsavedSave"_s)), edit == Edit::Valid);
        stage().tap(questionButton(choice));
        // Staying must remove the question and leave the form running. The form is then dismissed
        // again, which has to ask again, and is left for good so that the checks below hold for
        // this row as well.
        if (choice == u"unsavedStay") {
            QTRY_VERIFY(!questionButton(u"unsavedStay"_s));
            QVERIFY(!done());
            stage().dismiss(Dismissal::CloseButton);
            QTRY_VERIFY(questionButton(u"unsavedLeave"_s));
            stage().tap(questionButton(u"unsavedLeave"_s));
        }
        QTRY_VERIFY(done());
        QCOMPARE(gave(), gives);
        // Both the question and the form are gone from the navigator, leaving the page they were
        // opened from on top.
        QCOMPARE(stage().navigator()->top(), stage().page());
    }
};

VELK_TEST(TillFormsDialogTest)
#include "till_forms_dialog_test.moc"
