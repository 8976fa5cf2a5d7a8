#include "kit/press_ink.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_table_rows.h"
#include "kit/text_block.h"
#include "office/editor_list.h"
#include "office/ui/menu_size_scales_screen.h"
#include "office/ui/size_scale_form.h"
#include "standin.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kScalesLocation = u"loc-center"_s;
const QString kScalesPath = u"/api/pos/loc-center/size-scales"_s;

struct ShownScales : velktest::ShownPage<MenuSizeScalesScreen>
{
    ShownScales()
        : ShownPage(new MenuSizeScalesScreen(ServiceClient(kScalesLocation),
                                             RosterUser{.id = u"u-owner"_s,
                                                        .role = u"owner"_s,
                                                        .permissions = QStringList{u"menu.manage"_s}}),
                    QSize(1200, 800))
    {}
    SizeScaleForm *form() const { return qobject_cast<SizeScaleForm *>(navigator->top()); }
    void openForm(std::optional<qsizetype> index)
    {
        QTRY_COMPARE(page->showing(), u"list"_s);
        QTRY_VERIFY(!page->list()->isBusy());
        page->edit(index);
        QTRY_VERIFY(form());
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < page->rows()->rowCount(); ++i)
            out.append(page->rows()->shown(i).cells[0].text + u" | "_s +
                       page->rows()->shown(i).options.sub.value_or(QString()));
        return out;
    }
    QString toast() const { return velktest::shownToastText(navigator); }
    void tap(BarButton *button) const { QTest::mouseClick(button->ink(), Qt::LeftButton); }
};

QString scaleDumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

} // namespace

