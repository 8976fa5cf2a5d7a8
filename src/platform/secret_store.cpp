/*
 * Keeps secrets by key in the credential store, with a JSON file to fall back on. The public
 * coroutines read(), write() and remove() ask the keychain helpers first, pass the answer to
 * noteKeychain(), which settles m_backend, and use the file helpers for what remains. Once
 * m_backend is File, the credential store is no longer asked. An await may outlast the store, so
 * the coroutines hold a QPointer to it and check that before touching members again.
 */
#include "platform/secret_store.h"

#include "platform/checked_json.h"

#include "platform/platform_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>

#include "platform/signal_awaiter.h"
#include <qt6keychain/keychain.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

namespace velk::platform {

namespace {

using Json = nlohmann::ordered_json;

SecretStore *g_installedSecrets = nullptr;

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerDir =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// A job that is still running when we stop waiting deletes itself when it ends.
struct JobDeleter
{
    void operator()(QKeychain::Job *job) const
    {
        job->setAutoDelete(true);
        job->deleteLater();
    }
};
template <typename T> using JobPtr = std::unique_ptr<T, JobDeleter>;

// A file that cannot be opened, or that holds anything but a JSON object, reads as an empty
// object, so callers just find no such key. The permission mask lets the User bits pass because Qt
// reports the current user's access there beside the owner's.
Json readFileObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Json::object();
    // Someone widened the file's permissions: narrow them before reading on.
    if (file.permissions() & ~(kOwnerFile | QFileDevice::ReadUser | QFileDevice::WriteUser))
        file.setPermissions(kOwnerFile);
    const QByteArray bytes = file.readAll();
    std::optional<Json> out = tryParseJson(bytes);
    return out && out->is_object() ? std::move(*out) : Json::object();
}

} // namespace

SecretStore::SecretStore(QObject *parent)
    : SecretStore(Options(), parent)
{}

SecretStore::SecretStore(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    if (m_options.fallbackFile.isEmpty()) {
        m_options.fallbackFile = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                 QStringLiteral("/secrets/secrets.json");
    }
    // With the keychain ruled out there is no answer to wait for, so the backend is settled here
    // and the operations go straight to the file.
    if (!m_options.useKeychain)
        m_backend = Backend::File;
}

SecretStore::~SecretStore()
{
    if (g_installedSecrets == this)
        g_installedSecrets = nullptr;
}

SecretStore &SecretStore::instance()
{
    if (g_installedSecrets)
        return *g_installedSecrets;
    static SecretStore application;
    return application;
}

void SecretStore::setInstance(SecretStore *store)
{
    g_installedSecrets = store;
}

// One Unavailable moves the backend to File, even after the credential store has answered before,
// and nothing moves it back: a Done that arrives later changes nothing. NotFound counts as an
// answer, since a store that can say so is working.
void SecretStore::noteKeychain(Answer answer)
{
    if (answer == Answer::Unavailable) {
        if (m_backend != Backend::File)
            qCInfo(lcPlatform, "secrets: no credential store answered; secrets go to the owner-only file");
        m_backend = Backend::File;
    } else if (m_backend == Backend::Undecided) {
        m_backend = Backend::Keychain;
    }
}

// ---- the credential store -----------------------------------------------------

QCoro::Task<SecretStore::KeychainResult> SecretStore::keychainRead(QString key)
{
    if (!m_options.useKeychain)
        co_return KeychainResult{};
    JobPtr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(m_options.service));
    // The unique_ptr owns the job, so it must not delete itself on finishing while its error and
    // text are still to be read.
    job->setAutoDelete(false);
    job->setKey(key);
    // Connected before start(), so a job that finishes quickly is not missed.
    auto finished = nextSignal(job.get(), &QKeychain::Job::finished,
                               std::chrono::milliseconds(m_options.keychainTimeoutMs));
    job->start();
    if (!(co_await std::move(finished)))
        co_return KeychainResult{};
    // A missing entry is kept apart from the other errors because it must not switch the backend
    // to the file.
    switch (job->error()) {
    case QKeychain::NoError:
        co_return KeychainResult{Answer::Done, job->textData()};
    case QKeychain::EntryNotFound:
        co_return KeychainResult{Answer::NotFound, {}};
    default:
        co_return KeychainResult{};
    }
}

QCoro::Task<SecretStore::Answer> SecretStore::keychainWrite(QString key, QString value)
{
    if (!m_options.useKeychain)
        co_return Answer::Unavailable;
    JobPtr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(m_options.service));
    job->setAutoDelete(false);
    job->setKey(key);
    job->setTextData(value);
    auto finished = nextSignal(job.get(), &QKeychain::Job::finished,
                               std::chrono::milliseconds(m_options.keychainTimeoutMs));
    job->start();
    if (!(co_await std::move(finished)))
        co_return Answer::Unavailable;
    co_return job->error() == QKeychain::NoError ? Answer::Done : Answer::Unavailable;
}

