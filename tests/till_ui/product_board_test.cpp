/*
 * Drives a ProductBoard with real mouse and key events and checks what it reports back, how it
 * lays itself out and how its pictures load. TillStandIn closes the loop: a board callback is
 * logged, changes the inputs, and the board is given a new view built from them, all within the
 * same event. The picture tests go through the shared BoardPictures cache and HTTP client, so they
 * point the client at their own loopback service and clear the cache before they start. The number
 * scaling and name fitting tests call the functions directly, without a board.
 */
#include "await.h"
#include "test_main.h"
#include "test_paths.h"

#include "core/http/http.h"
#include "core/http/picture_url.h"
#include "core/menu/menu.h"
#include "kit/board_pictures.h"
#include "kit/fonts.h"
#include "standin.h"
#include "till/board/board_view.h"
#include "till/ui/board/board_heading_bar.h"
#include "till/ui/board/fit_name.h"
#include "till/ui/board/group_tile.h"
#include "till/ui/board/head_tab_button.h"
#include "till/ui/board/popping_number.h"
#include "till/ui/board/product_board.h"
#include "till/ui/board/product_grid.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<const Menu> fixtureMenu()
{
    QFile file(velktest::besideProgram(VELK_SOURCE_DIR "/tests/till/data/board_menu.json"));
    // qFatal() ends the program, since the QVERIFY macros return without a value and cannot be
    // used in a function that returns one.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("board_menu.json is missing");
    Menu menu = Menu::fromJson(Json::parse(file.readAll().toStdString()));
    // Puts one product on the stop list, so tilesTapAndClear can tap a stopped tile next to a
    // sellable one.
    menu.stopListProductIds = {u"p-espresso"_s};
    return std::make_shared<const Menu>(std::move(menu));
}

// Plays the till: keeps the inputs, notes every callback, sets the board again.
class TillStandIn
{
public:
    // The callbacks capture this, so the object has to stay where it was built. The menu is
    // declared before the board and is therefore ready first.
    TillStandIn()
        : menu(BoardMenu::of(fixtureMenu()))
        , board(BoardCallbacks{
              .chooseGroup =
                  [this](const QString &id) {
                      // A new group drops the subgroup and the heading, which belong to the
                      // earlier choice and would otherwise still shape the next view.
                      note(u"group:"_s + id, [&] {
                          inputs.selectedGroup = id;
                          inputs.selectedSubgroup.reset();
                          inputs.heading.reset();
                      });
                  },
              .chooseSubgroup =
                  [this](const std::optional<QString> &id) {
                      // No subgroup is logged as "-", which tells it apart from a subgroup with an
                      // empty id.
                      note(u"subgroup:"_s + id.value_or(u"-"_s), [&] { inputs.selectedSubgroup = id; });
                  },
              .chooseHeading =
                  [this](const QString &id) {
                      note(u"heading:"_s + id, [&] {
                          inputs.heading = id;
                          inputs.selectedSubgroup.reset();
                      });
                  },
              .search =
                  [this](const QString &text) {
                      note(u"search:"_s + text, [&] { inputs.searchQuery = text; });
                  },
              .tapProduct = [this](const MenuProduct &p) { note(u"tap:"_s + p.id, [] {}); },
              .clearProduct = [this](const QString &id) { note(u"clear:"_s + id, [] {}); },
          })
    {
        inputs.heading = BoardInputs::kPopular;
    }

    // The height is fixed at 700, a number the expected rail rectangles in layoutByWidth_data()
    // depend on.
    void show(int width)
    {
        board.resize(width, 700);
        refresh();
        board.show();
        // A failed QVERIFY leaves this helper but not the test that called it; the failure is
        // recorded and the test runs on.
        QVERIFY(QTest::qWaitForWindowExposed(&board));
    }

    // Builds the view afresh from the inputs, so a test that changes inputs, counts or menu by
    // hand calls this to make the board follow.
    void refresh() { board.setData(boardView(menu, inputs, u"ru"_s), inputs.searchQuery, counts); }

