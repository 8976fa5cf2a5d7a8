/*
 * Drives the product form as a user would and checks the draft it would save, the requests it
 * sends and the result it closes with. Before each case the StandIn service is reset, a new
 * location is started on it, and the case waits for the cached menu from which requestFor() takes
 * its categories. OpenedForm then pushes the form over a host page, and its sent() reads the draft
 * without a save. One GivenPicture answers the file dialog for the whole run, so a case sets its
 * path before clicking the photo tile.
 */
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"

#include "core/menu/menu.h"
#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_check_row.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_search_picker.h"
#include "kit/office/office_segments.h"
#include "kit/picture_file_picker.h"
#include "kit/toggle_switch.h"
#include "office/editor_list.h"
#include "office/products_list.h"
#include "office/ui/menu_products_screen.h"
#include "office/ui/product_form.h"
#include "office/ui/product_photo_tile.h"
#include "office/ui/product_recipe_line.h"
#include "office/ui/product_recipe_section.h"
#include "office/ui/product_sizes_section.h"
#include "office/ui/product_variant_row.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// The id is repeated inside both paths below, and requests are counted by path. If it changes, the
// paths must change with it.
const QString kFormLocation = u"loc-center"_s;
const QString kUploadPath = u"/api/pos/loc-center/products/image"_s;
const QString kStockPath = u"/api/pos/loc-center/stock"_s;

// The file dialog answered by the test: its path, or none.
class GivenPicture final : public PictureFilePicker
{
public:
    // Empty stands for a dialog closed without a choice. An answer does not use the path up, so it
    // stays until it is replaced or reset.
    std::optional<QString> path;
    // Asks that end without a path count too, which lets a case prove that a click did not open
    // the dialog at all.
    int asked = 0;

    QCoro::Task<std::optional<QString>> pick(QWidget *, QStringList) override
    {
        ++asked;
        co_return path;
    }
};

// The closing brace is added after extra, so extra must be empty or begin with a comma, like
// ,"unit":"pcs". Money is in hundredths: basePrice 2500000 appears in the form as 25 000.
Json storedDish(const char *extra = "")
{
    return Json::parse(
        std::string(
            R"({"id":"p-x","name":"Мохито","categoryId":"cat-hot","basePrice":2500000,"type":"dish")") +
        extra + "}");
}

// Without a row the request is for a new product. The type travels apart from the row and may
// differ from the one stored in it, as in fieldsFollowChoices().
ProductFormRequest requestFor(std::optional<Json> row, const QString &type = u"dish"_s)
{
    // With no menu cached the form simply gets no categories. The title below tests row before
    // .row moves it away; designated initialisers run in the order written, so that order matters.
    const auto menu = OfflineStore::instance().menu();
    return ProductFormRequest{.api = ServiceClient(kFormLocation),
                              .userId = u"u-owner"_s,
                              .title = row ? u"Позиция"_s : u"Новая позиция: Блюда"_s,
                              .row = std::move(row),
                              .type = type,
                              .categories = menu ? menu->categories : QList<MenuCategory>()};
}

// The form pushed over a page the way the list opens it, and what it
// closed with.
struct OpenedForm
{
    velktest::ShownPage<QWidget> host{new QWidget, QSize(1280, 800)};
    // Shared with the wait: the form may close (its host torn down) after
    // the case and this fixture are gone.
    std::shared_ptr<std::optional<std::optional<OfficeEditResult>>> closed =
        std::make_shared<std::optional<std::optional<OfficeEditResult>>>();
    // Becomes null once the form is deleted, so a case that has saved reads the result from closed
    // and not from here.
    QPointer<ProductForm> form;

    explicit OpenedForm(ProductFormRequest request)
    {
        // The coroutine runs up to its first wait before this call returns, and the form is on the
        // navigator by then, so the next line can take it from the top.
        run(closed, host.page, std::move(request));
        form = qobject_cast<ProductForm *>(host.navigator->top());
    }

