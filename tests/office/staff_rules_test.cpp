/*
 * Checks the plain rules behind the staff list, the staff card and the position form by giving
 * them small JSON records and comparing texts and request bodies. Bodies go through one dump
 * helper, so key order and the way a number is written count too. The card and the form are edited
 * through their setters and toggles, and snapshots taken before and after tell whether they count
 * as changed. Expected labels are Russian, so the language is set once before the tests run.
 */
#include "test_main.h"

#include "core/json.h"
#include "i18n/current_language.h"
#include "i18n/positions_l.h"
#include "i18n/staff_l.h"
#include "office/position_captions.h"
#include "office/position_form.h"
#include "office/staff_card.h"
#include "office/staff_rows.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// JSON as text, to compare with its key order.
QString rulesJson(const Json &value)
{
    return QString::fromStdString(value.dump());
}

// The three base roles matter to the password rule: in the tests below admin and owner ask for one
// and cashier does not. "pos-gone", used in several rows, is left out on purpose to stand for a
// position that no longer exists.
const char *const kStaffRoster = R"({
  "positions": [{"id": "pos-cashier", "name": "Кассир смены", "baseRole": "cashier"},
                {"id": "pos-admin", "name": "Управляющий", "baseRole": "admin"},
                {"id": "pos-owner", "name": "Хозяйка", "baseRole": "owner"}],
  "locations": [{"id": "loc-a", "name": "А"}, {"id": "loc-b", "name": "Б"}]
})";

// Parses the roster anew on each call, so no test sees another's changes. The one staff record is
// always at index 0, where the callers read it.
Json rosterWith(const char *staff)
{
    Json roster = json::parse(kStaffRoster);
    roster["staff"] = Json::array({json::parse(staff)});
    return roster;
}

} // namespace