    // Logs before it changes anything, so the log keeps the order in which the board made its
    // calls. The refresh runs while the board is still inside its own callback, so setData() has
    // to cope with being called in the middle of a click or a key press.
    void note(const QString &what, const std::function<void()> &change)
    {
        log << what;
        change();
        refresh();
    }

    // Hidden tiles are passed over. Returns null when no visible tile has the id, and tap() cannot
    // take a null widget.
    GroupTile *railTile(const QString &id)
    {
        for (GroupTile *tile : board.railTiles()) {
            if (tile->isVisible() && tile->entry().id == id)
                return tile;
        }
        return nullptr;
    }

    // Gives the product's index in the current view, the number the grid's tileRect() and
    // clearRect() take. It depends on the inputs at the time of the call, and is -1 for a product
    // the view leaves out.
    int position(const QString &productId)
    {
        const BoardView view = boardView(menu, inputs, u"ru"_s);
        for (int i = 0; i < view.products.size(); ++i) {
            // view.products holds indexes into the menu's product list, not the products
            // themselves.
            if (view.menu->menu().products[view.products[i]].id == productId)
                return i;
        }
        return -1;
    }

    std::shared_ptr<const BoardMenu> menu;
    BoardInputs inputs;
    QHash<QString, int> counts;
    QStringList log;
    // Declared last and so destroyed first, while the inputs and the log its callbacks write to
    // still exist.
    ProductBoard board;
};

// A null point means the centre of the widget. QPoint(0, 0) is null too, so the very corner cannot
// be tapped through this helper.
void tap(QWidget *widget, QPoint at = {})
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

// A PNG whose header claims the given size (the pixels are never there).
QByteArray pngClaiming(int width, int height)
{
    // Starts from a real 1x1 PNG, so the signature and the chunk layout are valid and the header
    // fields are all that gets rewritten.
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QByteArray bytes = buffer.data();
    // IHDR: width and height at 16 and 20, the chunk's CRC at 29 over bytes 12..28.
    auto put = [&](int at, quint32 value) {
        // PNG numbers are big-endian: 20000 is 0x00004E20 and goes in as 00 00 4E 20.
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
    };
    put(16, quint32(width));
    put(20, quint32(height));
    // The checksum has to be redone after both sizes are in place, or a decoder could turn the
    // file down for a bad CRC and the claimed size would go untested. It covers the chunk type and
    // its data, 4 + 13 = 17 bytes.
    quint32 crc = 0xFFFFFFFFu;
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(bytes[i]);
        // Bitwise CRC-32, lowest bit first: 0u - (crc & 1u) is all ones when the bit is set and
        // zero otherwise, so the polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return bytes;
}

QByteArray smallPng()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

} // namespace

// Widget and picture tests of the board. There is no shared init(): a test builds the TillStandIn
// or the service it needs as a local, so no inputs or logs carry over between tests.
class ProductBoardTest : public QObject
{
    Q_OBJECT

private slots:
    void railTapEmptiesTheSearchFirstAndKeepsTheFieldOpen()
    {
        TillStandIn till;
        till.show(900);
        BoardHeadingBar *bar = till.board.headingBar();
        QCOMPARE(bar->look(), BoardHeadingBar::Look::Tabs); // no popular ids: the first root
        tap(bar->searchButton());
        QCOMPARE(bar->look(), BoardHeadingBar::Look::Search);
        QTRY_VERIFY(bar->field()->hasFocus());
        QTest::keyClicks(bar->field(), u"lat"_s);
        // Each key reports the whole text so far, not the added letter.
        QCOMPARE(till.log, (QStringList{u"search:l"_s, u"search:la"_s, u"search:lat"_s}));

        till.log.clear();
        tap(till.railTile(u"food"_s));
        // The search is emptied before the group is chosen, so the view built for the new group is
        // no longer filtered by the old query.
        QCOMPARE(till.log, (QStringList{u"search:"_s, u"group:food"_s}));
        QCOMPARE(bar->look(), BoardHeadingBar::Look::Search);
        QCOMPARE(bar->field()->text(), QString());

        // Gives the back button a query to empty; the field is blank after the rail tap.
        QTest::keyClicks(bar->field(), u"x"_s);
        till.log.clear();
        tap(bar->backButton());
        QCOMPARE(till.log, (QStringList{u"search:"_s}));
        QCOMPARE(till.inputs.searchQuery, QString());
        QCOMPARE(bar->look(), BoardHeadingBar::Look::Tabs); // food has a sub-category
        QVERIFY(!bar->field()->hasFocus());
    }

