/*
 * Reads a service message into plain fields and composes its detail line. The two helpers absorb
 * missing and mistyped values, so from() can take each key without checks of its own and
 * detailLine() only has to test what was filled in.
 */
#include "office/till_message.h"

#include "core/numbers/format.h"
#include "i18n/messages_l.h"

#include <QStringList>

namespace velk::office {

namespace {

std::optional<QString> textAt(const Json &message, const char *key)
{
    // The type is checked before get, which would throw on a number or an object.
    const auto it = message.find(key);
    if (it == message.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

bool trueAt(const Json &message, const char *key)
{
    const auto it = message.find(key);
    return it != message.end() && it->is_boolean() && it->get<bool>();
}

} // namespace

TillMessage TillMessage::from(const Json &message)
{
    TillMessage out;
    // The helpers search by key, so anything but an object ends here with all defaults.
    if (!message.is_object())
        return out;
    out.id = textAt(message, "id").value_or(QString());
    out.title = textAt(message, "title").value_or(QString());
    out.body = textAt(message, "body").value_or(QString());
    out.important = trueAt(message, "important");
    // An absent kind gives an empty optional, which compares unequal to the text, so system stays
    // false.
    out.system = textAt(message, "kind") == QStringLiteral("system");
    out.authorName = textAt(message, "authorName");
    out.allLocations = trueAt(message, "allLocations");
    out.read = trueAt(message, "read");
    if (const std::optional<QString> created = textAt(message, "createdAt")) {
        QDateTime at = QDateTime::fromString(*created, Qt::ISODateWithMs);
        // When neither ISO form reads, createdAt stays empty and detailLine() leaves the time out.
        if (!at.isValid())
            at = QDateTime::fromString(*created, Qt::ISODate);
        // At UTC+3, 21:30Z on 1 May becomes 00:30 on 2 May.
        if (at.isValid())
            out.createdAt = at.toLocalTime();
    }
    return out;
}

QString TillMessage::detailLine() const
{
    const MessagesL &t = messagesL();
    QStringList parts;
    if (createdAt)
        parts.append(fmtDateTime(*createdAt));
    if (authorName && !authorName->isEmpty())
        parts.append(*authorName);
    if (allLocations)
        parts.append(t.allLocations);
    if (system)
        parts.append(t.system);
    return parts.join(QStringLiteral(" · "));
}

} // namespace velk::office