    // Static and with its arguments by value: the coroutine holds its own share of closed and
    // touches no member of the fixture, which may be gone when it resumes.
    static QCoro::Task<> run(std::shared_ptr<std::optional<std::optional<OfficeEditResult>>> closed,
                             QWidget *page, ProductFormRequest request)
    {
        // This fills two levels. The outer optional stays empty while the form is open; the inner
        // one is empty when the form closed without a result. Look at the outer one first, then
        // the inner, then at the fields.
        const std::optional<OfficeEditResult> result = co_await ProductForm::open(page, std::move(request));
        *closed = result;
    }

    Json sent() const { return form->draft().fields(); }
};

// Comparing JSON as text lets a failed QCOMPARE print both sides, and it keeps types apart: the
// string "1" differs from the number 1.
QString dumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

// One flat colour in a lossless format, so any pixel of the decoded picture can tell whether the
// right file is shown.
QString writePicture(const QTemporaryDir &dir, const QString &name, QColor colour)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = dir.filePath(name);
    picture.save(path, "PNG");
    return path;
}

} // namespace

// The product form over the stand-in with the till's menu cached: the
// kitchen station field, the photo upload, the components asked by the
// type switch, and the fields that follow the choices.
class ProductFormTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Declared after m_service and so destroyed before it, in case a test ends without reaching
    // cleanup().
    std::unique_ptr<StartedLocation> m_location;
    // Registered by address for the whole run, so cleanupTestCase() has to withdraw it before this
    // object goes.
    GivenPicture m_picker;
    QTemporaryDir m_files;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.listen());
        QVERIFY(m_files.isValid());
        PictureFilePicker::setInstance(&m_picker);
    }
    void cleanupTestCase() { PictureFilePicker::setInstance(nullptr); }
    void init()
    {
        // The service goes back to its first state before the location starts, so that the new
        // location reads fresh data and request counts begin again.
        m_service.reset();
        m_picker.path.reset();
        m_picker.asked = 0;
        m_location = std::make_unique<StartedLocation>(m_service, kFormLocation);
        // The menu arrives some time after the start. A form opened earlier would find no
        // categories and no stations.
        QTRY_VERIFY(OfflineStore::instance().menu());
    }
    void cleanup() { m_location.reset(); }

    // With the menu's stations (Горячий цех, Бар) a drop-down: a stored
    // station in another case shows its station and is sent as stored; one
    // that names none is one more option; "Без станции" sends null.
    void stationDropDown_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("shown");
        // Holds JSON text, so that a bare null and a name in quotes can both be expected in one
        // column.
        QTest::addColumn<QString>("sent");
        const QStringList two{u"Без станции"_s, u"Горячий цех"_s, u"Бар"_s};
        QTest::newRow("none") << u""_s << two << u"Без станции"_s << u"null"_s;
        QTest::newRow("another case") << u"бар"_s << two << u"Бар"_s << u"\"бар\""_s;
        QTest::newRow("names none of them")
            << u"Терраса"_s << (two + QStringList{u"Терраса"_s}) << u"Терраса"_s << u"\"Терраса\""_s;
    }

    void stationDropDown()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, options);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        // An empty stored leaves the key out, so the first row is a product with no station at
        // all, not one whose station is an empty text.
        const std::string extra =
            stored.isEmpty() ? std::string() : ",\"station\":\"" + stored.toStdString() + "\"";
        OpenedForm opened(requestFor(storedDish(extra.c_str())));
        QComboBox *box = opened.form->stationBox();
        QVERIFY(box);
        QVERIFY(!opened.form->stationEdit());
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts.append(box->itemText(i));
        QCOMPARE(texts, options);
        QCOMPARE(box->currentText(), shown);
        // Opening the form must not rewrite the value: the box shows Бар while the draft still
        // holds бар, until the user chooses.
        QCOMPARE(QString::fromStdString(opened.sent()["station"].dump()), sent);

        // Choosing sets the station; "Без станции" clears it.
        box->setCurrentIndex(2);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex(),
        // so the test emits it by hand. Index 2 is Бар and index 0 is Без станции in each row,
        // because an unknown station is added last.
        emit box->activated(2);
        QCOMPARE(dumped(opened.sent()["station"]), dumped(Json("Бар")));
        box->setCurrentIndex(0);
        emit box->activated(0);
        QVERIFY(opened.sent()["station"].is_null());
    }

    // Without stations in the menu the station is typed, and sent trimmed.
    void stationTyped()
    {
        m_service.state()["kitchenStations"] = Json::array();
        // The stations come from the cached menu, so the change must reach the store before the
        // form opens. The next line waits until it has.
        velktest::await(OfflineStore::instance().syncNow());
        QTRY_VERIFY(OfflineStore::instance().menu()->kitchenStations.isEmpty());
        OpenedForm opened(requestFor(std::nullopt));
        QVERIFY(!opened.form->stationBox());
        QLineEdit *edit = opened.form->stationEdit();
        QVERIFY(edit);
        QCOMPARE(edit->placeholderText(), u"например, Бар, Гриль (необязательно)"_s);
        edit->insert(u" Бар "_s);
        QCOMPARE(dumped(opened.sent()["station"]), dumped(Json("Бар")));
    }

    // A picked picture goes up as it is, shows at once, and its path is
    // what the save sends.
    void photoUploaded()
    {
        const QString file = writePicture(m_files, u"red.png"_s, QColor(220, 20, 20));
        m_picker.path = file;
        OpenedForm opened(requestFor(storedDish()));
        opened.form->nameEdit()->setText(u"Мохито"_s);
        ProductPhotoTile *tile = opened.form->photoTile();
        // The stored dish has no image, so there is nothing to remove yet.
        QVERIFY(!tile->removeButton()->isVisibleTo(tile));
        QTest::mouseClick(tile, Qt::LeftButton);
        QTRY_VERIFY(tile->pictureShown());

        QFile bytes(file);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        // The hash is taken from the file on disk and compared with the one the service recorded,
        // so a picture scaled or encoded again on the way would fail here.
        const QByteArray hash = QCryptographicHash::hash(bytes.readAll(), QCryptographicHash::Sha256).toHex();
        const Json uploads = m_service.state()["uploads"];
        QCOMPARE(uploads.size(), size_t(1));
        QCOMPARE(dumped(uploads[0]["sha256"]), dumped(Json(hash.toStdString())));
        QCOMPARE(dumped(uploads[0]["userId"]), dumped(Json("u-owner")));
        // The file was filled with red 220 and green 20. The limits of 200 and 40 leave room for
        // small shifts in drawing but not for another picture.
        const QColor middle = tile->picture().pixelColor(tile->picture().rect().center());
        QVERIFY2(middle.red() > 200 && middle.green() < 40, qPrintable(middle.name()));
        QVERIFY(tile->removeButton()->isVisibleTo(tile));
        QVERIFY(opened.form->uploadError()->isHidden());

        // The path is made up by the service, so only its beginning is checked here. The whole
        // value is then compared with what the save hands over.
        const Json image = opened.sent()["image"];
        QVERIFY(image.is_string());
        QVERIFY(QString::fromStdString(image.get<std::string>()).startsWith(u"/uploads/product/"_s));
        opened.form->save();
        QTRY_VERIFY(opened.closed->has_value());
        QVERIFY((*opened.closed)->has_value());
        QCOMPARE(dumped((**opened.closed)->fields["image"]), dumped(image));
    }

    // "Убрать" takes the picture off: saved as null.
    void photoRemoved()
    {
        OpenedForm opened(requestFor(storedDish(R"(,"image":"/uploads/menu/latte.png")")));
        ProductPhotoTile *tile = opened.form->photoTile();
        // The stored picture has to be fetched first. Removing it needs no request, so the check
        // after the click does not wait.
        QTRY_VERIFY(tile->pictureShown());
        QVERIFY(tile->removeButton()->isVisibleTo(tile));
        QTest::mouseClick(tile->removeButton(), Qt::LeftButton);
        QVERIFY(!tile->pictureShown());
        QVERIFY(opened.sent()["image"].is_null());
        opened.form->save();
        QTRY_VERIFY(opened.closed->has_value());
        QVERIFY((**opened.closed)->fields["image"].is_null());
    }

    // A failed upload leaves the picture there was and says why; a cancel
    // changes nothing, the error staying.
    void photoFailed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("hang");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused with a text") << 413 << QByteArray(R"({"error":"Картинка слишком большая"})")
                                             << false << u"Картинка слишком большая"_s;
        QTest::newRow("server error") << 500 << QByteArray("{}") << false << u"Не удалось загрузить фото"_s;
        // The status and body of this row play no part, since a hanging request gets no answer.
        QTest::newRow("time-out") << 200 << QByteArray() << true << u"Не удалось загрузить фото"_s;
    }

    void photoFailed()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, hang);
        QFETCH(QString, error);
        m_service.script("POST", kUploadPath, {.status = status, .body = body, .hang = hang});
        m_picker.path = writePicture(m_files, u"blue.png"_s, Qt::blue);
        OpenedForm opened(requestFor(storedDish(R"(,"image":"/uploads/menu/latte.png")")));
        ProductPhotoTile *tile = opened.form->photoTile();
        QTest::mouseClick(tile, Qt::LeftButton);
        // The click only starts the work. The second click below means something only once the
        // upload is seen to run.
        QTRY_VERIFY(tile->uploading());
        // No second upload while one runs.
        QTest::mouseClick(tile, Qt::LeftButton);
        QCOMPARE(m_picker.asked, 1);
        // The hanging row lasts until the upload gives up, so this wait is allowed 10 seconds
        // instead of the 5 that QTRY_VERIFY gives.
        QTRY_VERIFY_WITH_TIMEOUT(!tile->uploading(), 10000);
        QCOMPARE(opened.form->uploadError()->text(), error);
        QVERIFY(opened.form->uploadError()->isVisibleTo(opened.form));
        QCOMPARE(dumped(opened.sent()["image"]), dumped(Json("/uploads/menu/latte.png")));

        // From here the picker answers none, as a cancelled dialog does. The count of asks goes to
        // 2 while the uploads stay at 1, so the dialog was opened but nothing was sent.
        m_picker.path.reset();
        QTest::mouseClick(tile, Qt::LeftButton);
        QTRY_COMPARE(m_picker.asked, 2);
        QVERIFY(!tile->uploading());
        QCOMPARE(opened.form->uploadError()->text(), error);
        QCOMPARE(m_service.count("POST", kUploadPath), 1);
    }

    // A file over the service's 5 MB never leaves the device.
    void photoTooLarge()
    {
        const QString path = m_files.filePath(u"huge.png"_s);
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // Growing the file writes no picture data, and 6 * 1024 * 1024 is 6291456 bytes, past the
        // limit. The message is about size although the content is no picture either.
        QVERIFY(huge.resize(6 * 1024 * 1024));
        huge.close();
        m_picker.path = path;
        OpenedForm opened(requestFor(storedDish(R"(,"image":"/uploads/menu/latte.png")")));
        QTest::mouseClick(opened.form->photoTile(), Qt::LeftButton);
        QTRY_COMPARE(opened.form->uploadError()->text(), u"Файл больше 5 МБ"_s);
        QVERIFY(!opened.form->photoTile()->uploading());
        QCOMPARE(m_service.count("POST", kUploadPath), 0);
        QCOMPARE(dumped(opened.sent()["image"]), dumped(Json("/uploads/menu/latte.png")));
    }

    // From the goods list the switch to a dish asks the components once;
    // from the dish list the form asks nothing (the list did, before it).
    void componentsAsked_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("asked");
        QTest::newRow("goods list") << u"goods"_s << 1;
        // The total is 1 in both rows for different reasons: here the list screen made the request
        // while loading, above it is the switch in the form that makes it.
        QTest::newRow("dish list") << u"dish"_s << 1;
    }

    void componentsAsked()
    {
        QFETCH(QString, type);
        QFETCH(int, asked);
        velktest::ShownPage<MenuProductsScreen> list(
            new MenuProductsScreen(
                ServiceClient(kFormLocation),
                RosterUser{.id = u"u-owner"_s, .role = u"owner"_s, .permissions = {u"menu.manage"_s}}, type,
                u"Список"_s),
            QSize(1280, 800));
        // The add button becomes active when the list has loaded. For dishes that load includes
        // the stock request, which must be counted before the form appears.
        QTRY_VERIFY(list.page->addButton()->isActive());
        list.page->edit(std::nullopt);
        QTRY_VERIFY(qobject_cast<ProductForm *>(list.navigator->top()));
        auto *form = qobject_cast<ProductForm *>(list.navigator->top());
        const int before = m_service.count("GET", kStockPath);
        // Going to a dish, back and to a dish again would give 2 requests if each switch asked
        // anew.
        form->setType(u"dish"_s);
        form->setType(u"goods"_s);
        form->setType(u"dish"_s);
        QTRY_COMPARE(m_service.count("GET", kStockPath), asked);
        // Lets waiting events run once more, so that a second request would be seen, since the
        // wait above ends as soon as the count fits.
        QTest::qWait(0);
        QCOMPARE(m_service.count("GET", kStockPath), asked);
        // Proves that on the goods list the single request came from the switch and not from
        // opening the list or the form.
        if (type == u"goods")
            QCOMPARE(before, 0);
    }

    // The fields follow the type and the switches; a stored product's
    // changed type and unit raise their warnings.
    // The sizes' fields live as long as their lines: typing in a price
    // keeps the caret where it is, and ticking a size puts its fields on
    // its line in the scale's order, the other lines untouched.
    void sizesKeepTheirFields()
    {
        ProductFormRequest request = requestFor(storedDish(
            R"(,"variants":[{"name":"Малый","priceDelta":0},{"name":"Большой","priceDelta":500000}])"));
        request.sizeScales = {Json::parse(
            R"({"id":"s-cup","name":"Объём","sizes":[{"id":"c230","name":"230 мл","amount":230},)"
            R"({"id":"c300","name":"300 мл","amount":300},{"id":"c400","name":"400 мл","amount":400}]})")};
        OpenedForm opened(std::move(request));
        ProductSizesSection *sizes = opened.form->sizesSection();
        QCOMPARE(sizes->columnCaption()->text(), u"Размер · Цена · × расход (1 = норма)"_s);
        QCOMPARE(sizes->rows().size(), 2);
        ProductVariantRow *big = sizes->rows()[1];
        QCOMPARE(big->nameEdit()->text(), u"Большой"_s);
        // The base price plus the variant's difference: 2500000 + 500000 = 3000000, shown as 30
        // 000.
        QCOMPARE(big->priceEdit()->text(), u"30 000"_s);
        QCOMPARE(big->multiplierEdit()->text(), u"1"_s);

        QLineEdit *price = big->priceEdit();
        price->setFocus();
        // The caret stands after 30, before the space. Typing 5 gives 305000, which is grouped
        // again as 305 000, and the caret must end up behind the 5, at 3.
        price->setCursorPosition(2);
        QTest::keyClicks(price, u"5"_s);
        QCOMPARE(price->text(), u"305 000"_s);
        QCOMPARE(price->cursorPosition(), 3);
        QVERIFY(price->hasFocus());
        QCOMPARE(sizes->rows()[1], big);
        // The draft keeps the difference from the base price, not the price typed: 305 000 is
        // 30500000, less 2500000 leaves 28000000.
        QCOMPARE(dumped(opened.sent()["variants"][1]["priceDelta"]), dumped(Json(28000000)));

        // Removing the first line leaves the second's fields as typed.
        QTest::mouseClick(sizes->rows()[0]->removeButton(), Qt::LeftButton);
        // Comparing pointers shows that the line is the same widget and was not built again from
        // the draft.
        QCOMPARE(sizes->rows(), QList<ProductVariantRow *>{big});
        QCOMPARE(big->priceEdit()->text(), u"305 000"_s);

        // A scale: no free variant is a size of it; lines per size, unticked.
        sizes->scaleBox()->setCurrentIndex(1);
        // Emitted by hand as for the station box. Choosing the scale replaces the free lines by
        // one for each of its three sizes, so big is not used after this.
        emit sizes->scaleBox()->activated(1);
        QCOMPARE(sizes->rows().size(), 3);
        QVERIFY(!sizes->addButton()->isVisibleTo(sizes));
        for (ProductVariantRow *row : sizes->rows())
            QVERIFY(!row->ticked() && !row->priceEdit()->isVisibleTo(row));
        ProductVariantRow *first = sizes->rows()[0];
        // The larger size is ticked first on purpose: the lines and the sent variants must still
        // follow the scale, c300 before c400.
        QTest::mouseClick(sizes->rows()[2]->check(), Qt::LeftButton);
        QTest::mouseClick(sizes->rows()[1]->check(), Qt::LeftButton);
        QCOMPARE(sizes->rows()[0], first);
        QVERIFY(!first->ticked());
        QVERIFY(sizes->rows()[1]->ticked() && sizes->rows()[2]->ticked());
        QVERIFY(sizes->rows()[1]->priceEdit()->isVisibleTo(sizes->rows()[1]));
        QCOMPARE(sizes->rows()[1]->priceEdit()->text(), u"25 000"_s);
        // 300 мл against 400 мл, the size ticked before it, is 0.75. The price of a newly ticked
        // size starts at the base price, 25 000.
        QCOMPARE(sizes->rows()[1]->multiplierEdit()->text(), u"0.75"_s);
        const Json variants = opened.sent()["variants"];
        QCOMPARE(variants.size(), size_t(2));
        QCOMPARE(dumped(variants[0]["sizeId"]), dumped(Json("c300")));
        QCOMPARE(dumped(variants[1]["sizeId"]), dumped(Json("c400")));

        // Per size: the multiplier gives way to the size's own recipe.
        QVERIFY(sizes->perSizeRow()->isVisibleTo(sizes));
        sizes->perSizeSwitch()->click();
        QCOMPARE(sizes->columnCaption()->text(), u"Размеры  ·  Цена"_s);
        ProductVariantRow *ticked = sizes->rows()[1];
        QVERIFY(!ticked->multiplierField()->isVisibleTo(ticked));
        QCOMPARE(ticked->recipeCaption()->text(), u"Состав: 300 мл"_s);
        QVERIFY(ticked->recipeAddButton()->isVisibleTo(ticked));
    }

    // The recipe: without components only its texts; with them, lines
    // whose quantity repaints the portion's cost as it is typed.
    void recipeSection()
    {
        OpenedForm bare(requestFor(storedDish()));
        ProductRecipeSection *empty = bare.form->recipeSection();
        QVERIFY(empty->emptyText()->isVisibleTo(empty));
        QCOMPARE(empty->emptyText()->text(), u"Ингредиентов пока нет. Добавьте их в Меню, Ингредиенты"_s);
        QVERIFY(!empty->addButton()->isVisibleTo(empty));
        QVERIFY(!empty->costLine()->isVisibleTo(empty));

        ProductFormRequest request =
            requestFor(storedDish(R"(,"recipe":[{"componentId":"milk","quantity":0}])"));
        // Milk costs 25000 hundredths a litre, that is 250 UZS. The cup has no cost and is there
        // as a second choice.
        request.components = {Json::parse(R"({"id":"milk","name":"Молоко","unit":"l","costPerUnit":25000})"),
                              Json::parse(R"({"id":"cup","name":"Стакан","unit":"pcs"})")};
        OpenedForm opened(std::move(request));
        ProductRecipeSection *recipe = opened.form->recipeSection();
        QVERIFY(!recipe->emptyText()->isVisibleTo(recipe));
        QCOMPARE(recipe->lines().size(), 1);
        ProductRecipeLine *line = recipe->lines().first();
        QCOMPARE(line->quantityEdit()->text(), u"0"_s);
        QCOMPARE(line->picker()->shownText(), u"Молоко (л)"_s);
        QCOMPARE(line->unitLabel()->text(), u"л"_s);
        // With a quantity of 0 the portion costs nothing, and the cost line stays hidden.
        QVERIFY(!recipe->costLine()->isVisibleTo(recipe));

        QLineEdit *quantity = line->quantityEdit();
        quantity->setFocus();
        quantity->selectAll();
        // The comma is taken as a decimal point and the fourth decimal is refused, which leaves
        // 0.125. The cost is then 0.125 * 250 = 31.25.
        QTest::keyClicks(quantity, u"0,1255"_s);
        QCOMPARE(quantity->text(), u"0.125"_s);
        QVERIFY(quantity->hasFocus());
        QCOMPARE(recipe->lines().first(), line);
        QVERIFY(recipe->costLine()->isVisibleTo(recipe));
        QCOMPARE(recipe->costLine()->text(), u"Себестоимость порции: 31.25 UZS"_s);
        quantity->selectAll();
        QTest::keyClicks(quantity, u"0,2"_s);
        QCOMPARE(recipe->costLine()->text(), u"Себестоимость порции: 50 UZS"_s);
        QCOMPARE(dumped(opened.sent()["recipe"]),
                 dumped(Json::parse(R"([{"componentId":"milk","quantity":0.2}])")));

        // A new line comes without a component and is not sent.
        QTest::mouseClick(recipe->addButton(), Qt::LeftButton);
        QCOMPARE(recipe->lines().size(), 2);
        QCOMPARE(recipe->lines().first(), line);
        QVERIFY(recipe->lines()[1]->picker()->showsHint());
        QCOMPARE(opened.sent()["recipe"].size(), size_t(1));
        // Only the line without a component is left. It has no cost and is not sent, so the recipe
        // goes out as an empty list.
        QTest::mouseClick(recipe->lines()[0]->removeButton(), Qt::LeftButton);
        QCOMPARE(recipe->lines().size(), 1);
        QVERIFY(!recipe->costLine()->isVisibleTo(recipe));
        QCOMPARE(opened.sent()["recipe"].size(), size_t(0));
    }

    void fieldsFollowChoices()
    {
        // The row says dish but the request says goods, and the form goes by the request: it shows
        // the cost and hides the cooking time, with no warning yet.
        OpenedForm opened(requestFor(storedDish(R"(,"unit":"pcs")"), u"goods"_s));
        ProductForm *form = opened.form;
        QVERIFY(form->fieldShown(form->costEdit()) && !form->fieldShown(form->cookTimeEdit()));
        QVERIFY(!form->fieldShown(form->typeWarning()) && !form->fieldShown(form->unitWarning()));
        QVERIFY(form->fieldShown(form->giftSwitch()) && form->fieldShown(form->weightSwitch()));

        // Selling by weight changes the stored pcs to kg, which raises the unit warning and hides
        // the gift switch.
        form->weightSwitch()->click();
        QCOMPARE(form->draft().unit, u"kg"_s);
        QVERIFY(form->fieldShown(form->unitWarning()));
        QVERIFY(!form->fieldShown(form->giftSwitch()));
        QCOMPARE(form->weightSubtitle()->text(), u"Цена за 1 кг. На кассе вводится вес, например 0,350"_s);

        form->setType(u"dish"_s);
        QVERIFY(form->fieldShown(form->typeWarning()));
        QCOMPARE(form->typeWarning()->text(),
                 u"Блюдо списывает склад по техкарте. Остаток товара уходит из складского учёта."_s);
        QVERIFY(!form->fieldShown(form->costEdit()) && form->fieldShown(form->cookTimeEdit()));
        QVERIFY(form->fieldShown(form->saleUnitBox()));

        // Digits only, 17 at most.
        QTest::keyClicks(form->ikpuEdit(), u"12a34-5678901234567890"_s);
        QCOMPARE(form->ikpuEdit()->text(), u"12345678901234567"_s);

        // A name of spaces cannot be saved.
        form->nameEdit()->setText(u"   "_s);
        QVERIFY(!form->saveButton()->isActive());
        form->nameEdit()->setText(u" Мохито "_s);
        QVERIFY(form->saveButton()->isActive());
        // A stored product can be deleted. The pointer is tested first because the button may not
        // exist.
        QCOMPARE(form->deleteButton() != nullptr && form->deleteButton()->isVisibleTo(form), true);
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so the moc output has to be included
// after it, as the next line does.
VELK_TEST(ProductFormTest)
#include "product_form_test.moc"