    void fieldOpensWithAQueryAndKeepsItsCaret()
    {
        TillStandIn till;
        till.inputs.searchQuery = u"чай"_s;
        till.show(900);
        BoardHeadingBar *bar = till.board.headingBar();
        QCOMPARE(bar->look(), BoardHeadingBar::Look::Search);
        bar->field()->setFocus();
        bar->field()->setCursorPosition(1);
        QTest::keyClicks(bar->field(), u"x"_s);
        QCOMPARE(till.inputs.searchQuery, u"чxай"_s);
        // Each key comes back to the board through refresh() with the new query.
        // QLineEdit::setText() would put the caret at the end, position 4 of the four letters, so
        // 2 shows that it stayed behind the typed letter.
        QCOMPARE(bar->field()->cursorPosition(), 2);
        QVERIFY(bar->field()->hasFocus());
    }

    void tilesTapAndClear()
    {
        TillStandIn till;
        // With the popular heading cleared, the selected group decides which products are shown.
        till.inputs.heading.reset();
        till.inputs.selectedGroup = u"drinks"_s;
        // The latte is the one product with a count, and so the one whose corner clears it instead
        // of adding another.
        till.counts = {{u"p-latte"_s, 2}};
        till.show(900);
        ProductGrid *grid = till.board.grid();
        const int latte = till.position(u"p-latte"_s);
        const int espresso = till.position(u"p-espresso"_s);

        // The click goes to the viewport, the child widget that receives a scroll area's mouse
        // events, and the rectangles are used in its coordinates.
        tap(grid->viewport(), grid->tileRect(espresso).center());
        QCOMPARE(till.log, (QStringList{u"tap:p-espresso"_s})); // stopped: the add road refuses, not the tile
        till.log.clear();
        tap(grid->viewport(), grid->clearRect(latte).center());
        QCOMPARE(till.log, (QStringList{u"clear:p-latte"_s}));
        till.log.clear();
        tap(grid->viewport(), grid->tileRect(latte).center() + QPoint(0, 20));
        QCOMPARE(till.log, (QStringList{u"tap:p-latte"_s}));
        till.log.clear();
        // Without a count the corner is part of the tile.
        tap(grid->viewport(), grid->clearRect(espresso).center());
        QCOMPARE(till.log, (QStringList{u"tap:p-espresso"_s}));
    }

    // The first tab stands for the whole group and reports no subgroup. It is tapped second
    // because only then is there a subgroup to leave.
    void tabsChooseSubgroups()
    {
        TillStandIn till;
        till.inputs.heading.reset();
        till.show(900);
        const auto &tabs = till.board.headingBar()->tabButtons();
        QCOMPARE(till.board.headingBar()->look(), BoardHeadingBar::Look::Tabs);
        tap(tabs[1]);
        tap(tabs[0]);
        QCOMPARE(till.log, (QStringList{u"subgroup:hot"_s, u"subgroup:-"_s}));
    }

    // The layout switches at exactly 620. From there on the rail is a full-height column with the
    // grid starting one pixel after it, 223 + 1 = 224 or 320 + 1 = 321; below that it is a strip
    // 52 high across the top and the grid starts at the left edge.
    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QRect>("rail");
        QTest::addColumn<int>("gridLeft");