QCoro::Task<SecretStore::Answer> SecretStore::keychainRemove(QString key)
{
    if (!m_options.useKeychain)
        co_return Answer::Unavailable;
    JobPtr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(m_options.service));
    job->setAutoDelete(false);
    job->setKey(key);
    auto finished = nextSignal(job.get(), &QKeychain::Job::finished,
                               std::chrono::milliseconds(m_options.keychainTimeoutMs));
    job->start();
    if (!(co_await std::move(finished)))
        co_return Answer::Unavailable;
    switch (job->error()) {
    case QKeychain::NoError:
        co_return Answer::Done;
    case QKeychain::EntryNotFound:
        co_return Answer::NotFound;
    default:
        co_return Answer::Unavailable;
    }
}

// ---- the owner-only file --------------------------------------------------------

std::optional<QString> SecretStore::fileRead(const QString &key) const
{
    const Json all = readFileObject(m_options.fallbackFile);
    const auto it = all.find(key.toStdString());
    if (it == all.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// Without a value the key is erased. Every change rewrites the whole object, so the other keys are
// read first and carried over.
bool SecretStore::fileWrite(const QString &key, const std::optional<QString> &value)
{
    const QString path = m_options.fallbackFile;
    Json all = readFileObject(path);
    const std::string name = key.toStdString();
    // Nothing to erase: no folder or file is created for a key that was never there.
    if (!value && !all.contains(name))
        return true;
    if (value)
        all[name] = value->toStdString();
    else
        all.erase(name);

    // The folder is the guard: nobody else can open anything inside it, so the
    // moment between creating the temporary file and narrowing it is harmless.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, kOwnerDir))
        return false;
    // QSaveFile writes beside the target and replaces it on commit(), so a failure partway leaves
    // the earlier file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(kOwnerFile);
    const std::string text = all.dump();
    file.write(text.data(), qint64(text.size()));
    // Also fails when the write() before it did, which is why that result is not checked on its
    // own.
    if (!file.commit()) {
        qCWarning(lcPlatform, "secrets: the secret file could not be written");
        return false;
    }
    return true;
}

// ---- the operations ---------------------------------------------------------------

QCoro::Task<std::optional<QString>> SecretStore::read(QString key)
{
    if (m_backend == Backend::File)
        co_return fileRead(key);
    QPointer<SecretStore> self(this);
    const KeychainResult found = co_await keychainRead(key);
    if (!self)
        co_return std::nullopt;
    noteKeychain(found.answer);
    // A value in the file was written while the credential store was away,
    // so it is newer than anything the credential store holds: move it there.
    const std::optional<QString> left = fileRead(key);
    // With no file copy the keychain's answer stands: Done gives its value, NotFound gives none.
    // When it is Unavailable, the file copy, if there is one, is the result.
    if (found.answer == Answer::Unavailable || !left)
        co_return found.answer == Answer::Done ? std::optional<QString>(found.value) : left;
    const Answer moved = co_await keychainWrite(key, *left);
    if (!self)
        co_return left;
    // Erased only once the keychain has the value; after a failed move the file copy stays, and
    // the next read that reaches the keychain tries again.
    if (moved == Answer::Done)
        fileWrite(key, std::nullopt);
    co_return left;
}

QCoro::Task<bool> SecretStore::write(QString key, QString value)
{
    if (m_backend != Backend::File) {
        QPointer<SecretStore> self(this);
        const Answer answer = co_await keychainWrite(key, value);
        // The store went during the wait, so nothing of it may be touched; the result is false
        // even if the keychain took the value.
        if (!self)
            co_return false;
        noteKeychain(answer);
        if (answer == Answer::Done) {
            fileWrite(key, std::nullopt); // an older copy must not win later
            co_return true;
        }
    }
    co_return fileWrite(key, value);
}

QCoro::Task<bool> SecretStore::remove(QString key)
{
    bool gone = true;
    if (m_backend != Backend::File) {
        QPointer<SecretStore> self(this);
        const Answer answer = co_await keychainRemove(key);
        if (!self)
            co_return false;
        noteKeychain(answer);
        // NotFound is as good as removed, but a credential store that did not answer may still
        // hold the key.
        gone = answer != Answer::Unavailable;
    }
    // fileWrite() stands first so that the file copy is erased even when `gone` is false.
    co_return fileWrite(key, std::nullopt) && gone;
}

} // namespace velk::platform
