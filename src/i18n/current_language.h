#pragma once

#include <QObject>
#include <QString>

#include "platform/namespaces.h"

namespace velk::i18n {

// The interface language, as a two-letter code ("ru", "uz", "en", ...). Kept
// below every other area so records such as multilingual names can read it;
// the locale controller is the one that sets it.
class CurrentLanguage : public QObject
{
    Q_OBJECT
public:
    static CurrentLanguage &instance();

    QString code() const { return m_code; }
    void setCode(const QString &code);

Q_SIGNALS:
    void changed(const QString &code);

private:
    QString m_code = QStringLiteral("ru");
};

inline QString currentLanguage()
{
    return CurrentLanguage::instance().code();
}

} // namespace velk::i18n