        QTest::newRow("619: a strip above") << 619 << false << QRect(0, 0, 619, 52) << 0;
        QTest::newRow("620: a side column") << 620 << true << QRect(0, 0, 223, 700) << 224;
        QTest::newRow("wide side column stops at 320") << 1200 << true << QRect(0, 0, 320, 700) << 321;
    }

    void layoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(QRect, rail);
        QFETCH(int, gridLeft);

        TillStandIn till;
        till.show(width);
        QCOMPARE(till.board.isWide(), wide);
        QCOMPARE(till.board.rail()->geometry(), rail);
        QCOMPARE(till.board.grid()->geometry().left(), gridLeft);
        // On a narrow board the heading bar sits below the strip with a gap of 8: 52 + 8 = 60.
        QCOMPARE(till.board.headingBar()->geometry().top(), wide ? 0 : 60);
        GroupTile *first = till.board.railTiles().first();
        QCOMPARE(first->height(), wide ? 72 : 52);
        // Medium tiles: at most 170 wide, 150 on a narrow board.
        QVERIFY(till.board.grid()->tileSize().width() <= (wide ? 170 : 150));
    }

    // Fifteen thousand matching products must not widen the range the grid works on, which has to
    // follow from the height of the viewport.
    void onlyTheTilesInViewAreLaidOut()
    {
        TillStandIn till;
        till.show(900);
        Menu many;
        // The categories are kept so that the new products' "food" category still exists.
        many.categories = till.menu->menu().categories;
        for (int i = 0; i < 15000; ++i)
            many.products.append(MenuProduct{.id = u"x%1"_s.arg(i),
                                             .categoryId = u"food"_s,
                                             .name = NameMap::fromJson(Json("Чайник " + std::to_string(i)))});
        till.menu = std::make_shared<const BoardMenu>(std::make_shared<const Menu>(std::move(many)));
        // Written in lower case while the names begin with a capital, so the match has to ignore
        // case to find the products.
        till.inputs.searchQuery = u"чайник"_s;
        till.refresh();
        const auto [first, last] = till.board.grid()->visibleRange();
        QCOMPARE(first, 0);
        ProductGrid *grid = till.board.grid();
        // Full rows at one pixel of spacing, plus two for rows cut off at the top and the bottom.
        // A viewport 600 high with tiles of 149 would give 600 / 150 + 2 = 6.
        const int rowsInView = grid->viewport()->height() / (grid->tileSize().height() + 1) + 2;
        QVERIFY(last - first <= rowsInView * grid->columns());
        till.board.grid()->verticalScrollBar()->setValue(5000);
        till.refresh(); // set again in place: the grid keeps its place
        QCOMPARE(till.board.grid()->verticalScrollBar()->value(), 5000);
        QVERIFY(till.board.grid()->visibleRange().first > 0);
    }

    void poppingNumberScale_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("scale");
        QTest::newRow("start") << 0.0 << 0.55;
        QTest::newRow("peak") << 0.65 << 1.18;
        QTest::newRow("end") << 1.0 << 1.0;
        // Halfway between the peak at 0.65 and the end at 1.0, the scale is halfway too: (1.18 +
        // 1.0) / 2 = 1.09, so the fall is linear.
        QTest::newRow("falling") << 0.825 << 1.09;
    }

    void poppingNumberScale()
    {
        QFETCH(double, t);
        QFETCH(double, scale);
        QVERIFY(qAbs(PoppingNumber::scaleAt(t) - scale) < 1e-9);
    }

    // A floor of 16 equals the largest size asked for and so pins the answer to 16; a floor of 8
    // leaves the exact size to the width checks in fitNameSize().
    void fitNameSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("floor"); // the size may not go below this

        QTest::newRow("short words keep the largest") << u"Чай"_s << 120.0 << 1.0 << 16;
        QTest::newRow("long word shrinks below the smallest") << u"Электрокофеварочный"_s << 90.0 << 1.0 << 8;
        QTest::newRow("endless word stops at 8")
            << u"Сверхдлиннейшеебезпробельноеназваниепозиции"_s << 40.0 << 1.0 << 8;
        QTest::newRow("scale 1") << u"Капучино большой"_s << 80.0 << 1.0 << 8;
        QTest::newRow("scale 1.4") << u"Капучино большой"_s << 80.0 << 1.4 << 8;
    }

    void fitNameSize()
    {
        QFETCH(QString, text);
        QFETCH(qreal, width);
        QFETCH(double, scale);
        QFETCH(int, floor);

        // 16 is the largest size and 12 the smallest asked for, yet 12 is no hard limit: a word
        // that is still too wide may go down to 8.
        const int size = FitName::size(text, width, 16, 12, 700, scale);
        QVERIFY(size >= floor && size >= 8 && size <= 16);
        // A name can break at spaces, so its widest single word decides the size. Measuring with
        // the real font keeps the test independent of which font the machine ends up with.
        auto widest = [&](int px) {
            qreal w = 0;
            for (const QString &word : text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts))
                w = std::max(w, QFontMetricsF(FitName::font(px, 700, scale)).horizontalAdvance(word));
            return w;
        };
        // The largest size that fits, unless none does down to 8.
        if (size > 8)
            QVERIFY(widest(size) <= width);
        // One size larger must not fit, which shows that the answer is the largest possible and
        // not merely one that fits.
        if (size < 16)
            QVERIFY(widest(size + 1) > width);
        // A larger scale widens the same text, so a smaller size has to come out than at 1.0.
        if (scale > 1)
            QVERIFY(size < FitName::size(text, width, 16, 12, 700, 1.0));
        QCOMPARE(FitName::size(text, width, 16, 12, 700, scale), size); // the remembered answer
    }

    void picturesThatCannotBeHadFail_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ready");

        QTest::newRow("a picture") << smallPng() << 200 << true;
        // The padding follows a complete PNG that would decode, so the length is the one reason
        // for this row to fail.
        QTest::newRow("over 8 MB") << (smallPng() + QByteArray(8 * 1024 * 1024, '\0')) << 200 << false;
        // 20000 x 20000 is 400 million pixels, claimed by a file of a few dozen bytes, so the
        // limit on the body's length cannot catch it.
        QTest::newRow("beyond the pixel budget") << pngClaiming(20000, 20000) << 200 << false;
        QTest::newRow("not a picture") << QByteArray("<html>") << 200 << false;
        // The body is a good picture; the status alone has to make it fail.
        QTest::newRow("not found") << smallPng() << 404 << false;
    }

    void picturesThatCannotBeHadFail()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, ready);

        standin::StandIn service;
        service.listen();
        velkHttp().identity().setBase(service.baseUrl());
        service.script("GET", u"/uploads/menu/p.png"_s, {.status = status, .body = body});
        // One cache serves the whole program, so it is cleared before the test and again after it
        // to keep results from leaking between rows.
        BoardPictures &pictures = BoardPictures::instance();
        pictures.clear();
        const QString url = service.baseUrl() + u"/uploads/menu/p.png"_s;
        // The spy has to be in place before state(), because asking for the state of an unknown
        // address is what starts the load.
        QSignalSpy settled(&pictures, &BoardPictures::settled);
        QCOMPARE(pictures.state(url), BoardPictures::State::Loading);
        // settled comes once for a success and for a failure alike; the state tells which it was.
        QTRY_COMPARE(settled.count(), 1);
        QCOMPARE(pictures.state(url), ready ? BoardPictures::State::Ready : BoardPictures::State::Failed);
        QCOMPARE(pictures.image(url).isNull(), !ready);
        pictures.clear();
    }

    // The demo seed's categories and products point at pictures the stand-in
    // serves: each loads through the board's picture cache over loopback.
    void demoSeedPicturesLoad()
    {
        standin::StandIn service;
        service.listen();
        velkHttp().identity().setBase(service.baseUrl());
        QFile file(u":/standin/demo.json"_s);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Json seed = Json::parse(file.readAll().toStdString());
        QStringList urls;
        for (const char *list : {"categories", "products"}) {
            int pictured = 0;
            for (const Json &row : seed[list]) {
                if (const auto url = absolutePictureUrl(QString::fromStdString(row.value("image", "")))) {
                    urls.append(*url);
                    ++pictured;
                }
            }
            // Without a minimum, a seed that lost its pictures would leave nothing to check and
            // the test would pass.
            QVERIFY2(pictured >= 3, list);
        }
        BoardPictures &pictures = BoardPictures::instance();
        pictures.clear();
        // Asks for all the pictures before waiting for one. No event loop runs in between, so even
        // an address that appears twice still reads as Loading.
        for (const QString &url : urls)
            QCOMPARE(pictures.state(url), BoardPictures::State::Loading);
        for (const QString &url : urls) {
            // Waits for the load to end, not for Ready, so a failed picture is reported at once by
            // the next check instead of after a timeout.
            QTRY_VERIFY2(pictures.state(url) != BoardPictures::State::Loading, qPrintable(url));
            QVERIFY2(pictures.state(url) == BoardPictures::State::Ready, qPrintable(url));
            QCOMPARE(pictures.image(url).size(), QSize(96, 96));
        }
        pictures.clear();
    }

    // Only the stand-in's own pictures are served, whatever the path tries.
    void uploadsServeOnlyTheirOwnPictures_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");

        QTest::newRow("a demo picture") << QByteArray("/uploads/menu/latte.png") << 200;
        QTest::newRow("unknown name") << QByteArray("/uploads/menu/espresso.png") << 404;
        QTest::newRow("other case") << QByteArray("/uploads/menu/LATTE.PNG") << 404;
        // Decodes to ../../seed/demo.json. The escaped slashes keep it a single path segment until
        // the service decodes it.
        QTest::newRow("encoded climb") << QByteArray("/uploads/menu/..%2F..%2Fseed%2Fdemo.json") << 404;
        // Decodes to :/standin/demo.json, the resource that demoSeedPicturesLoad() opens from
        // inside the program.
        QTest::newRow("resource path") << QByteArray("/uploads/menu/%3A%2Fstandin%2Fdemo.json") << 404;
        QTest::newRow("absolute path") << QByteArray("/uploads/menu/%2Fetc%2Fpasswd") << 404;
        QTest::newRow("name with a nul") << QByteArray("/uploads/menu/latte.png%00.json") << 404;
        QTest::newRow("deeper") << QByteArray("/uploads/menu/latte.png/x") << 404;
        QTest::newRow("other folder") << QByteArray("/uploads/latte.png") << 404;
    }

    void uploadsServeOnlyTheirOwnPictures()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, status);

        standin::StandIn service;
        service.listen();
        velkHttp().identity().setBase(service.baseUrl());
        HttpRequest request;
        // Built from the encoded form so that the escapes reach the service as written; parsing
        // them as plain text could change what is being tested.
        request.url = QUrl::fromEncoded(service.baseUrl().toUtf8() + path, QUrl::StrictMode);
        QVERIFY(request.url.isValid());
        const HttpAnswer answer = velktest::await(velkHttp().send(request));
        QCOMPARE(answer.status, status);
        if (status == 200) {
            QCOMPARE(answer.header("Content-Type"), QByteArray("image/png"));
            QVERIFY(answer.body.startsWith("\x89PNG"));
        } else {
            // The demo seed has a "products" list, so finding that key in a refusal would mean the
            // seed's content had come back.
            QVERIFY(!answer.body.contains("\"products\""));
        }
    }

    void groupPictureFailureResetsWithANewAddress()
    {
        standin::StandIn service;
        service.listen();
        velkHttp().identity().setBase(service.baseUrl());
        // Status 200 with a body that does not decode, so the failure comes from the picture
        // itself and not from the request.
        service.script("GET", u"/uploads/menu/broken.png"_s, {.status = 200, .body = "not a picture"});
        BoardPictures::instance().clear();
        GroupTile tile;
        tile.resize(150, 72);
        tile.show();
        BoardRailEntry entry{.id = u"drinks"_s,
                             .label = u"Напитки"_s,
                             .colour = Qt::darkRed,
                             .pictureUrl = service.baseUrl() + u"/uploads/menu/broken.png"_s};
        tile.setEntry(entry, false);
        // repaint() paints at once, without waiting for the event loop to deliver a paint event.
        tile.repaint();
        QTRY_VERIFY(tile.pictureFailed());
        // A changed label must not clear the failure, since the address behind it is still the
        // broken one.
        entry.label = u"Напитки и соки"_s;
        tile.setEntry(entry, false);
        QVERIFY(tile.pictureFailed()); // same address: still failed
        entry.pictureUrl = service.baseUrl() + u"/uploads/menu/other.png"_s;
        tile.setEntry(entry, false);
        // Checked before the event loop runs again, so no answer for the new address can have
        // arrived; the reset comes from setEntry() itself.
        QVERIFY(!tile.pictureFailed());
        BoardPictures::instance().clear();
    }
};

VELK_TEST(ProductBoardTest)

#include "product_board_test.moc"