// The rules of the staff list, the staff card and the positions, without widgets.
class StaffRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { i18n::CurrentLanguage::instance().setCode(u"ru"_s); }

    void staffRowLine_data()
    {
        QTest::addColumn<QByteArray>("staff");
        QTest::addColumn<QString>("line");
        // The position's name wins over the role's label when the position is found. The rate is
        // grouped by thousands, and the percent keeps its fraction.
        QTest::newRow("every part")
            << R"({"positionId":"pos-cashier","role":"cashier","phone":"+998901234567","salesPercent":12.5,"hourlyRate":50000})"_ba
            << u"Кассир смены · +998901234567 · 12.5% с продаж · 50 000/ч"_s;
        // An empty phone and zero numbers drop out together with their separators, so the label
        // stands alone.
        QTest::newRow("unknown position: the role's label")
            << R"({"positionId":"pos-gone","role":"waiter","phone":"","salesPercent":0,"hourlyRate":0})"_ba
            << u"Официант"_s;
        // A negative percent is dropped like a zero or an absent one, and a null phone like an
        // empty one.
        QTest::newRow("a role outside the six as it is")
            << R"({"positionId":null,"role":"sommelier","phone":null,"salesPercent":-3})"_ba
            << u"sommelier"_s;
        QTest::newRow("hourly rate with a fraction")
            << R"({"role":"cook","hourlyRate":30000.5})"_ba << u"Повар · 30 000.5/ч"_s;
    }
    void staffRowLine()
    {
        QFETCH(QByteArray, staff);
        QFETCH(QString, line);
        const Json roster = rosterWith(staff.constData());
        // The namespace is needed: this method has the same name as the function under test and
        // would hide it.
        QCOMPARE(office::staffRowLine(roster, roster["staff"][0], i18n::staffL()), line);
    }

    // The position's name and the phone are searched, the role's label never.
    void staffSearch_data()
    {
        QTest::addColumn<QByteArray>("staff");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        const QByteArray byRole =
            R"({"name":"Бобур","positionId":"pos-gone","role":"cashier","phone":"+998 90 555"})";
        const QByteArray byPosition = R"({"name":"Лола","positionId":"pos-cashier","role":"barista"})";
        // The row line of this record would show the role's label, since its position is unknown,
        // yet searching for that label finds nothing.
        QTest::newRow("role label not searched") << byRole << u"Кассир"_s << false;
        // The query is trimmed and compared without regard to case, so "  кассир " finds "Кассир
        // смены".
        QTest::newRow("position name") << byPosition << u"  кассир "_s << true;
        // The space inside the query is kept and has to be in the stored phone as well: "90 55" is
        // a part of "+998 90 555".
        QTest::newRow("part of the phone") << byRole << u"90 55"_s << true;
        QTest::newRow("name") << byPosition << u"ЛОЛ"_s << true;
        QTest::newRow("blank finds all") << byRole << u"  "_s << true;
    }
    void staffSearch()
    {
        QFETCH(QByteArray, staff);
        QFETCH(QString, query);
        QFETCH(bool, found);
        const Json roster = rosterWith(staff.constData());
        QCOMPARE(staffMatches(query, roster, roster["staff"][0]), found);
    }

    // What the card opens with: the commission as received, the hourly rate
    // grouped and 0 as nothing.
    void cardOpensWith_data()
    {
        QTest::addColumn<QByteArray>("staff");
        QTest::addColumn<QString>("commission");
        QTest::addColumn<QString>("hourly");
        QTest::newRow("whole numbers")
            << R"({"salesPercent":10,"hourlyRate":50000})"_ba << u"10"_s << u"50 000"_s;
        QTest::newRow("fractions") << R"({"salesPercent":12.5,"hourlyRate":1250.5})"_ba << u"12.5"_s
                                   << u"1 250.5"_s;
        // The commission keeps the form of the received number, so 10.0 opens as "10.0" and not
        // "10". An hourly rate of 0 opens as an empty field.
        QTest::newRow("written with a point")
            << R"({"salesPercent":10.0,"hourlyRate":0})"_ba << u"10.0"_s << QString();
        QTest::newRow("nulls") << R"({"salesPercent":null,"hourlyRate":null})"_ba << QString() << QString();
    }
    void cardOpensWith()
    {
        QFETCH(QByteArray, staff);
        QFETCH(QString, commission);
        QFETCH(QString, hourly);
        // Positions and locations are empty because neither of the two number fields depends on
        // them.
        const StaffCard card(json::parse(staff), Json::array(), Json::array());
        QCOMPARE(card.commission, commission);
        QCOMPARE(card.hourlyRate, hourly);
    }

    void typedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("commission");
        QTest::addColumn<QByteArray>("hourly");
        // The two fields read a comma differently: the commission refuses it and gives null, the
        // hourly rate takes it as the point.
        QTest::newRow("comma") << u"7,5"_s << "null"_ba
                               << "7.5"_ba;
        // The hourly rate also drops the grouping space, so the text the card itself opens with,
        // such as "50 000", can be read back.
        QTest::newRow("grouped with a comma") << u"1 250,5"_s << "null"_ba
                                              << "1250.5"_ba;
        QTest::newRow("point") << u" 7.5 "_s << "7.5"_ba
                               << "7.5"_ba;
        // A whole result is written as an integer: a floating -100 would dump as "-100.0" and fail
        // the comparison.
        QTest::newRow("exponent and sign") << u"-1e2"_s << "-100"_ba
                                           << "-100"_ba;
        QTest::newRow("empty") << QString() << "null"_ba
                               << "null"_ba;
        QTest::newRow("words") << u"пять"_s << "null"_ba
                               << "null"_ba;
    }
    void typedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, commission);
        QFETCH(QByteArray, hourly);
        // The expected text is parsed and dumped as well, so both sides are written by the same
        // rules.
        QCOMPARE(rulesJson(StaffCard::commissionValue(typed)), rulesJson(json::parse(commission)));
        QCOMPARE(rulesJson(StaffCard::hourlyRateValue(typed)), rulesJson(json::parse(hourly)));
    }

    void pinRule_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("valid");
        QTest::newRow("four digits, spaced") << u" 1234 "_s << true;
        QTest::newRow("five") << u"12345"_s << false;
        QTest::newRow("three") << u"123"_s << false;
        QTest::newRow("a letter") << u"12a4"_s << false;
        // These are digits in Unicode but not 0 to 9, so a check that accepts any digit character
        // would wrongly let them through.
        QTest::newRow("other digits") << u"١٢٣٤"_s << false;
    }
    void pinRule()
    {
        QFETCH(QString, pin);
        QFETCH(bool, valid);
        StaffCard card(std::nullopt, Json::array(), Json::array());
        // Name and phone are filled so that the PIN alone decides whether the card is valid. No
        // position or location is needed for that.
        card.name = u"Лола"_s;
        card.phone = u"+998"_s;
        card.pin = pin;
        QCOMPARE(card.valid(), valid);
        // The PIN is sent trimmed and as a string, so a leading zero would not be lost as it would
        // in a number.
        if (valid)
            QCOMPARE(rulesJson(card.fields()["pinCode"]), rulesJson(Json(pin.trimmed().toStdString())));
    }

    // The body in the service's order; a password chosen for an admin stays
    // when a cashier's position is chosen after it; an unknown position
    // goes back as it came.
    void cardBody()
    {
        const Json roster = json::parse(kStaffRoster);
        StaffCard card(json::parse(R"({"id":"u-7","name":" Лола ","phone":"+998","pinCode":"4321",
                                       "positionId":"pos-gone","locationIds":["loc-b"]})"),
                       roster["positions"], roster["locations"]);
        // A position missing from the roster is shown as index 0, but the card keeps the id it
        // received: the body below still sends "pos-gone".
        QCOMPARE(card.shownPositionIndex(), 0);
        QVERIFY(!card.needsPassword());
        // Without a typed password the key is left out entirely, while absent numbers are sent as
        // null. The name loses its outer spaces.
        QCOMPARE(rulesJson(card.body()),
                 rulesJson(json::parse(R"({"id":"u-7","name":"Лола","phone":"+998","pinCode":"4321",
            "positionId":"pos-gone","salesPercent":null,"hourlyRate":null,"locationIds":["loc-b"]})")));
        const Snapshot before = card.snapshot();
        card.setPositionId(u"pos-admin"_s);
        QVERIFY(card.needsPassword());
        // The spaces are typed on purpose: unlike the name and the PIN, the password is sent
        // untrimmed.
        card.password = u" secret "_s;
        card.setPositionId(u"pos-cashier"_s);
        QVERIFY(!card.needsPassword());
        // The card starts with loc-b. Adding loc-a gives both, then loc-b is taken off and put
        // back, which ends with loc-a before loc-b.
        card.toggleLocation(u"loc-a"_s);
        card.toggleLocation(u"loc-b"_s);
        card.toggleLocation(u"loc-b"_s);
        const Json body = card.body();
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys.append(QString::fromStdString(it.key()));
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces. The password goes between hourlyRate and locationIds.
        QCOMPARE(keys, (QStringList{u"id"_s, u"name"_s, u"phone"_s, u"pinCode"_s, u"positionId"_s,
                                    u"salesPercent"_s, u"hourlyRate"_s, u"password"_s, u"locationIds"_s}));
        QCOMPARE(rulesJson(body["password"]), rulesJson(Json(" secret ")));
        QCOMPARE(rulesJson(body["locationIds"]), rulesJson(json::parse(R"(["loc-a","loc-b"])")));
        QVERIFY(!sameSnapshot(before, card.snapshot()));
        card.setPositionId(u"pos-owner"_s);
        QVERIFY(card.needsPassword());
    }

    // Typing a password alone makes the card differ from what it opened with.
    void passwordMakesTheCardDiffer()
    {
        StaffCard card(json::parse(R"({"id":"u-1","name":"А","phone":"1","pinCode":"1111"})"), Json::array(),
                       Json::array());
        const Snapshot before = card.snapshot();
        // Two snapshots of an untouched card must be equal, or the difference found below would
        // prove nothing.
        QVERIFY(sameSnapshot(before, card.snapshot()));
        card.password = u"x"_s;
        QVERIFY(!sameSnapshot(before, card.snapshot()));
    }

    void positionRowLine_data()
    {
        QTest::addColumn<QByteArray>("position");
        QTest::addColumn<QString>("line");
        // Unlike the staff line, this one keeps its separator when the part before it is empty.
        // Absent lists read the same as empty ones.
        QTest::newRow("no access types") << R"({"accessTypes":[],"permissions":[]})"_ba << u" · 0 прав"_s;
        QTest::newRow("absent lists") << R"({"name":"X"})"_ba << u" · 0 прав"_s;
        QTest::newRow("one") << R"({"accessTypes":["office","till"],"permissions":["a"]})"_ba
                             << u"Кабинет, Касса · 1 прав"_s;
        QTest::newRow("five, KDS and waiter")
            << R"({"accessTypes":["kds","waiter"],"permissions":["a","b","c","d","e"]})"_ba
            << u"KDS, Официант · 5 прав"_s;
        // With 1 and with 21 the word after the number stays "прав": the count is put into one
        // fixed text and the ending does not follow it. A type without a label is shown by its
        // key.
        Json many = json::parse(R"({"accessTypes":["bar"]})");
        many["permissions"] = Json::array();
        for (int i = 0; i < 21; ++i)
            many["permissions"].push_back(std::to_string(i));
        QTest::newRow("21 and an unknown type") << json::dump(many) << u"bar · 21 прав"_s;
    }
    void positionRowLine()
    {
        QFETCH(QByteArray, position);
        QFETCH(QString, line);
        QCOMPARE(rulesJson(office::positionRowLine(json::parse(position), i18n::positionsL())),
                 rulesJson(line));
    }

    void positionForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withAccess");
        QTest::addColumn<bool>("canSave");
        QTest::addColumn<bool>("note");
        // The access note appears only once there is a name. Saving needs both, so a blank form is
        // blocked without showing the note.
        QTest::newRow("spaces only, no access") << u"   "_s << false << false << false;
        QTest::newRow("spaces only, with access") << u"   "_s << true << false << false;
        QTest::newRow("a name, no access") << u" Стажёр"_s << false << false << true;
        QTest::newRow("a name and access") << u" Стажёр"_s << true << true << false;
    }
    void positionForm()
    {
        QFETCH(QString, name);
        QFETCH(bool, withAccess);
        QFETCH(bool, canSave);
        QFETCH(bool, note);
        // A form built from nothing starts without access, so a single toggle switches "till" on.
        PositionForm form(std::nullopt);
        form.name = name;
        if (withAccess)
            form.toggleAccess(u"till"_s);
        QCOMPARE(form.canSave(), canSave);
        QCOMPARE(form.showsAccessRequired(), note);
    }

    // What the position held (unknown values too) comes first and goes back;
    // values ticked since follow in their order.
    void positionKeepsWhatItHeld()
    {
        PositionForm form(json::parse(R"({"id":"pos-9","name":" Бар ","accessTypes":["bar","till"],
                                          "permissions":["legacy.key","order.pay"]})"));
        const Snapshot before = form.snapshot();
        // Access starts as bar, till. Adding office puts it last, then till is taken off, which
        // leaves bar, office. Permissions go the same way: order.pay leaves, and the two new keys
        // follow legacy.key in the order they were ticked.
        form.toggleAccess(u"office"_s);
        form.toggleAccess(u"till"_s);
        form.togglePermission(u"order.discount"_s);
        form.togglePermission(u"menu.manage"_s);
        form.togglePermission(u"order.pay"_s);
        // updateBody puts the id ahead of the form's fields. The unknown "legacy.key" goes back
        // too, so a save does not silently take away a permission this form cannot name.
        QCOMPARE(rulesJson(PositionForm::updateBody(form.positionId(), form.fields())),
                 rulesJson(json::parse(R"({"id":"pos-9","name":"Бар","accessTypes":["bar","office"],
                                 "permissions":["legacy.key","order.discount","menu.manage"]})")));
        QVERIFY(!sameSnapshot(before, form.snapshot()));
        // Ticked back, in another order: the same sets.
        form.toggleAccess(u"till"_s);
        form.toggleAccess(u"office"_s);
        form.togglePermission(u"order.discount"_s);
        form.togglePermission(u"menu.manage"_s);
        form.togglePermission(u"order.pay"_s);
        // Undoing every toggle makes the form count as unchanged again, so a snapshot reflects
        // what is ticked and not that something was touched.
        QVERIFY(sameSnapshot(before, form.snapshot()));
    }

    void permissionLabels()
    {
        // The count and both ends pin the list, so adding, removing or moving a permission at
        // either end has to be matched here.
        QCOMPARE(labelledPermissions().size(), 26);
        QCOMPARE(labelledPermissions().first(), u"menu.manage"_s);
        QCOMPARE(labelledPermissions().last(), u"device.exit"_s);
        QCOMPARE(permissionLabel(u"order.discount"_s), u"Скидка на чек"_s);
        QCOMPARE(permissionLabel(u"order.pay_to_waiter"_s),
                 u"Нал. официанту (без принтера, долг на кассу)"_s);
        // A key without a label is returned as it is, so an unknown permission still shows
        // something readable.
        QCOMPARE(permissionLabel(u"messages.send"_s), u"messages.send"_s);
        // The Arabic texts are passed in directly, so the language set at the start plays no part;
        // the label stays in Latin letters there.
        QCOMPARE(accessLabel(i18n::positionsL(u"ar"), u"kds"_s), u"KDS"_s);
    }
};

VELK_TEST(StaffRulesTest)

#include "staff_rules_test.moc"