// The size scales page and its form against the stand-in: the list with
// its caption and counts, the form as a person fills it, and the one write
// each change sends.
class MenuSizeScalesScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    QList<standin::Request> sent(const QByteArray &method) const
    {
        return m_service.logFor(method, kScalesPath);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kScalesLocation);
    }
    void cleanup() { m_location.reset(); }

    // The caption over the rows, each with its sizes and how many dishes
    // use it; a scale without sizes or count starts with the separator.
    void rows()
    {
        // A scale stored without even an empty list of sizes.
        m_service.state()["store"]["loc-center"]["sizeScales"].push_back(
            Json{{"id", "ss-empty"}, {"name", "Пусто"}});
        ShownScales shown;
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        QCOMPARE(shown.rows(), (QStringList{u"Объём | 230 мл, 300 мл, 400 мл  ·  Блюд: 1"_s,
                                            u"Порция | 0,5 порции, Целая  ·  Блюд: 0"_s,
                                            u"Пицца |   ·  Блюд: 0"_s, u"Пусто |   ·  Блюд: 0"_s}));
        auto *caption = shown.page->findChild<QLabel *>(u"sizeScalesExplanation"_s);
        QVERIFY(caption && caption->isVisibleTo(shown.page));
        QCOMPARE(caption->text(), u"Набор размеров для многих блюд: S, M, L, 230 мл, 0,5 порции. Цену и "
                                  u"коэффициент расхода задаёте в каждом блюде."_s);
        QVERIFY(shown.page->addButton()->isVisibleTo(shown.page));
    }

    // A new scale: one empty line; save waits for a name and a size; blank
    // lines stay out; the list shows it after.
    void newScale()
    {
        ShownScales shown;
        shown.openForm(std::nullopt);
        SizeScaleForm *form = shown.form();
        QCOMPARE(form->findChild<OfficeAppBar *>()->title(), u"Новая шкала"_s);
        QVERIFY(!form->deleteButton());
        QTRY_VERIFY(form->nameEdit()->hasFocus());
        QCOMPARE(form->sizeEdits().size(), 1);
        QVERIFY(!form->saveButton()->isActive());
        typeText(form->nameEdit(), u"Порция 2"_s);
        QVERIFY(!form->saveButton()->isActive());
        form->addSize();
        form->addSize();
        form->addSize();
        typeText(form->sizeEdits()[1], u"½"_s);
        QVERIFY(form->saveButton()->isActive());
        typeText(form->sizeEdits()[2], u"1"_s);
        typeText(form->sizeEdits()[3], u"1½"_s);
        shown.tap(form->saveButton());
        QTRY_COMPARE(sent("POST").size(), 1);
        QCOMPARE(
            scaleDumped(sent("POST")[0].json()),
            uR"({"userId":"u-owner","name":"Порция 2","sizes":[{"name":"½"},{"name":"1"},{"name":"1½"}]})"_s);
        QTRY_COMPARE(shown.rows().size(), 4);
        QCOMPARE(shown.rows().last(), u"Порция 2 | ½, 1, 1½  ·  Блюд: 0"_s);
        // The stand-in gave the new sizes ids of their own.
        const Json saved = m_service.state()["store"]["loc-center"]["sizeScales"].back();
        QCOMPARE(saved["sizes"].size(), size_t(3));
        QVERIFY(saved["sizes"][2]["id"].is_string());
    }

    // The fields refuse a 61st name character and a 41st size character.
    void limits()
    {
        ShownScales shown;
        shown.openForm(std::nullopt);
        SizeScaleForm *form = shown.form();
        typeText(form->nameEdit(), QString(61, u'a'));
        QCOMPARE(form->nameEdit()->text().size(), 60);
        typeText(form->sizeEdits()[0], QString(41, u'b'));
        QCOMPARE(form->sizeEdits()[0]->text().size(), 40);
    }

    // A stored scale: a renamed size keeps its id, one added after it goes
    // last without one; removing every line disables save.
    void storedScale()
    {
        ShownScales shown;
        shown.openForm(0);
        SizeScaleForm *form = shown.form();
        QCOMPARE(form->findChild<OfficeAppBar *>()->title(), u"Шкала размеров"_s);
        QCOMPARE(form->sizeEdits().size(), 3);
        form->sizeEdits()[1]->setText(u"350 мл"_s);
        form->removeSize(0);
        form->addSize();
        typeText(form->sizeEdits().last(), u"500 мл"_s);
        shown.tap(form->saveButton());
        QTRY_COMPARE(sent("POST").size(), 1);
        QCOMPARE(
            scaleDumped(sent("POST")[0].json()),
            uR"({"userId":"u-owner","id":"ss-volume","name":"Объём","sizes":[{"id":"ss-volume-300","name":"350 мл"},)"
            uR"({"id":"ss-volume-400","name":"400 мл"},{"name":"500 мл"}]})"_s);
        QTRY_COMPARE(shown.rows().first(), u"Объём | 350 мл, 400 мл, 500 мл  ·  Блюд: 1"_s);
        // The renamed size keeps the amount the dishes' multipliers come from.
        const Json stored = m_service.state()["store"]["loc-center"]["sizeScales"][0]["sizes"];
        QVERIFY2(stored[0].value("amount", 0) == 300 && !stored[2].contains("amount"), stored.dump().c_str());

        shown.openForm(0);
        form = shown.form();
        while (!form->sizeEdits().isEmpty())
            form->removeSize(0);
        QVERIFY(!form->saveButton()->isActive());
    }

    // The delete question keeps the typed spaces; cancelled it changes
    // nothing, confirmed the scale goes and its products lose the link.
    void deleteScale()
    {
        QVERIFY(m_service.state()["products"][0]["sizeScaleId"] == "ss-volume");
        ShownScales shown;
        shown.openForm(0);
        SizeScaleForm *form = shown.form();
        form->nameEdit()->setText(u"  Объём "_s);
        const int depth = shown.navigator->depth();
        shown.tap(form->deleteButton());
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        bool asked = false;
        for (QLabel *label : shown.navigator->top()->findChildren<QLabel *>())
            asked = asked || label->text() == u"Удалить шкалу «  Объём »?"_s;
        QVERIFY(asked);
        QCOMPARE(shown.navigator->top()->findChild<TextBlock *>(u"confirmMessage"_s)->text(),
                 u"Блюда сохранят свои размеры, цены и состав, связь со шкалой исчезнет."_s);
        shown.topButton(u"Отмена"_s)->click();
        QTRY_COMPARE(shown.navigator->depth(), depth);
        QCOMPARE(shown.form(), form);
        QCOMPARE(form->nameEdit()->text(), u"  Объём "_s);
        shown.tap(form->deleteButton());
        QTRY_VERIFY(shown.topButton(u"Удалить"_s));
        shown.topButton(u"Удалить"_s)->click();
        QTRY_COMPARE(sent("DELETE").size(), 1);
        QCOMPARE(sent("DELETE")[0].target,
                 QByteArray("/api/pos/loc-center/size-scales?id=ss-volume&userId=u-owner"));
        QTRY_COMPARE(shown.rows(),
                     (QStringList{u"Порция | 0,5 порции, Целая  ·  Блюд: 0"_s, u"Пицца |   ·  Блюд: 0"_s}));
        QVERIFY(m_service.state()["products"][0]["sizeScaleId"].is_null());
    }

    // A refused save: the service's text toasted, the list as it was.
    void refusedSave()
    {
        m_service.script("POST", kScalesPath, {.status = 422, .body = R"({"error":"Такая шкала уже есть"})"});
        ShownScales shown;
        shown.openForm(1);
        const QStringList before = shown.rows();
        shown.tap(shown.form()->saveButton());
        QTRY_COMPARE(shown.toast(), u"Такая шкала уже есть"_s);
        QTRY_VERIFY(!shown.page->list()->isBusy());
        QCOMPARE(shown.rows(), before);
        QCOMPARE(sent("GET").size(), 1);
    }

    // A failed reload covers the rows; a retry that answers brings them back.
    void failedReloadThenRetry()
    {
        ShownScales shown;
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        m_service.script("GET", kScalesPath, {.status = 503, .times = 1});
        shown.page->list()->load();
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->loadError()->message(), u"Нет связи с сервером"_s);
        auto *retry = qobject_cast<QAbstractButton *>(shown.page->loadError()->retryButton());
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        QCOMPARE(shown.rows().size(), 3);
    }
};

VELK_TEST(MenuSizeScalesScreenTest)
#include "menu_size_scales_screen_test.moc"
