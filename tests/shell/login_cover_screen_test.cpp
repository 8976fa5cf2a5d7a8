#include "await.h"
#include "core/service/sign_in_requests.h"
#include "sign_in_fixture.h"
#include "test_main.h"

#include "core/http/picture_url.h"
#include "core/json.h"
#include "shell/ui/login_cover_screen.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::shell;

namespace {

// The location's menu read from the service the way a sync does: with the
// ETag it was last given, keeping the cover of the newest snapshot.
class ServiceMenuSource : public LoginCoverSource
{
public:
    // Empty means the menu names no picture, and the page then shows the default cover.
    std::optional<QString> cover;
    std::optional<QString> etag;
    int syncs = 0;

    std::optional<QString> customCover() const override { return cover; }

    QCoro::Task<> sync() override
    {
        const MenuFetch fetch = co_await SignInRequests(QStringLiteral("loc-center")).fetchMenuRaw(etag);
        // Counted after the wait, so a fetch that ends in an exception does not count as a sync.
        ++syncs;
        // An answer without a body leaves the known cover in place; an answer with a body but no
        // path clears it, as after a reset.
        if (fetch.body) {
            const Json menu = json::parse(*fetch.body);
            const std::optional<QString> path = json::opt<QString>(menu, "loginCoverImage");
            cover = path ? absolutePictureUrl(*path) : std::nullopt;
        }
        etag = fetch.etag;
        // Emitted last, so a listener that reads the source already finds the new cover and tag.
        // It also goes out when the answer had no body.
        Q_EMIT changed();
    }
};

// The role is owner in all of these tests and just the permissions differ, so a refusal must come
// from the permissions.
RosterUser manager(QStringList permissions)
{
    RosterUser user;
    user.id = QStringLiteral("u-owner");
    user.name = QStringLiteral("Азиза Каримова");
    user.role = QStringLiteral("owner");
    user.permissions = std::move(permissions);
    user.accessTypes = {QStringLiteral("office")};
    return user;
}

// Writes a small one-colour PNG into the directory, which must outlive the use of the returned
// path.
QString writePicture(const QTemporaryDir &dir)
{
    QImage picture(64, 40, QImage::Format_RGB32);
    picture.fill(QColor(0x2A, 0x6F, 0x97));
    const QString path = dir.filePath(QStringLiteral("terrace.png"));
    picture.save(path, "PNG");
    return path;
}

// Kept on the heap because the picker holds its address, which must not change when openPage()
// returns.
struct CoverPage
{
    std::shared_ptr<ServiceMenuSource> source = std::make_shared<ServiceMenuSource>();
    LoginCoverScreen *screen = nullptr;
    int picks = 0;
    // What the picker returns; empty stands for a cancelled dialog.
    std::optional<QString> answer;
};

std::unique_ptr<CoverPage> openPage(SignInStage &stage, RosterUser user)
{
    auto page = std::make_unique<CoverPage>();
    // Synced before the page exists, so the page starts with a known cover and the test has a
    // first tag to compare with.
    velktest::await(page->source->sync());
    LoginCoverScreen::setSource(page->source);
    CoverPage *raw = page.get();
    // The answer is read at the moment of the tap, so a test can set or clear it after the page is
    // open.
    LoginCoverScreen::setPicturePicker([raw](QWidget *) -> QCoro::Task<std::optional<QString>> {
        ++raw->picks;
        co_return raw->answer;
    });
    page->screen = new LoginCoverScreen(ServiceClient(QStringLiteral("loc-center")), std::move(user));
    stage.navigator->replaceAll(page->screen);
    return page;
}

QWidget *button(CoverPage &page, const char *name)
{
    return page.screen->findChild<QWidget *>(QString::fromLatin1(name));
}

} // namespace

class LoginCoverScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The picker holds a pointer to the test's CoverPage, which is gone by now, so neither
        // hook may stay for the next test.
        LoginCoverScreen::setSource(nullptr);
        LoginCoverScreen::setPicturePicker(nullptr);
    }

    // Upload, then reset: the stand-in keeps the picture, the menu's ETag
    // changes with it and the page follows the new menu.
    void uploadThenReset()
    {
        SignInStage stage;
        QTemporaryDir dir;
        auto page = openPage(stage, manager({QStringLiteral("settings.manage")}));
        const std::optional<QString> firstTag = page->source->etag;
        QVERIFY(!page->screen->hasCustomCover());
        QCOMPARE(page->screen->badgeText(), QStringLiteral("Обложка по умолчанию"));
        QCOMPARE(page->screen->previewUrl(),
                 stage.service.baseUrl() + QStringLiteral("/login-cover-default.jpg"));
        // isHidden() asks about the button's own state; isVisible() would also depend on its
        // parents being shown.
        QVERIFY(button(*page, "coverReset")->isHidden());

        const QString path = writePicture(dir);
        page->answer = path;
        tapOn(button(*page, "coverUpload"));
        // Checked before the event loop runs again, while the upload is still waiting for the
        // service.
        QVERIFY(page->screen->busy());
        QVERIFY(!button(*page, "coverUpload")->isEnabled());
        QTRY_VERIFY(!page->screen->busy());
        QVERIFY(!page->screen->errorText().has_value());
        // The tag is written in sync() alone, so a new one proves that the page synced the menu
        // after the upload.
        QVERIFY(page->source->etag != firstTag);
        QVERIFY(page->screen->hasCustomCover());
        QCOMPARE(page->screen->badgeText(), QStringLiteral("Своя обложка"));
        QVERIFY(!button(*page, "coverReset")->isHidden());

        // What the service keeps is the file's bytes under its name.
        const auto uploads = stage.service.logFor("POST", QStringLiteral("/api/pos/loc-center/cover"));
        QCOMPARE(uploads.size(), 1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const standin::Json &files = stage.service.state()["coverFiles"];
        QCOMPARE(files.size(), size_t(1));
        QCOMPARE(QByteArray::fromBase64(QByteArray::fromStdString(files.begin()->get<std::string>())),
                 file.readAll());
        QVERIFY(page->screen->previewUrl().startsWith(stage.service.baseUrl() + QStringLiteral("/uploads/")));

        const std::optional<QString> customTag = page->source->etag;
        tapOn(button(*page, "coverReset"));
        QTRY_VERIFY(!page->screen->busy());
        // A reset is followed by a sync as well, and the new menu has no cover path.
        QVERIFY(page->source->etag != customTag);
        QVERIFY(!page->screen->hasCustomCover());
        QCOMPARE(page->screen->badgeText(), QStringLiteral("Обложка по умолчанию"));
        QVERIFY(button(*page, "coverReset")->isHidden());
    }

    // Without settings.manage (an owner too) the file dialog never opens.
    void noPermission()
    {
        SignInStage stage;
        auto page = openPage(stage, manager({QStringLiteral("menu.manage")}));
        page->answer = QStringLiteral("/nowhere.png");
        tapOn(button(*page, "coverUpload"));
        // Compared without waiting: the refusal is already there when the tap returns.
        QCOMPARE(page->screen->errorText(),
                 std::optional<QString>(QStringLiteral("У вашей роли нет доступа к настройкам")));
        QCOMPARE(page->picks, 0);
        QCOMPARE(stage.service.count("POST", QStringLiteral("/api/pos/loc-center/cover")), 0);
    }

    void failures_data()
    {
        QTest::addColumn<int>("kind"); // 0 refused, 1 no service, 2 unreadable file
        QTest::addColumn<QString>("error");
        // A refusal shows the service's own error text; the other two kinds show the page's
        // general one.
        QTest::newRow("refused") << 0 << "Файл слишком большой";
        QTest::newRow("no service") << 1 << "Не удалось загрузить фото";
        QTest::newRow("unreadable file") << 2 << "Не удалось загрузить фото";
    }
    void failures()
    {
        QFETCH(int, kind);
        QFETCH(QString, error);
        SignInStage stage;
        QTemporaryDir dir;
        auto page = openPage(stage, manager({QStringLiteral("settings.manage")}));
        // openPage() has already synced once, so a later count is compared with this value and not
        // with zero.
        const int syncs = page->source->syncs;
        // For kind 2 the path is valid but no file was ever written there, so reading it fails.
        page->answer = kind == 2 ? dir.filePath(QStringLiteral("missing.png")) : writePicture(dir);
        if (kind == 0) {
            standin::Script refuse;
            refuse.status = 413;
            refuse.body = QByteArray::fromStdString(standin::Json{{"error", "Файл слишком большой"}}.dump());
            stage.service.script("POST", QStringLiteral("/api/pos/loc-center/cover"), refuse);
        } else if (kind == 1) {
            // Taken down after openPage(), whose first sync still needs the service.
            stage.service.setDown(true);
        }
        tapOn(button(*page, "coverUpload"));
        QTRY_COMPARE(page->screen->errorText(), std::optional<QString>(error));
        QVERIFY(!page->screen->busy());
        QVERIFY(button(*page, "coverUpload")->isEnabled());
        QVERIFY(!page->screen->hasCustomCover());
        // A failed upload changes nothing in the menu, so the page does not sync.
        QCOMPARE(page->source->syncs, syncs);

        // Cancelling the file dialog leaves the page as it was, error included.
        page->answer.reset();
        tapOn(button(*page, "coverUpload"));
        QCOMPARE(page->screen->errorText(), std::optional<QString>(error));
        QVERIFY(!page->screen->busy());
    }
};

VELK_TEST(LoginCoverScreenTest)

#include "login_cover_screen_test.moc"
