#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "platform/namespaces.h"

namespace velk::platform {

// Where the device keeps its secrets (the device token, keys): the operating
// system's credential store through QtKeychain when one answers, otherwise a
// file that only this user can read, in a folder that only this user can
// enter. Secrets never go to the preference database, a log or the debug
// output; nothing here prints a value, and a failure names the key at most.
//
// The backend is chosen by the first answer of the credential store and kept
// for the run. A value left in the file while the credential store was away
// moves into the credential store the next time it is read there.
class SecretStore : public QObject
{
    Q_OBJECT
public:
    enum class Backend {
        Undecided, // nothing asked yet
        Keychain,  // the OS credential store answered
        File,      // the owner-only file
    };

    struct Options
    {
        QString service = QStringLiteral("Velk POS"); // the credential store's service name
        QString fallbackFile;         // empty: "secrets/secrets.json" in the application-data folder
        bool useKeychain = true;      // false: the file only
        int keychainTimeoutMs = 5000; // a credential store that does not answer counts as none
    };

    explicit SecretStore(QObject *parent = nullptr);
    explicit SecretStore(Options options, QObject *parent = nullptr);
    ~SecretStore() override;

    // The store of the application, made on first use; tests install their own.
    static SecretStore &instance();
    static void setInstance(SecretStore *store); // nullptr: back to the default

    // The value, or none when nothing is stored (or nothing can be read).
    QCoro::Task<std::optional<QString>> read(QString key);
    // True when the value is stored.
    QCoro::Task<bool> write(QString key, QString value);
    // True when the key is gone (also when it was never there).
    QCoro::Task<bool> remove(QString key);

    Backend backend() const { return m_backend; }
    QString fallbackFile() const { return m_options.fallbackFile; }

private:
    enum class Answer { Done, NotFound, Unavailable };
    struct KeychainResult
    {
        Answer answer = Answer::Unavailable;
        QString value;
    };
    QCoro::Task<KeychainResult> keychainRead(QString key);
    QCoro::Task<Answer> keychainWrite(QString key, QString value);
    QCoro::Task<Answer> keychainRemove(QString key);
    void noteKeychain(Answer answer);

    std::optional<QString> fileRead(const QString &key) const;
    bool fileWrite(const QString &key, const std::optional<QString> &value);

    Options m_options;
    Backend m_backend = Backend::Undecided;
};

} // namespace velk::platform
