#include "kit/press_ink.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/picture_file_picker.h"
#include "office/category_editor.h"
#include "office/category_tree.h"
#include "office/ui/category_dialog.h"
#include "office/ui/category_swatch.h"
#include "office/ui/category_tree_view.h"
#include "office/ui/menu_categories_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kCategoriesScreenLocation = u"loc-center"_s;
const QString kCategoriesScreenPath = u"/api/pos/loc-center/categories"_s;

// Answers the file dialog with one path.
class GivenPicture : public PictureFilePicker
{
public:
    // The path is not checked for existence; the test that uses this writes the file first.
    explicit GivenPicture(QString path)
        : m_path(std::move(path))
    {}
    // Ignores the parent widget and the filters and finishes without waiting for anyone, so no
    // native dialog can block the test.
    QCoro::Task<std::optional<QString>> pick(QWidget *, QStringList) override { co_return m_path; }

private:
    QString m_path;
};

} // namespace

// The categories' page and form over the stand-in, the till's menu cached.
class MenuCategoriesScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    // The base supplies the navigator and the page; this adds the user with menu.manage and two
    // lookups. The user has no name, as nothing here expects one on screen.
    struct Shown : velktest::ShownPage<MenuCategoriesScreen>
    {
        Shown()
            : ShownPage(new MenuCategoriesScreen(
                  ServiceClient(kCategoriesScreenLocation),
                  RosterUser{.id = u"u-owner"_s, .role = u"owner"_s, .permissions = {u"menu.manage"_s}}))
        {}
        // Gives nullptr while any other page is on top, so tests use it both to wait for the form
        // and to see it gone.
        CategoryDialog *form() const { return qobject_cast<CategoryDialog *>(navigator->top()); }
        // Turns a category id into its present position among the shown groups, or -1 if it isn't
        // there. The position is good only until the list changes.
        int groupOf(const QString &id) const
        {
            const auto &groups = page->tree()->shown().groups;
            for (int g = 0; g < groups.size(); ++g) {
                if (CategoryTree::text(groups[g].row, "id") == id)
                    return g;
            }
            return -1;
        }
    };

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kCategoriesScreenLocation);
    }
    void cleanup()
    {
        // The replacement picker is a local of the test that sets it, so the global pointer must
        // be cleared even when that test stops early at a failed check.
        PictureFilePicker::setInstance(nullptr);
        m_location.reset();
    }

    // No connection: the till's snapshot shows at once (names, counts; no
    // cooking times, no badges) and stays, editable.
    void seededWithoutConnection()
    {
        // The till's menu is in before the page opens.
        QTRY_VERIFY(sync::OfflineStore::instance().menu());
        m_service.script("GET", kCategoriesScreenPath, {.drop = true});
        Shown page;
        QCOMPARE(page.page->showing(), u"list"_s); // at once, before any answer
        QTRY_COMPARE(page.page->showing(), u"list"_s);
        // The end of the busy state means the dropped request has been dealt with; the check after
        // it shows that the failure did not replace the list.
        QTRY_VERIFY(!page.page->editor()->isBusy());
        QCOMPARE(page.page->showing(), u"list"_s);
        const QStringList lines = page.page->tree()->lineTexts();
        QVERIFY2(lines.contains(u"Холодные напитки · 1 позиция · 2 подгруппы"_s),
                 qPrintable(lines.join(u'\n')));
        // Joining the lines lets one search cover the whole tree: «мин» would betray a cooking
        // time, and the bracket a badge.
        QVERIFY(!lines.join(u'\n').contains(u"мин"_s));
        QVERIFY(!lines.join(u'\n').contains(u"["_s));
        QVERIFY(page.page->addButton()->isVisible());
        // The no-connection toast went out; the rows stay.
        QVERIFY(page.page->editor()->rows()->size() > 3);
        // isVisibleTo() asks about the button relative to the page, whatever the state of the
        // window around it.
        QVERIFY(!page.page->assortmentButton()->isVisibleTo(page.page));
    }

    // A scoped location: the assortment button, the help's extra sentence,
    // the badge only where products exist but none is assigned here.
    void scopedLocation()
    {
        // Set before the page opens, so that its first load already sees a scoped location.
        m_service.state()["store"]["loc-center"]["menuScoped"] = true;
        Shown page;
        QTRY_VERIFY(page.page->editor()->isScoped());
        QTRY_VERIFY(!page.page->editor()->isBusy());
        QVERIFY(page.page->assortmentButton()->isVisibleTo(page.page));
        QVERIFY(page.page->helpText().endsWith(u"на кассе не появится."_s));
        const QStringList lines = page.page->tree()->lineTexts();
        // The badge stands in brackets between the name and the product count.
        QVERIFY2(lines.contains(u"Выпечка [нет на этой точке] · 2 позиции"_s), qPrintable(lines.join(u'\n')));
    }

    // A tap on a group's row opens its form; on its handle, nothing.
    void tapOpensTheForm()
    {
        Shown page;
        QTRY_VERIFY(!page.page->editor()->isBusy());
        QTRY_COMPARE(page.page->showing(), u"list"_s);
        CategoryTreeView *tree = page.page->tree();
        QTest::mouseClick(tree, Qt::LeftButton, {}, tree->handleRect(1).center());
        // Checked straight after the click, before the row is tapped, so that a form opened by the
        // handle isn't mistaken for the row's.
        QVERIFY(!page.form());
        QTest::mouseClick(tree, Qt::LeftButton, {}, tree->groupRect(1).center());
        QTRY_VERIFY(page.form());
        QCOMPARE(page.form()->nameEdit()->text(), u"Выпечка"_s);
    }

    // A new group: the first palette colour marked, no cooking time, the
    // trimmed name sent.
    void newGroup()
    {
        Shown page;
        QTRY_VERIFY(!page.page->editor()->isBusy());
        // A visible list is not proof of a good load, since the snapshot shows one as well; the
        // missing error kind is the other half.
        QTRY_VERIFY(page.page->editor()->errorKind() == std::nullopt && page.page->showing() == u"list");
        // Empty arguments ask for a new group; an existing one is opened by passing its row, as
        // the upload test does.
        page.page->edit(std::nullopt, std::nullopt);
        QTRY_VERIFY(page.form());
        CategoryDialog *form = page.form();
        QVERIFY(!form->cookEdit());
        // The first palette colour sits at index 1, not 0, and is the one expected in the request
        // below.
        QVERIFY(form->swatches()[1]->isMarked());
        typeText(form->nameEdit(), u"  Супы "_s);
        QTRY_VERIFY(form->saveButton()->isActive());
        QTest::mouseClick(form->saveButton()->ink(), Qt::LeftButton);
        QTRY_COMPARE(m_service.count("POST", kCategoriesScreenPath), 1);
        const Json body = m_service.logFor("POST", kCategoriesScreenPath).last().json();
        QCOMPARE(body.value("name", std::string()), std::string("Супы"));
        QCOMPARE(body.value("color", std::string()), std::string("#C2185B"));
        // The parent goes out as an explicit null: the new group is at the top level.
        QVERIFY(body["parentId"].is_null());
    }

    // An upload reaches the service byte for byte; leaving the form without
    // saving then reloads the list.
    void uploadThenLeave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tile.png"_s);
        // The first four bytes are swapped for four others, so the size stays 4096. The hex escape
        // ends before the P, which is not a hex digit.
        QByteArray bytes(4096, 'x');
        bytes.replace(0, 4, "\x89PNG");
        {
            // The inner block closes the file and so flushes it before the upload reads it by
            // path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        GivenPicture picker(path);
        PictureFilePicker::setInstance(&picker);
        Shown page;
        QTRY_VERIFY(!page.page->editor()->isBusy());
        QTRY_COMPARE(page.page->showing(), u"list"_s);
        // Counted after the page's own load has ended, so that one more can only come from leaving
        // the form.
        const int loads = m_service.count("GET", kCategoriesScreenPath);
        const int bakery = page.groupOf(u"cat-food"_s);
        QVERIFY(bakery >= 0);
        page.page->edit(page.page->tree()->shown().groups[bakery].row, std::nullopt);
        QTRY_VERIFY(page.form());
        page.form()->uploadButton()->click();
        // Both conditions matter: the form has its picture, and the upload behind it is over.
        QTRY_VERIFY(page.form()->image().has_value() && !page.form()->isPhotoBusy());
        const Json uploads = m_service.state()["uploads"];
        QCOMPARE(QByteArray::fromStdString(uploads.back()["sha256"]),
                 QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        page.form()->backButton()->setFocus();
        Navigator::of(page.form())->maybePop();
        QTRY_VERIFY(!page.form());
        QTRY_COMPARE(m_service.count("GET", kCategoriesScreenPath), loads + 1);
    }

    // The third group dragged by its handle to the top sends the new order.
    void dragToTheTop()
    {
        Shown page;
        QTRY_VERIFY(!page.page->editor()->isBusy());
        QTRY_COMPARE(page.page->showing(), u"list"_s);
        CategoryTreeView *tree = page.page->tree();
        const QPoint from = tree->handleRect(2).center();
        // The target keeps the handle's x and lies two pixels below the top edge of the first
        // group, inside its upper part.
        const QPoint to(from.x(), tree->groupRect(0).top() + 2);
        QTest::mousePress(tree, Qt::LeftButton, {}, from);
        // The event names no button as changed but the left one as held, which is what tells a
        // drag from a mere hover.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), tree->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        // sendEvent() delivers directly, so the tree has handled the move before the release
        // arrives.
        QApplication::sendEvent(tree, &move);
        QTest::mouseRelease(tree, Qt::LeftButton, {}, to);
        QTRY_COMPARE(m_service.count("PATCH", kCategoriesScreenPath), 1);
        const Json order = m_service.logFor("PATCH", kCategoriesScreenPath).last().json()["order"];
        // From hot, food, cold the drag makes cold, hot, food: the moved group leads and the
        // former first is now second.
        QVERIFY2(order[0] == Json("cat-cold"), order.dump().c_str());
        QVERIFY(order[1] == Json("cat-hot"));
    }
};

VELK_TEST(MenuCategoriesScreenTest)
#include "menu_categories_screen_test.moc"
